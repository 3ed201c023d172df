/*
 * standin.h - the inside of our stand-in tolvane.dll: a journal of every call
 * and results that a setting can script.  The DLL configures itself from the
 * environment when it loads; tests link the same code in and call
 * StandinConfigure themselves.
 */
#ifndef STANDIN_H
#define STANDIN_H

#include <stddef.h>

/* Every exported function, with the kinds of its arguments (N an int, T a text)
   and the result it gives when nothing is scripted. */
#define STANDIN_FUNCTIONS(X) \
    X(WDOCUMENT_Open, "NNT", 1) \
    X(WDOCUMENT_ChangeView, "N", 1) \
    X(WDOCUMENT_PrintCurrentPage, "", 1) \
    X(WDOCUMENT_Close, "", 1) \
    X(WSETTING_SetOnOff, "NNN", 1) \
    X(WFONT_SetRangeFont, "TNNNNNNNN", 1) \
    X(WFONT_SetFont, "TNNNNNNNN", 1) \
    X(WFONT_SetName, "T", 1) \
    X(WFONT_SetSize, "N", 1) \
    X(WFONT_SetColourIndex, "N", 1) \
    X(WFONT_SetColour, "N", 1) \
    X(WFONT_SetOnOff, "NN", 1) \
    X(WPARAGRAPH_Add, "", 1) \
    X(WPARAGRAPH_Insert, "", 1) \
    X(WPARAGRAPH_Align, "N", 1) \
    X(WPARAGRAPH_AddShape, "NNNNNNNNNN", 1) \
    X(WPARAGRAPH_AddPicture, "TNNNNNNNN", 1) \
    X(WTEXT_WriteText, "T", 1) \
    X(WTEXT_WriteBorderedText, "TNNNNNNNNN", 1) \
    X(WINSERT_AutoText, "T", 1) \
    X(WINSERT_DateTime, "TNN", 1) \
    X(WINSERT_Symbol, "NTNN", 1) \
    X(WINSERT_HyperLink, "TTT", 1) \
    X(WAGENT_SetUp, "TNNTTTTTNN", 1) \
    X(SPEECH_Open, "T", 1) \
    X(SPEECH_StopAnimation, "", 1) \
    X(SPEECH_Close, "", 1) \
    X(AGENT_Speak, "TN", 1) \
    X(AGENT_Think, "TN", 1) \
    X(AGENT_Animate, "N", 1) \
    X(AGENT_MoveTo, "NN", 1) \
    X(AGENT_GestureAt, "NN", 1) \
    X(AGENT_ShowPopupMenu, "NN", 1) \
    X(AGENT_Hide, "NN", 1)

#define STANDIN_ENUM(name, kinds, result) FN_##name,
enum StandinFunction { STANDIN_FUNCTIONS(STANDIN_ENUM) FN_COUNT };
#undef STANDIN_ENUM

struct StandinFunctionInfo {
    const char *szName;
    const char *szKinds;
    int nDefault;
};
extern const struct StandinFunctionInfo StandinFunctionTable[FN_COUNT];

/* Start afresh: scripted results from szResults (the TOLVANE_RESULTS syntax,
   NULL for none), journal appended to szJournalPath (NULL: standard error). */
void StandinConfigure(const char *szResults, const char *szJournalPath);

/* Journal one call (its arguments follow, one word each, as szKinds says)
   and answer its result. */
int StandinCall(enum StandinFunction fn, ...);

/* Write sz into szOut as the journal quotes a text, without the quotes;
   szOut needs 4 bytes per input byte and one more.  Returns the length. */
size_t StandinEscapeText(char *szOut, const char *sz);

#endif
