/*
 * model.cpp - the building blocks of a document: fonts, paragraphs and the
 * items in them.  Running out of memory loses what was being added, never
 * what is there already.
 */
#include "model.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "text_buffer.h"
#include "code_pages.h"

char *DocStrDup(const char *sz)
{
    size_t cb = strlen(sz) + 1;
    char *pch = (char *)malloc(cb);
    if (pch != NULL)
        memcpy(pch, sz, cb);
    return pch;
}

static int AddParagraph(struct Document *pDoc, const struct ParaFormat *ppf, const struct CharFormat *pcfMark)
{
    if (pDoc->cParas == pDoc->cParasAlloc) {
        int cAlloc = pDoc->cParasAlloc < 8 ? 8 : pDoc->cParasAlloc * 2;
        struct Paragraph *aParas = (struct Paragraph *)realloc(pDoc->aParas, sizeof *aParas * (size_t)cAlloc);
        if (aParas == NULL)
            return 0;
        pDoc->aParas = aParas;
        pDoc->cParasAlloc = cAlloc;
    }
    struct Paragraph *pPara = &pDoc->aParas[pDoc->cParas++];
    memset(pPara, 0, sizeof *pPara);
    pPara->pf = *ppf;
    pPara->cfMark = *pcfMark;
    return 1;
}

struct Document *DocNew(const char *szTitle)
{
    struct Document *pDoc = (struct Document *)calloc(1, sizeof *pDoc);
    if (pDoc == NULL)
        return NULL;
    snprintf(pDoc->szTitle, sizeof pDoc->szTitle, "%s", szTitle);
    pDoc->nViewKind = 1;    /* page layout */
    pDoc->bWidowControl = 1;
    pDoc->bCheckSpelling = 1;
    pDoc->cf.iFont = DocFont(pDoc, "Times New Roman", DOC_ANSI_CHARSET);
    pDoc->cf.nHalfPoints = 24;
    pDoc->cf.crColour = DOC_AUTOMATIC_COLOUR;
    pDoc->cf.crUnderline = DOC_AUTOMATIC_COLOUR;
    struct ParaFormat pf;
    memset(&pf, 0, sizeof pf);
    if (pDoc->cf.iFont < 0 || !AddParagraph(pDoc, &pf, &pDoc->cf)) {
        DocFree(pDoc);
        return NULL;
    }
    return pDoc;
}

void DocFree(struct Document *pDoc)
{
    if (pDoc == NULL)
        return;
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        struct Paragraph *pPara = &pDoc->aParas[iPara];
        for (int i = 0; i < pPara->cItems; i++) {
            struct DocItem *pItem = &pPara->aItems[i];
            free(pItem->szText);
            free(pItem->szInstr);
            free(pItem->szTip);
            if (pItem->pDrawing != NULL)
                free(pItem->pDrawing->pbPicture);
            free(pItem->pDrawing);
        }
        free(pPara->aItems);
    }
    free(pDoc->aParas);
    for (int i = 0; i < pDoc->cFonts; i++)
        free(pDoc->aFonts[i].szName);
    free(pDoc->aFonts);
    free(pDoc);
}

/* The font's entry, added when new; a name already there keeps its
   character set unless one is given anew.  -1 when memory ran out. */
int DocFont(struct Document *pDoc, const char *szName, int nCharSet)
{
    for (int i = 0; i < pDoc->cFonts; i++) {
        if (DocCompareNoCase(pDoc->aFonts[i].szName, szName) == 0) {
            if (nCharSet >= 0)
                pDoc->aFonts[i].nCharSet = nCharSet;
            return i;
        }
    }
    struct Font *aFonts = (struct Font *)realloc(pDoc->aFonts, sizeof *aFonts * (size_t)(pDoc->cFonts + 1));
    if (aFonts == NULL)
        return -1;
    pDoc->aFonts = aFonts;
    char *szCopy = DocStrDup(szName);
    if (szCopy == NULL)
        return -1;
    aFonts[pDoc->cFonts].szName = szCopy;
    aFonts[pDoc->cFonts].nCharSet = nCharSet >= 0 ? nCharSet : DOC_ANSI_CHARSET;
    return pDoc->cFonts++;
}

struct Paragraph *DocCurrentParagraph(struct Document *pDoc)
{
    return &pDoc->aParas[pDoc->cParas - 1];
}

/* A paragraph's format with no box: what goes on after bordered text. */
static struct ParaFormat Unboxed(const struct ParaFormat *ppf)
{
    struct ParaFormat pf;
    memset(&pf, 0, sizeof pf);
    pf.nAlign = ppf->nAlign;
    pf.bPageBreakBefore = ppf->bPageBreakBefore;
    pf.bKeepTogether = ppf->bKeepTogether;
    pf.bKeepWithNext = ppf->bKeepWithNext;
    pf.nWidowControl = ppf->nWidowControl;
    return pf;
}

