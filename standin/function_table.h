/*
 * function_table.h - every function of the library, in the one list that
 * every layer of the stand-in is made from when it compiles: the exported
 * functions and their check against tolvane.h (functions.cpp), the journal's
 * kinds and the default results (function_table.cpp), each function's
 * arguments as a struct (below), and the handler each call goes to
 * (document.cpp, agent.cpp).
 *
 * X(name, result, where, handler, parameters), one row a function:
 *   result      what it answers when nothing is scripted and nothing fails
 *   where       what acts on it, and so what its handler looks like:
 *     OPEN        opens a document (document/opening.h):
 *                 void handler(const struct name_Args *pArgs, int *pnResult, int bScripted)
 *     DOCUMENT    the open document, what it holds left as it is
 *                 (document/<family>_calls.h):
 *                 int handler(struct Document *pDoc, const struct name_Args *pArgs, const char *szName),
 *                 1 done or 0 refused with a note
 *     EDIT        the same, changing what it holds: refused on a read-only one
 *     AGENT       the agent or its balloon, only when live: a handler as
 *                 OPEN's, in agent.cpp
 *   parameters  in order, each N(name) an int or T(name) a text (a const
 *               char *), with what it means where that is ours to say
 *               (docs/documents.md has it all); the handler reads them as
 *               pArgs->name
 *
 * Adding a function is a row here and its declaration in library/tolvane.h,
 * which the build checks against the row; then its name in
 * library/tolvane.def, which standin_tests checks, and its handler where the
 * row says (a handler that is missing does not compile); for a document
 * function, what its arguments mean in docs/documents.md.
 */
#ifndef STANDIN_FUNCTION_TABLE_H
#define STANDIN_FUNCTION_TABLE_H

#include <stddef.h>

#define STANDIN_FUNCTIONS(X, N, T) \
    /* Documents */ \
    X(WDOCUMENT_Open, 1, OPEN, OpenCall, \
      N(nFormat)            /* 0 RTF, or plain text when it is none; 1 RTF only; 2 plain text */ \
      N(nReadOnly)          /* 0 no, 1 yes */ \
      T(szFileName))        /* "" a new document */ \
    X(WDOCUMENT_ChangeView, 1, DOCUMENT, ChangeView, \
      N(nView))             /* 1 normal, 2 outline, 3 page layout, 4 web layout */ \
    X(WDOCUMENT_PrintCurrentPage, 1, DOCUMENT, Print, ) \
    X(WDOCUMENT_Close, 1, DOCUMENT, Close, ) \
    X(WSETTING_SetOnOff, 1, DOCUMENT, SetSetting, \
      N(nSetting)           /* 12 hyphenation, 13 widow control, 42 spelling as you type */ \
      N(bOn)                /* 0 off, other on */ \
      N(nScope))            /* 0 this document, 1 also those opened later */ \
    /* Fonts */ \
    X(WFONT_SetRangeFont, 1, DOCUMENT, SetRangeFont, STANDIN_WHOLE_FONT(N, T)) \
    X(WFONT_SetFont, 1, DOCUMENT, SetFont, STANDIN_WHOLE_FONT(N, T)) \
    X(WFONT_SetName, 1, DOCUMENT, SetFontName, \
      T(szFont)) \
    X(WFONT_SetSize, 1, DOCUMENT, SetFontSize, \
      N(nSize))             /* points, 1 to 1638 */ \
    X(WFONT_SetColourIndex, 1, DOCUMENT, SetColourIndex, \
      N(nIndex))            /* one of the 16 standard colours, 0 to 15 */ \
    X(WFONT_SetColour, 1, DOCUMENT, SetColour, \
      N(nColour))           /* 0x00BBGGRR, -1 automatic */ \
    X(WFONT_SetOnOff, 1, DOCUMENT, SetAttribute, \
      N(nAttribute)         /* 1 bold to 12 hidden */ \
      N(bOn))               /* 0 off, other on */ \
    /* Paragraphs, shapes and pictures */ \
    X(WPARAGRAPH_Add, 1, EDIT, AddParagraph, ) \
    X(WPARAGRAPH_Insert, 1, EDIT, InsertParagraph, ) \
    X(WPARAGRAPH_Align, 1, EDIT, Align, \
      N(nAlignment))        /* 0 left, 1 centre, 2 right, 3 justified */ \
    X(WPARAGRAPH_AddShape, 1, EDIT, AddShape, \
      N(nShape)             /* 1 rectangle to 21 smiling face */ \
      N(x)                  /* points from the left margin */ \
      N(y)                  /* points from the top of the anchor paragraph */ \
      N(cx) \
      N(cy) \
      N(nWrap)              /* 0 beside to 5 behind */ \
      N(bFilled)            /* 0 outline only, other filled */ \
      N(nLineColour)        /* -1 black */ \
      N(nFillColour)        /* -1 white */ \
      N(bShadow)) \
    X(WPARAGRAPH_AddPicture, 1, EDIT, AddPicture, \
      T(szFileName)         /* a JPEG or PNG file */ \
      N(nBorder)            /* points, 0 none */ \
      N(bKeepProportions)   /* 0 stretch to the size, other fit inside it */ \
      N(x) \
      N(y) \
      N(cx)                 /* 0 for both: the picture's own size */ \
      N(cy) \
      N(nWrap) \
      N(bShadow)) \
    /* Text and insertions */ \
    X(WTEXT_WriteText, 1, EDIT, WriteText, \
      T(szText)) \
    X(WTEXT_WriteBorderedText, 1, EDIT, WriteBorderedText, \
      T(szText) \
      N(nBorderStyle)       /* 0 none to 11 engraved */ \
      N(xLeft)              /* points from the margin */ \
      N(cxWidth) \
      N(nShadingColour)     /* -1 none */ \
      N(nBorderColour)      /* -1 black */ \
      N(bShadow) \
      N(nAlignment)         /* inside the box, as WPARAGRAPH_Align's */ \
      N(nPadAcross)         /* points */ \
      N(nPadDown)) \
    X(WINSERT_AutoText, 1, EDIT, InsertAutoText, \
      T(szEntry))           /* the name of a glossary entry */ \
    X(WINSERT_DateTime, 1, EDIT, InsertDateTime, \
      T(szFormat)           /* a format picture, "" the short date */ \
      N(nFixed)             /* 0 a date field, 1 fixed text */ \
      N(nLocale))           /* a Windows locale number, 0 the user's */ \
    X(WINSERT_Symbol, 1, EDIT, InsertSymbol, \
      N(nCharacter) \
      T(szFont)             /* "" the text's */ \
      N(bUnicode)           /* 0 a byte of the font's character set, 1 a Unicode code point */ \
      N(nColour))           /* -1 the text's */ \
    X(WINSERT_HyperLink, 1, EDIT, InsertHyperLink, \
      T(szAddress) \
      T(szScreenTip) \
      T(szDisplayText))     /* "" the address */ \
    /* The assistant's question balloon: answers the chosen item */ \
    X(WAGENT_SetUp, 1, AGENT, AskQuestion, \
      T(szHeading)          /* with balloon codes: {ul} {ul 0} {cf N} */ \
      N(nIcon)              /* 1 "?", 2 "!", 3 "i", other none */ \
      N(n2) \
      T(szItem1)            /* "" no item */ \
      T(szItem2) \
      T(szItem3) \
      T(szItem4) \
      T(szItem5) \
      N(x)                  /* the screen position of the balloon */ \
      N(y)) \
    /* The agent character */ \
    X(SPEECH_Open, 1, AGENT, OpenCharacter, \
      T(szCharacter)) \
    X(SPEECH_StopAnimation, 1, AGENT, StopAnimation, ) \
    X(SPEECH_Close, 1, AGENT, CloseCharacter, ) \
    X(AGENT_Speak, 1, AGENT, Speak, \
      T(szText)             /* with speech tags (README) */ \
      N(n)) \
    X(AGENT_Think, 1, AGENT, Think, \
      T(szText) \
      N(n)) \
    X(AGENT_Animate, 1, AGENT, Animate, \
      N(nAnimation))        /* 1 to 39 */ \
    X(AGENT_MoveTo, 1, AGENT, MoveTo, \
      N(x)                  /* the screen position of its top-left corner */ \
      N(y)) \
    X(AGENT_GestureAt, 1, AGENT, GestureAt, \
      N(x)                  /* the screen point it points at */ \
      N(y)) \
    X(AGENT_ShowPopupMenu, 1, AGENT, ShowPopupMenu, \
      N(x)                  /* the screen point of the menu */ \
      N(y)) \
    X(AGENT_Hide, 1, AGENT, Hide, \
      N(n1) \
      N(n2))

