/*
 * document.cpp - what the stand-in does with document calls: it keeps a model
 * of each open document and writes it as RTF into the output folder when the
 * document is closed, when its page is printed (a numbered print file) and,
 * for what is still open, when the process ends; with TOLVANE_SNAPSHOTS, also
 * as it stands after each call (snapshots.cpp).  This file holds the table
 * of calls; each family of calls has a file of its own (format_calls.cpp,
 * text_calls.cpp, drawing_calls.cpp, opening.cpp), as do the open documents
 * and the files written.
 *
 * The meanings of the integer arguments are ours (docs/documents.md).  A call
 * that cannot do what it was asked says why in a "# " journal line and
 * answers 0, unless a result was scripted: a scripted result stands, and a
 * scripted 0 makes the call do nothing.  With no document open the calls do
 * nothing and keep their result; only Print and Close say so.
 */
#include <stddef.h>

#include "standin_internal.h"
#include "calls.h"

/* "Title.rtf", or "Title-2.rtf" and on when that is taken. */
static int Save(const struct Document *pDoc, const char *szContext, const char *szWhat)
{
    return SaveAs(pDoc, "-", 1, 1, NULL, szContext, szWhat);
}

/* The stand-in lays out no pages: a print file holds the whole document. */
static int Print(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    (void)aArg;
    int n = 0;
    if (!SaveAs(pDoc, "-print", pDoc->cPrints + 1, 0, &n, szName, "printed"))
        return 0;
    pDoc->cPrints = n;
    return 1;
}

static int Close(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    (void)aArg;
    if (!Save(pDoc, szName, "saved"))
        return 0;     /* it stays open, to be saved at the end */
    CloseActiveDocument();
    return 1;
}

static int AddParagraph(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    (void)aArg;
    if (!DocEndParagraph(pDoc))
        return Refuse("%s: out of memory: no paragraph added", szName);
    return 1;
}

static int InsertParagraph(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    (void)aArg;
    if (!DocInsertParagraph(pDoc))
        return Refuse("%s: out of memory: no paragraph inserted", szName);
    return 1;
}

/* Each call on the open document: what does it, and whether it changes what
   the document holds (which a read-only one refuses). */
static const struct {
    enum StandinFunction fn;
    CallHandler *pfnHandler;
    int bEdits;
} aCalls[] = {
    { FN_WDOCUMENT_ChangeView, ChangeView, 0 },
    { FN_WDOCUMENT_PrintCurrentPage, Print, 0 },
    { FN_WDOCUMENT_Close, Close, 0 },
    { FN_WSETTING_SetOnOff, SetSetting, 0 },
    { FN_WFONT_SetRangeFont, SetRangeFont, 0 },
    { FN_WFONT_SetFont, SetFont, 0 },
    { FN_WFONT_SetName, SetFontName, 0 },
    { FN_WFONT_SetSize, SetFontSize, 0 },
    { FN_WFONT_SetColourIndex, SetColourIndex, 0 },
    { FN_WFONT_SetColour, SetColour, 0 },
    { FN_WFONT_SetOnOff, SetAttribute, 0 },
    { FN_WPARAGRAPH_Add, AddParagraph, 1 },
    { FN_WPARAGRAPH_Insert, InsertParagraph, 1 },
    { FN_WPARAGRAPH_Align, Align, 1 },
    { FN_WPARAGRAPH_AddShape, AddShape, 1 },
    { FN_WPARAGRAPH_AddPicture, AddPicture, 1 },
    { FN_WTEXT_WriteText, WriteText, 1 },
    { FN_WTEXT_WriteBorderedText, WriteBorderedText, 1 },
    { FN_WINSERT_AutoText, InsertAutoText, 1 },
    { FN_WINSERT_DateTime, InsertDateTime, 1 },
    { FN_WINSERT_Symbol, InsertSymbol, 1 },
    { FN_WINSERT_HyperLink, InsertHyperLink, 1 },
};

/* Starts afresh: what was open is dropped unsaved. */
void DocumentConfigure(void)
{
    OpenDocumentsReset();
    FilesConfigure();
    SnapshotsConfigure();
}

void DocumentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted)
{
    const char *szName = StandinFunctionTable[fn].szName;
    if (bScripted && *pnResult == 0)
        return;     /* a scripted failure did nothing */
    if (fn == FN_WDOCUMENT_Open) {
        OpenCall(aArg, pnResult, bScripted);
        Snapshot(ActiveDocument());
        return;
    }
    struct Document *pDoc = ActiveDocument();
    if (pDoc == NULL) {
        if (fn == FN_WDOCUMENT_PrintCurrentPage || fn == FN_WDOCUMENT_Close)
            JournalNote("%s: no document is open", szName);
        return;
    }
    for (size_t i = 0; i < sizeof aCalls / sizeof aCalls[0]; i++) {
        if (aCalls[i].fn != fn)
            continue;
        int bDone;
        if (pDoc->bReadOnly && aCalls[i].bEdits)
            bDone = Refuse("%s: %s is open read-only: unchanged", szName, pDoc->szTitle);
        else
            bDone = aCalls[i].pfnHandler(pDoc, aArg, szName);
        if (!bDone && !bScripted)
            *pnResult = 0;
        if (bDone && fn != FN_WDOCUMENT_Close)   /* a closed one is gone, as it last stood */
            Snapshot(pDoc);
        return;
    }
}

/* What is still open is saved, oldest first, each once: one that cannot be
   saved is noted and the others are saved all the same. */
void DocumentShutdown(void)
{
    for (int i = 0; i < OpenDocumentCount(); i++)
        Save(OpenDocument(i), "at the end of the process", "saved the still open");
    OpenDocumentsReset();
}
