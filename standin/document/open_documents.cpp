/*
 * open_documents.cpp - the documents open in the process, oldest first: the
 * last one is the one the calls go to.  Every call finds it at once, however
 * many are open.
 */
#include "open_documents.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "model.h"

static struct Document **apOpen;
static int cOpen, cOpenAlloc;
static int nUntitled;               /* the number of the last new document */

/* What WSETTING_SetOnOff with scope 1 makes of the documents opened later. */
static struct DocDefaults defaults = { 0, 1, 1 };

struct DocDefaults *DocumentDefaults(void)
{
    return &defaults;
}

void FreeAllDocuments(void)
{
    for (int i = 0; i < cOpen; i++)
        DocFree(apOpen[i]);
    free(apOpen);
    apOpen = NULL;
    cOpen = cOpenAlloc = 0;
}

void OpenDocumentsReset(void)
{
    FreeAllDocuments();
    nUntitled = 0;
    defaults.bHyphenate = 0;
    defaults.bWidowControl = 1;
    defaults.bCheckSpelling = 1;
}

struct Document *NewDocument(const char *szTitle)
{
    char sz[32];
    if (szTitle == NULL) {
        snprintf(sz, sizeof sz, "Document%d", ++nUntitled);
        szTitle = sz;
    }
    struct Document *pDoc = DocNew(szTitle);
    if (pDoc == NULL)
        return NULL;
    pDoc->bHyphenate = defaults.bHyphenate;
    pDoc->bWidowControl = defaults.bWidowControl;
    pDoc->bCheckSpelling = defaults.bCheckSpelling;
    pDoc->cf.bNoProof = !pDoc->bCheckSpelling;
    return pDoc;
}

int AddOpen(struct Document *pDoc)
{
    if (cOpen == cOpenAlloc) {
        int cAlloc = cOpenAlloc < 16 ? 16 : 2 * cOpenAlloc;
        struct Document **ap = (struct Document **)realloc(apOpen, sizeof *ap * (size_t)cAlloc);
        if (ap == NULL) {
            DocFree(pDoc);
            return 0;
        }
        apOpen = ap;
        cOpenAlloc = cAlloc;
    }
    apOpen[cOpen++] = pDoc;
    return 1;
}

struct Document *ActiveDocument(void)
{
    return cOpen > 0 ? apOpen[cOpen - 1] : NULL;
}

void CloseActiveDocument(void)
{
    if (cOpen > 0)
        DocFree(apOpen[--cOpen]);
}

int OpenDocumentCount(void)
{
    return cOpen;
}

struct Document *OpenDocument(int i)
{
    return apOpen[i];
}
