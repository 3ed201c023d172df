/*
 * functions.cpp - the library's functions, each journaled with its arguments
 * and answered from the script or the default.
 *
 * Calls from several threads take turns, each whole (call_lock.cpp).
 */
#include <windows.h>
#include <stdarg.h>

#include "tolvane.h"
#include "standin.h"
#include "standin_internal.h"
#include "call_lock.h"
#include "settings.h"

void StandinConfigure(const char *szResults, const char *szJournalPath)
{
    CallLockEnter();
    JournalOpen(szJournalPath);
    ResultsParse(szResults);
    SettingsConfigure();
    DocumentConfigure();
    AgentConfigure();
    CallLockLeave();
}

/* The process is ending: the other threads are gone, perhaps one of them
   inside a call and so holding the lock, which must not be waited for. */
void StandinShutdown(void)
{
    DocumentShutdown();
    AgentShutdown();
}

/* The last named parameter is an int: va_start on one of enum type, which
   may be promoted, is undefined. */
int StandinCall(int nFunction, ...)
{
    enum StandinFunction fn = (enum StandinFunction)nFunction;
    union StandinWord aArg[STANDIN_MAX_ARGS] = {};
    va_list args;
    int nResult;

    va_start(args, nFunction);
    for (int i = 0; StandinFunctionTable[fn].szKinds[i] != '\0'; i++) {
        if (StandinFunctionTable[fn].szKinds[i] == 'T')
            aArg[i].sz = va_arg(args, const char *);
        else
            aArg[i].n = va_arg(args, int);
    }
    va_end(args);

    CallLockEnter();
    int bScripted = ResultsNext(fn, &nResult);
    if (StandinFunctionTable[fn].family == STANDIN_DOCUMENT)
        DocumentCall(fn, aArg, &nResult, bScripted);
    else
        AgentCall(fn, aArg, &nResult, bScripted);
    JournalCall(fn, aArg, nResult);
    CallLockLeave();
    return nResult;
}

int __cdecl WDOCUMENT_Open(int n1, int n2, const char *szFileName)
{ return StandinCall(FN_WDOCUMENT_Open, n1, n2, szFileName); }
int __cdecl WDOCUMENT_ChangeView(int nView)
{ return StandinCall(FN_WDOCUMENT_ChangeView, nView); }
int __cdecl WDOCUMENT_PrintCurrentPage(void)
{ return StandinCall(FN_WDOCUMENT_PrintCurrentPage); }
int __cdecl WDOCUMENT_Close(void)
{ return StandinCall(FN_WDOCUMENT_Close); }
int __cdecl WSETTING_SetOnOff(int nSetting, int nOn, int n3)
{ return StandinCall(FN_WSETTING_SetOnOff, nSetting, nOn, n3); }

int __cdecl WFONT_SetRangeFont(const char *szFont, int n1, int n2, int n3, int n4,
                               int n5, int n6, int n7, int n8)
{ return StandinCall(FN_WFONT_SetRangeFont, szFont, n1, n2, n3, n4, n5, n6, n7, n8); }
int __cdecl WFONT_SetFont(const char *szFont, int n1, int n2, int n3, int n4,
                          int n5, int n6, int n7, int n8)
{ return StandinCall(FN_WFONT_SetFont, szFont, n1, n2, n3, n4, n5, n6, n7, n8); }
int __cdecl WFONT_SetName(const char *szFont)
{ return StandinCall(FN_WFONT_SetName, szFont); }
int __cdecl WFONT_SetSize(int nSize)
{ return StandinCall(FN_WFONT_SetSize, nSize); }
int __cdecl WFONT_SetColourIndex(int nIndex)
{ return StandinCall(FN_WFONT_SetColourIndex, nIndex); }
int __cdecl WFONT_SetColour(int nColour)
{ return StandinCall(FN_WFONT_SetColour, nColour); }
int __cdecl WFONT_SetOnOff(int nAttribute, int nOn)
{ return StandinCall(FN_WFONT_SetOnOff, nAttribute, nOn); }