/* WFONT_SetFont's and WFONT_SetRangeFont's: a whole font. */
#define STANDIN_WHOLE_FONT(N, T) \
    T(szFont) \
    N(nSize)                /* points, 0 unchanged */ \
    N(bBold) \
    N(nColour)              /* 0x00BBGGRR, -1 automatic */ \
    N(nCharSet)             /* 0 ANSI, 1 default, 2 symbol, or any Windows character set */ \
    N(bItalic) \
    N(bUnderline) \
    N(bStrike) \
    N(bKerning)

/* For the uses of the table that leave out the parameters. */
#define STANDIN_NOTHING(name)

#define STANDIN_ENUM(name, result, where, handler, parameters) FN_##name,
enum StandinFunction { STANDIN_FUNCTIONS(STANDIN_ENUM, STANDIN_NOTHING, STANDIN_NOTHING) FN_COUNT };
#undef STANDIN_ENUM

/* Each function's arguments by name, as its handler receives them: struct
   WDOCUMENT_Open_Args and so on. */
#define STANDIN_MEMBER_N(name) int name;
#define STANDIN_MEMBER_T(name) const char *name;
#define STANDIN_ARGS(name, result, where, handler, parameters) struct name##_Args { parameters };
STANDIN_FUNCTIONS(STANDIN_ARGS, STANDIN_MEMBER_N, STANDIN_MEMBER_T)
#undef STANDIN_ARGS
#undef STANDIN_MEMBER_T
#undef STANDIN_MEMBER_N

struct StandinFunctionInfo {
    const char *szName;
    const char *szKinds;        /* a letter an argument: N an int, T a text */
    int nDefault;
};
extern const struct StandinFunctionInfo StandinFunctionTable[FN_COUNT];

/* The name of fn's argument i (from 0), as the table writes it: "nFormat". */
const char *StandinParameterName(enum StandinFunction fn, int i);

/* The function of the cch bytes at pch, its name exactly (case counts);
   -1 for none. */
int StandinFindFunction(const char *pch, size_t cch);

/* One argument word of a call, as the journal reads it: an int or a text,
   as the kinds say. */
union StandinWord {
    int n;
    const char *sz;
};
#define STANDIN_MAX_ARGS 10

#endif