/* What follows goes into a new paragraph, formatted like the one ended but
   on the same page: a page break before it stays with the one ended.  A
   box goes on only when bKeepBox says so (inside bordered text). */
int DocBreakParagraph(struct Document *pDoc, int bKeepBox)
{
    struct Paragraph *pPara = DocCurrentParagraph(pDoc);
    pPara->cfMark = pDoc->cf;
    struct ParaFormat pf = pPara->pf.bBox && !bKeepBox ? Unboxed(&pPara->pf) : pPara->pf;
    pf.bPageBreakBefore = 0;
    return AddParagraph(pDoc, &pf, &pDoc->cf);
}

int DocEndParagraph(struct Document *pDoc)
{
    return DocBreakParagraph(pDoc, 0);
}

/* An empty paragraph above the one being written, formatted like it but
   never boxed; writing stays where it was.  A page break before that one
   comes before the new one, which now starts the page. */
int DocInsertParagraph(struct Document *pDoc)
{
    struct ParaFormat pf = Unboxed(&DocCurrentParagraph(pDoc)->pf);
    if (!AddParagraph(pDoc, &pf, &pDoc->cf))
        return 0;
    struct Paragraph para = pDoc->aParas[pDoc->cParas - 1];
    pDoc->aParas[pDoc->cParas - 1] = pDoc->aParas[pDoc->cParas - 2];
    pDoc->aParas[pDoc->cParas - 2] = para;
    pDoc->aParas[pDoc->cParas - 1].pf.bPageBreakBefore = 0;
    return 1;
}

struct DocItem *DocAddItem(struct Paragraph *pPara, enum DocItemKind kind, const struct CharFormat *pcf)
{
    if (pPara->cItems == pPara->cAlloc) {
        int cAlloc = pPara->cAlloc < 8 ? 8 : pPara->cAlloc * 2;
        struct DocItem *aItems = (struct DocItem *)realloc(pPara->aItems, sizeof *aItems * (size_t)cAlloc);
        if (aItems == NULL)
            return NULL;
        pPara->aItems = aItems;
        pPara->cAlloc = cAlloc;
    }
    struct DocItem *pItem = &pPara->aItems[pPara->cItems++];
    memset(pItem, 0, sizeof *pItem);
    pItem->kind = kind;
    pItem->cf = *pcf;
    return pItem;
}

int DocAddDrawing(struct Paragraph *pPara, const struct CharFormat *pcf, const struct Drawing *pDrawing)
{
    struct Drawing *pCopy = (struct Drawing *)malloc(sizeof *pCopy);
    struct DocItem *pItem = pCopy != NULL ? DocAddItem(pPara, ITEM_DRAWING, pcf) : NULL;
    if (pItem == NULL) {
        free(pCopy);
        free(pDrawing->pbPicture);
        return 0;
    }
    *pCopy = *pDrawing;
    pItem->pDrawing = pCopy;
    return 1;
}

/* Appended to the paragraph's last run when that has the same format; the
   run grows by doubling, so a long run of writes costs each the same. */
static int AppendRun(struct Document *pDoc, const char *pch, size_t cch)
{
    if (cch == 0)
        return 1;
    struct Paragraph *pPara = DocCurrentParagraph(pDoc);
    struct DocItem *pLast = pPara->cItems > 0 ? &pPara->aItems[pPara->cItems - 1] : NULL;
    if (pLast == NULL || pLast->kind != ITEM_TEXT || memcmp(&pLast->cf, &pDoc->cf, sizeof pDoc->cf) != 0) {
        pLast = DocAddItem(pPara, ITEM_TEXT, &pDoc->cf);
        if (pLast == NULL)
            return 0;
    }
    if (!GrowText(&pLast->szText, &pLast->cchTextAlloc, pLast->cchText + cch + 1)) {
        if (pLast->szText == NULL)
            pPara->cItems--;    /* the run just added, empty */
        return 0;
    }
    memcpy(pLast->szText + pLast->cchText, pch, cch);
    pLast->cchText += cch;
    pLast->szText[pLast->cchText] = '\0';
    return 1;
}

/* A line feed ends a paragraph, as does a carriage return (once, with the
   line feed after it); NUL bytes cannot be in a text. */
int DocWriteText(struct Document *pDoc, const char *pch, size_t cch)
{
    size_t iStart = 0;
    for (size_t i = 0; i < cch; i++) {
        if (pch[i] != '\n' && pch[i] != '\r')
            continue;
        if (!AppendRun(pDoc, pch + iStart, i - iStart) || !DocEndParagraph(pDoc))
            return 0;
        if (pch[i] == '\r' && i + 1 < cch && pch[i + 1] == '\n')
            i++;
        iStart = i + 1;
    }
    return AppendRun(pDoc, pch + iStart, cch - iStart);
}