int __cdecl WPARAGRAPH_Add(void)
{ return StandinCall(FN_WPARAGRAPH_Add); }
int __cdecl WPARAGRAPH_Insert(void)
{ return StandinCall(FN_WPARAGRAPH_Insert); }
int __cdecl WPARAGRAPH_Align(int nAlignment)
{ return StandinCall(FN_WPARAGRAPH_Align, nAlignment); }
int __cdecl WPARAGRAPH_AddShape(int n1, int n2, int n3, int n4, int n5,
                                int n6, int n7, int n8, int n9, int n10)
{ return StandinCall(FN_WPARAGRAPH_AddShape, n1, n2, n3, n4, n5, n6, n7, n8, n9, n10); }
int __cdecl WPARAGRAPH_AddPicture(const char *szFileName, int n1, int n2, int n3, int n4,
                                  int n5, int n6, int n7, int n8)
{ return StandinCall(FN_WPARAGRAPH_AddPicture, szFileName, n1, n2, n3, n4, n5, n6, n7, n8); }

int __cdecl WTEXT_WriteText(const char *szText)
{ return StandinCall(FN_WTEXT_WriteText, szText); }
int __cdecl WTEXT_WriteBorderedText(const char *szText, int n1, int n2, int n3, int n4,
                                    int n5, int n6, int n7, int n8, int n9)
{ return StandinCall(FN_WTEXT_WriteBorderedText, szText, n1, n2, n3, n4, n5, n6, n7, n8, n9); }
int __cdecl WINSERT_AutoText(const char *szEntry)
{ return StandinCall(FN_WINSERT_AutoText, szEntry); }
int __cdecl WINSERT_DateTime(const char *szFormat, int n1, int n2)
{ return StandinCall(FN_WINSERT_DateTime, szFormat, n1, n2); }
int __cdecl WINSERT_Symbol(int nCharacter, const char *szFont, int n3, int n4)
{ return StandinCall(FN_WINSERT_Symbol, nCharacter, szFont, n3, n4); }
int __cdecl WINSERT_HyperLink(const char *szAddress, const char *szScreenTip,
                              const char *szDisplayText)
{ return StandinCall(FN_WINSERT_HyperLink, szAddress, szScreenTip, szDisplayText); }

int __cdecl WAGENT_SetUp(const char *szHeading, int n1, int n2,
                         const char *szItem1, const char *szItem2, const char *szItem3,
                         const char *szItem4, const char *szItem5, int n3, int n4)
{ return StandinCall(FN_WAGENT_SetUp, szHeading, n1, n2, szItem1, szItem2, szItem3, szItem4, szItem5, n3, n4); }

int __cdecl SPEECH_Open(const char *szCharacter)
{ return StandinCall(FN_SPEECH_Open, szCharacter); }
int __cdecl SPEECH_StopAnimation(void)
{ return StandinCall(FN_SPEECH_StopAnimation); }
int __cdecl SPEECH_Close(void)
{ return StandinCall(FN_SPEECH_Close); }
int __cdecl AGENT_Speak(const char *szText, int n)
{ return StandinCall(FN_AGENT_Speak, szText, n); }
int __cdecl AGENT_Think(const char *szText, int n)
{ return StandinCall(FN_AGENT_Think, szText, n); }
int __cdecl AGENT_Animate(int nAnimation)
{ return StandinCall(FN_AGENT_Animate, nAnimation); }
int __cdecl AGENT_MoveTo(int nX, int nY)
{ return StandinCall(FN_AGENT_MoveTo, nX, nY); }
int __cdecl AGENT_GestureAt(int nX, int nY)
{ return StandinCall(FN_AGENT_GestureAt, nX, nY); }
int __cdecl AGENT_ShowPopupMenu(int nX, int nY)
{ return StandinCall(FN_AGENT_ShowPopupMenu, nX, nY); }
int __cdecl AGENT_Hide(int n1, int n2)
{ return StandinCall(FN_AGENT_Hide, n1, n2); }
