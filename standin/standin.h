/*
 * standin.h - the inside of our stand-in tolvane.dll: a journal of every call
 * and results that a setting can script.  The DLL configures itself from the
 * environment when it loads; tests link the same code in and call
 * StandinConfigure themselves.
 */
#ifndef STANDIN_H
#define STANDIN_H

#include <stddef.h>

/* Every exported function, with the kinds of its arguments (N an int, T a text),
   the result it gives when nothing is scripted and what acts on it: the
   document model or the agent. */
#define STANDIN_FUNCTIONS(X) \
    X(WDOCUMENT_Open, "NNT", 1, DOCUMENT) \
    X(WDOCUMENT_ChangeView, "N", 1, DOCUMENT) \
    X(WDOCUMENT_PrintCurrentPage, "", 1, DOCUMENT) \
    X(WDOCUMENT_Close, "", 1, DOCUMENT) \
    X(WSETTING_SetOnOff, "NNN", 1, DOCUMENT) \
    X(WFONT_SetRangeFont, "TNNNNNNNN", 1, DOCUMENT) \
    X(WFONT_SetFont, "TNNNNNNNN", 1, DOCUMENT) \
    X(WFONT_SetName, "T", 1, DOCUMENT) \
    X(WFONT_SetSize, "N", 1, DOCUMENT) \
    X(WFONT_SetColourIndex, "N", 1, DOCUMENT) \
    X(WFONT_SetColour, "N", 1, DOCUMENT) \
    X(WFONT_SetOnOff, "NN", 1, DOCUMENT) \
    X(WPARAGRAPH_Add, "", 1, DOCUMENT) \
    X(WPARAGRAPH_Insert, "", 1, DOCUMENT) \
    X(WPARAGRAPH_Align, "N", 1, DOCUMENT) \
    X(WPARAGRAPH_AddShape, "NNNNNNNNNN", 1, DOCUMENT) \
    X(WPARAGRAPH_AddPicture, "TNNNNNNNN", 1, DOCUMENT) \
    X(WTEXT_WriteText, "T", 1, DOCUMENT) \
    X(WTEXT_WriteBorderedText, "TNNNNNNNNN", 1, DOCUMENT) \
    X(WINSERT_AutoText, "T", 1, DOCUMENT) \
    X(WINSERT_DateTime, "TNN", 1, DOCUMENT) \
    X(WINSERT_Symbol, "NTNN", 1, DOCUMENT) \
    X(WINSERT_HyperLink, "TTT", 1, DOCUMENT) \
    X(WAGENT_SetUp, "TNNTTTTTNN", 1, AGENT) \
    X(SPEECH_Open, "T", 1, AGENT) \
    X(SPEECH_StopAnimation, "", 1, AGENT) \
    X(SPEECH_Close, "", 1, AGENT) \
    X(AGENT_Speak, "TN", 1, AGENT) \
    X(AGENT_Think, "TN", 1, AGENT) \
    X(AGENT_Animate, "N", 1, AGENT) \
    X(AGENT_MoveTo, "NN", 1, AGENT) \
    X(AGENT_GestureAt, "NN", 1, AGENT) \
    X(AGENT_ShowPopupMenu, "NN", 1, AGENT) \
    X(AGENT_Hide, "NN", 1, AGENT)

#define STANDIN_ENUM(name, kinds, result, family) FN_##name,
enum StandinFunction { STANDIN_FUNCTIONS(STANDIN_ENUM) FN_COUNT };
#undef STANDIN_ENUM

enum StandinFamily { STANDIN_DOCUMENT, STANDIN_AGENT };

struct StandinFunctionInfo {
    const char *szName;
    const char *szKinds;
    int nDefault;
    enum StandinFamily family;
};

/* One argument word of a call: an int or a text, as the kinds say. */
union StandinWord {
    int n;
    const char *sz;
};
#define STANDIN_MAX_ARGS 10
extern const struct StandinFunctionInfo StandinFunctionTable[FN_COUNT];

/* Start afresh: scripted results from szResults (the TOLVANE_RESULTS syntax,
   NULL for none), journal appended to szJournalPath (NULL: standard error). */
void StandinConfigure(const char *szResults, const char *szJournalPath);

/* Journal one call of function nFunction (an enum StandinFunction; its
   arguments follow, one word each, as szKinds says), let the document model
   or the agent act on it, and answer its result.  Safe from any thread: the
   calls take turns. */
int StandinCall(int nFunction, ...);

/* Ends the stand-in as the process ends: what is still open is saved. */
void StandinShutdown(void);

/* Write sz into szOut as the journal quotes a text, without the quotes;
   szOut needs 4 bytes per input byte and one more.  Returns the length. */
size_t StandinEscapeText(char *szOut, const char *sz);

#endif
