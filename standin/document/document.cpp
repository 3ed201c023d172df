/*
 * document.cpp - what the stand-in does with document calls: it keeps a model
 * of each open document and writes it as RTF into the output folder when the
 * document is closed, when its page is printed (a numbered print file) and,
 * for what is still open, when the process ends; with TOLVANE_SNAPSHOTS, also
 * as it stands after each call (snapshots.cpp).  This file takes each call
 * to its handler, as the table (function_table.h) says; each family of calls
 * has a file of its own (format_calls.cpp, text_calls.cpp, drawing_calls.cpp,
 * opening.cpp), as do the open documents and the files written.
 *
 * The meanings of the integer arguments are ours (docs/documents.md).  A call
 * that cannot do what it was asked says why in a "# " journal line and
 * answers 0, unless a result was scripted: a scripted result stands, and a
 * scripted 0 makes the call do nothing.  With no document open the calls do
 * nothing and keep their result; only Print and Close say so.
 */
#include "document.h"

#include <stddef.h>

#include "standin_internal.h"
#include "settings.h"
#include "text_buffer.h"
#include "model.h"
#include "open_documents.h"
#include "arguments.h"
#include "files.h"
#include "snapshots.h"
#include "opening.h"
#include "format_calls.h"
#include "text_calls.h"
#include "drawing_calls.h"

/* "Title.rtf", or "Title-2.rtf" and on when that is taken. */
static int Save(const struct Document *pDoc, const char *szContext, const char *szWhat)
{
    return SaveAs(pDoc, "-", 1, 1, NULL, szContext, szWhat);
}

/* The stand-in lays out no pages: a print file holds the whole document. */
static int Print(struct Document *pDoc, const struct WDOCUMENT_PrintCurrentPage_Args *pArgs, const char *szName)
{
    (void)pArgs;
    int n = 0;
    if (!SaveAs(pDoc, "-print", pDoc->cPrints + 1, 0, &n, szName, "printed"))
        return 0;
    pDoc->cPrints = n;
    return 1;
}

static int Close(struct Document *pDoc, const struct WDOCUMENT_Close_Args *pArgs, const char *szName)
{
    (void)pArgs;
    if (!Save(pDoc, szName, "saved"))
        return 0;     /* it stays open, to be saved at the end */
    CloseActiveDocument();
    return 1;
}

static int AddParagraph(struct Document *pDoc, const struct WPARAGRAPH_Add_Args *pArgs, const char *szName)
{
    (void)pArgs;
    if (!DocEndParagraph(pDoc))
        return Refuse("%s: out of memory: no paragraph added", szName);
    return 1;
}

static int InsertParagraph(struct Document *pDoc, const struct WPARAGRAPH_Insert_Args *pArgs, const char *szName)
{
    (void)pArgs;
    if (!DocInsertParagraph(pDoc))
        return Refuse("%s: out of memory: no paragraph inserted", szName);
    return 1;
}

/* An open failed by a noted script (SCRIPTED_NOTED) that left no document
   open: the next call that finds none says why, for the calls after it
   too. */
static int nScriptedOpenFailed;
static int bScriptedOpenFailed;

/* Starts afresh: what was open is dropped unsaved. */
void DocumentConfigure(void)
{
    cbDocTextLimit = MemoryLimitSetting();
    bScriptedOpenFailed = 0;
    OpenDocumentsReset();
    FilesConfigure();
    SnapshotsConfigure();
}

/* The open document a call goes to, or NULL when it does nothing: the
   script failed it, none is open (which a print and a close say), or it
   would change one that is open read-only (refused). */
static struct Document *DocumentToCall(enum StandinFunction fn, int bEdits, int *pnResult, int bScripted)
{
    const char *szName = StandinFunctionTable[fn].szName;
    if (bScripted && *pnResult == 0) {
        if (bScripted == SCRIPTED_NOTED)
            JournalNote("%s: the scripted result 0 stands: the call does nothing", szName);
        return NULL;
    }
    struct Document *pDoc = ActiveDocument();
    if (pDoc == NULL) {
        if (fn == FN_WDOCUMENT_PrintCurrentPage || fn == FN_WDOCUMENT_Close)
            JournalNote("%s: no document is open", szName);
        else if (bScriptedOpenFailed)
            JournalNote("%s: no document is open, as WDOCUMENT_Open was answered %d by the script: the call does "
                        "nothing, nor will the document calls after it until a document is opened", szName,
                        nScriptedOpenFailed);
        bScriptedOpenFailed = 0;
        return NULL;
    }
    if (pDoc->bReadOnly && bEdits) {
        Refuse("%s: %s is open read-only: unchanged", szName, pDoc->szTitle);
        if (!bScripted)
            *pnResult = 0;
        return NULL;
    }
    return pDoc;
}

/* A call its handler did (bDone) or refused. */
static void DocumentCalled(enum StandinFunction fn, struct Document *pDoc, int bDone, int *pnResult, int bScripted)
{
    if (!bDone && !bScripted)
        *pnResult = 0;
    if (bDone && fn != FN_WDOCUMENT_Close)   /* a closed one is gone, as it last stood */
        Snapshot(pDoc);
}

/* Each document function's DocumentCall_<name>, made from the table: the
   open goes to its handler unless the script failed it, the others to their
   handler on the open document. */
#define DOCUMENT_CALL_OPEN(name, handler) \
    void DocumentCall_##name(const struct name##_Args *pArgs, int *pnResult, int bScripted) \
    { \
        handler(pArgs, pnResult, bScripted); \
        bScriptedOpenFailed = bScripted == SCRIPTED_NOTED && *pnResult != 1 && ActiveDocument() == NULL; \
        nScriptedOpenFailed = *pnResult; \
        Snapshot(ActiveDocument()); \
    }
#define DOCUMENT_CALL_ON(name, handler, bEdits) \
    void DocumentCall_##name(const struct name##_Args *pArgs, int *pnResult, int bScripted) \
    { \
        struct Document *pDoc = DocumentToCall(FN_##name, bEdits, pnResult, bScripted); \
        if (pDoc != NULL) \
            DocumentCalled(FN_##name, pDoc, handler(pDoc, pArgs, #name), pnResult, bScripted); \
    }
#define DOCUMENT_CALL_DOCUMENT(name, handler) DOCUMENT_CALL_ON(name, handler, 0)
#define DOCUMENT_CALL_EDIT(name, handler) DOCUMENT_CALL_ON(name, handler, 1)
#define DOCUMENT_CALL_AGENT(name, handler)
#define DOCUMENT_CALL(name, result, where, handler, parameters) DOCUMENT_CALL_##where(name, handler)
STANDIN_FUNCTIONS(DOCUMENT_CALL, STANDIN_NOTHING, STANDIN_NOTHING)

/* What is still open is saved, oldest first, each once: one that cannot be
   saved is noted and the others are saved all the same. */
void DocumentShutdown(void)
{
    for (int i = 0; i < OpenDocumentCount(); i++)
        Save(OpenDocument(i), "at the end of the process", "saved the still open");
    OpenDocumentsReset();
}
