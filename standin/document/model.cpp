/*
 * model.cpp - the building blocks of a document: fonts, paragraphs and the
 * items in them.  Running out of memory loses what was being added, never
 * what is there already.
 */
#include "model.h"

#include <limits.h>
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

/* ---- The accessors ---- */

const struct CharFormat *DocItemFormat(const struct Document *pDoc, const struct DocItem *pItem)
{
    return (const struct CharFormat *)FormatTableAt(&pDoc->charFormats, pItem->iFormat);
}

struct DocItemMore *DocItemMoreOf(const struct DocItem *pItem)
{
    return pItem->kind == ITEM_TEXT ? NULL : pItem->u.pMore;
}

const char *DocItemText(const struct Document *pDoc, const struct DocItem *pItem, size_t *pcch)
{
    const char *sz = NULL;
    size_t cch = 0;
    if (pItem->kind == ITEM_TEXT) {
        sz = pDoc->pchText + pItem->u.text.ich;
        cch = pItem->u.text.cch;
    } else if (pItem->u.pMore->szText != NULL) {
        sz = pItem->u.pMore->szText;
        cch = pItem->kind == ITEM_KEPT ? pItem->u.pMore->cchText : strlen(sz);
    }
    if (pcch != NULL)
        *pcch = cch;
    return sz;
}

struct DocItem *DocParaItems(const struct Document *pDoc, const struct Paragraph *pPara)
{
    return pDoc->aItems + pPara->iFirstItem;
}

const struct ParaFormat *DocParaFormat(const struct Document *pDoc, const struct Paragraph *pPara)
{
    return (const struct ParaFormat *)FormatTableAt(&pDoc->paraFormats, pPara->iFormat);
}

const struct CharFormat *DocMarkFormat(const struct Document *pDoc, const struct Paragraph *pPara)
{
    return (const struct CharFormat *)FormatTableAt(&pDoc->charFormats, pPara->iMarkFormat);
}

/* Sets *pi to the format's index: 0 when memory ran out, and *pi stays. */
static int Intern(struct FormatTable *pTable, int *pi, const void *pv)
{
    int i = FormatTableIntern(pTable, pv);
    if (i < 0)
        return 0;
    *pi = i;
    return 1;
}

int DocSetItemFormat(struct Document *pDoc, struct DocItem *pItem, const struct CharFormat *pcf)
{
    return Intern(&pDoc->charFormats, &pItem->iFormat, pcf);
}

int DocSetParaFormat(struct Document *pDoc, struct Paragraph *pPara, const struct ParaFormat *ppf)
{
    return Intern(&pDoc->paraFormats, &pPara->iFormat, ppf);
}

int DocSetMarkFormat(struct Document *pDoc, struct Paragraph *pPara, const struct CharFormat *pcf)
{
    return Intern(&pDoc->charFormats, &pPara->iMarkFormat, pcf);
}

/* ---- The building blocks ---- */

/* A paragraph of formats already in the tables. */
static int AddParagraphOf(struct Document *pDoc, int iFormat, int iMarkFormat)
{
    struct Paragraph para;
    para.iFirstItem = pDoc->cItems;
    para.cItems = 0;
    para.iFormat = iFormat;
    para.iMarkFormat = iMarkFormat;
    if (pDoc->cParas == pDoc->cParasAlloc) {
        if (pDoc->cParasAlloc > INT_MAX / 2 / (int)sizeof para)
            return 0;
        int cAlloc = pDoc->cParasAlloc < 8 ? 8 : pDoc->cParasAlloc * 2;
        struct Paragraph *aParas = (struct Paragraph *)realloc(pDoc->aParas, sizeof *aParas * (size_t)cAlloc);
        if (aParas == NULL)
            return 0;
        pDoc->aParas = aParas;
        pDoc->cParasAlloc = cAlloc;
    }
    pDoc->aParas[pDoc->cParas++] = para;
    return 1;
}

static int AddParagraph(struct Document *pDoc, const struct ParaFormat *ppf, const struct CharFormat *pcfMark)
{
    int iFormat = FormatTableIntern(&pDoc->paraFormats, ppf);
    int iMarkFormat = FormatTableIntern(&pDoc->charFormats, pcfMark);
    return iFormat >= 0 && iMarkFormat >= 0 && AddParagraphOf(pDoc, iFormat, iMarkFormat);
}

struct Document *DocNew(const char *szTitle)
{
    struct Document *pDoc = (struct Document *)calloc(1, sizeof *pDoc);
    if (pDoc == NULL)
        return NULL;
    FormatTableInit(&pDoc->charFormats, sizeof(struct CharFormat));
    FormatTableInit(&pDoc->paraFormats, sizeof(struct ParaFormat));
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

static void FreeItem(struct DocItem *pItem)
{
    struct DocItemMore *pMore = DocItemMoreOf(pItem);
    if (pMore == NULL)
        return;
    free(pMore->szText);
    free(pMore->szInstr);
    free(pMore->szTip);
    if (pMore->pDrawing != NULL)
        free(pMore->pDrawing->pbPicture);
    free(pMore->pDrawing);
    free(pMore);
}

void DocFree(struct Document *pDoc)
{
    if (pDoc == NULL)
        return;
    for (int i = 0; i < pDoc->cItems; i++)
        FreeItem(&pDoc->aItems[i]);
    free(pDoc->aItems);
    free(pDoc->pchText);
    free(pDoc->aParas);
    FormatTableFree(&pDoc->charFormats);
    FormatTableFree(&pDoc->paraFormats);
    for (int i = 0; i < pDoc->cFonts; i++)
        free(pDoc->aFonts[i].szName);
    free(pDoc->aFonts);
    free(pDoc);
}

void DocReserve(struct Document *pDoc, size_t cchText, int cItems, int cParas)
{
    if (cchText > pDoc->cchTextAlloc && cchText < UINT32_MAX) {
        char *pch = (char *)realloc(pDoc->pchText, cchText);
        if (pch != NULL) {
            pDoc->pchText = pch;
            pDoc->cchTextAlloc = cchText;
        }
    }
    if (cItems > pDoc->cItemsAlloc && cItems < INT_MAX / 2 / (int)sizeof(struct DocItem)) {
        struct DocItem *aItems = (struct DocItem *)realloc(pDoc->aItems, sizeof *aItems * (size_t)cItems);
        if (aItems != NULL) {
            pDoc->aItems = aItems;
            pDoc->cItemsAlloc = cItems;
        }
    }
    if (cParas > pDoc->cParasAlloc && cParas < INT_MAX / 2 / (int)sizeof(struct Paragraph)) {
        struct Paragraph *aParas = (struct Paragraph *)realloc(pDoc->aParas, sizeof *aParas * (size_t)cParas);
        if (aParas != NULL) {
            pDoc->aParas = aParas;
            pDoc->cParasAlloc = cParas;
        }
    }
}

void DocFit(struct Document *pDoc)
{
    char *pch = pDoc->cchText > 0 ? (char *)realloc(pDoc->pchText, pDoc->cchText) : NULL;
    if (pch != NULL) {
        pDoc->pchText = pch;
        pDoc->cchTextAlloc = pDoc->cchText;
    }
    struct DocItem *aItems = pDoc->cItems > 0 ? (struct DocItem *)realloc(pDoc->aItems, sizeof *aItems * (size_t)pDoc->cItems) : NULL;
    if (aItems != NULL) {
        pDoc->aItems = aItems;
        pDoc->cItemsAlloc = pDoc->cItems;
    }
    struct Paragraph *aParas = (struct Paragraph *)realloc(pDoc->aParas, sizeof *aParas * (size_t)pDoc->cParas);
    if (aParas != NULL) {
        pDoc->aParas = aParas;
        pDoc->cParasAlloc = pDoc->cParas;
    }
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
static int BreakParagraph(struct Document *pDoc, int bKeepBox, int iMarkFormat)
{
    struct Paragraph *pPara = DocCurrentParagraph(pDoc);
    if (iMarkFormat < 0)
        return 0;
    pPara->iMarkFormat = iMarkFormat;
    const struct ParaFormat *ppf = DocParaFormat(pDoc, pPara);
    if (!(ppf->bBox && !bKeepBox) && !ppf->bPageBreakBefore)
        return AddParagraphOf(pDoc, pPara->iFormat, pPara->iMarkFormat);  /* the same formats, as most are */
    struct ParaFormat pf = ppf->bBox && !bKeepBox ? Unboxed(ppf) : *ppf;
    pf.bPageBreakBefore = 0;
    return AddParagraph(pDoc, &pf, &pDoc->cf);
}

int DocBreakParagraph(struct Document *pDoc, int bKeepBox)
{
    int iMarkFormat = DocFormatIndex(pDoc, &pDoc->cf, DocCurrentParagraph(pDoc)->iMarkFormat);  /* mostly the one it has */
    return BreakParagraph(pDoc, bKeepBox, iMarkFormat);
}

int DocEndParagraph(struct Document *pDoc)
{
    return DocBreakParagraph(pDoc, 0);
}

int DocEndParagraphIn(struct Document *pDoc, int iMarkFormat)
{
    return BreakParagraph(pDoc, 0, iMarkFormat);
}

/* An empty paragraph above the one being written, formatted like it but
   never boxed; writing stays where it was.  A page break before that one
   comes before the new one, which now starts the page. */
int DocInsertParagraph(struct Document *pDoc)
{
    struct ParaFormat pf = Unboxed(DocParaFormat(pDoc, DocCurrentParagraph(pDoc)));
    struct ParaFormat pfAfter = *DocParaFormat(pDoc, DocCurrentParagraph(pDoc));
    pfAfter.bPageBreakBefore = 0;
    if (FormatTableIntern(&pDoc->paraFormats, &pfAfter) < 0 || !AddParagraph(pDoc, &pf, &pDoc->cf))
        return 0;
    struct Paragraph para = pDoc->aParas[pDoc->cParas - 1];
    pDoc->aParas[pDoc->cParas - 1] = pDoc->aParas[pDoc->cParas - 2];
    pDoc->aParas[pDoc->cParas - 2] = para;
    /* The empty one's stretch of items is where the other's begins. */
    pDoc->aParas[pDoc->cParas - 2].iFirstItem = pDoc->aParas[pDoc->cParas - 1].iFirstItem;
    return DocSetParaFormat(pDoc, &pDoc->aParas[pDoc->cParas - 1], &pfAfter);     /* interned above: no memory */
}

static struct DocItem *AddItemOf(struct Document *pDoc, struct Paragraph *pPara, enum DocItemKind kind, int iFormat)
{
    struct DocItem item;
    memset(&item, 0, sizeof item);
    item.kind = kind;
    item.iFormat = iFormat;
    if (pDoc->cItems == pDoc->cItemsAlloc) {
        if (pDoc->cItemsAlloc > INT_MAX / 2 / (int)sizeof item)
            return NULL;
        int cAlloc = pDoc->cItemsAlloc < 16 ? 16 : pDoc->cItemsAlloc * 2;
        struct DocItem *aItems = (struct DocItem *)realloc(pDoc->aItems, sizeof *aItems * (size_t)cAlloc);
        if (aItems == NULL)
            return NULL;
        pDoc->aItems = aItems;
        pDoc->cItemsAlloc = cAlloc;
    }
    if (kind != ITEM_TEXT && (item.u.pMore = (struct DocItemMore *)calloc(1, sizeof *item.u.pMore)) == NULL)
        return NULL;
    /* Into the paragraph's stretch: the items of those after it (the last
       one at most) move up by one. */
    int iItem = pPara->iFirstItem + pPara->cItems;
    if (iItem < pDoc->cItems)   /* rare: the platform's memmove is a call even for nothing */
        memmove(&pDoc->aItems[iItem + 1], &pDoc->aItems[iItem], sizeof item * (size_t)(pDoc->cItems - iItem));
    for (struct Paragraph *pAfter = pPara + 1; pAfter < pDoc->aParas + pDoc->cParas; pAfter++)
        pAfter->iFirstItem++;
    pDoc->aItems[iItem] = item;
    pDoc->cItems++;
    pPara->cItems++;
    return &pDoc->aItems[iItem];
}

struct DocItem *DocAddItem(struct Document *pDoc, struct Paragraph *pPara, enum DocItemKind kind,
                           const struct CharFormat *pcf)
{
    int iFormat = FormatTableIntern(&pDoc->charFormats, pcf);
    return iFormat >= 0 ? AddItemOf(pDoc, pPara, kind, iFormat) : NULL;
}

void DocRemoveLastItem(struct Document *pDoc, struct Paragraph *pPara)
{
    int iItem = pPara->iFirstItem + pPara->cItems - 1;
    struct DocItem *pItem = &pDoc->aItems[iItem];
    if (pItem->kind == ITEM_TEXT && pItem->u.text.ich + pItem->u.text.cch + 1 == pDoc->cchText)
        pDoc->cchText = pItem->u.text.ich;      /* its text was the last */
    FreeItem(pItem);
    memmove(pItem, pItem + 1, sizeof *pItem * (size_t)(pDoc->cItems - iItem - 1));
    for (struct Paragraph *pAfter = pPara + 1; pAfter < pDoc->aParas + pDoc->cParas; pAfter++)
        pAfter->iFirstItem--;
    pDoc->cItems--;
    pPara->cItems--;
}

void DocRemoveEmptyLastParagraph(struct Document *pDoc)
{
    if (pDoc->cParas > 1 && DocCurrentParagraph(pDoc)->cItems == 0)
        pDoc->cParas--;
}

int DocAddDrawing(struct Document *pDoc, struct Paragraph *pPara, const struct CharFormat *pcf,
                  const struct Drawing *pDrawing)
{
    struct Drawing *pCopy = (struct Drawing *)malloc(sizeof *pCopy);
    struct DocItem *pItem = pCopy != NULL ? DocAddItem(pDoc, pPara, ITEM_DRAWING, pcf) : NULL;
    if (pItem == NULL) {
        free(pCopy);
        free(pDrawing->pbPicture);
        return 0;
    }
    *pCopy = *pDrawing;
    pItem->u.pMore->pDrawing = pCopy;
    return 1;
}

int DocFormatIndex(struct Document *pDoc, const struct CharFormat *pcf, int iHint)
{
    if (iHint >= 0 && iHint < pDoc->charFormats.cRecords && FormatTableHolds(&pDoc->charFormats, iHint, pcf))
        return iHint;
    return FormatTableIntern(&pDoc->charFormats, pcf);
}

/* Appended to the paragraph's last run when that has the same format (the
   same index: each format is in the table once) and its text is the last
   in the document's block; the block grows by doubling, so a long run of
   writes costs each the same. */
int DocWriteRunIn(struct Document *pDoc, int iFormat, const char *pch, size_t cch)
{
    if (cch == 0)
        return 1;
    struct Paragraph *pPara = DocCurrentParagraph(pDoc);
    struct DocItem *pLast = pPara->cItems > 0 ? &DocParaItems(pDoc, pPara)[pPara->cItems - 1] : NULL;
    if (pLast == NULL || pLast->kind != ITEM_TEXT || pLast->u.text.ich + pLast->u.text.cch + 1 != pDoc->cchText
        || pLast->iFormat != iFormat) {
        pLast = NULL;
    }
    size_t cchRun = pLast != NULL ? pLast->u.text.cch : 0;
    size_t ichEnd = pLast != NULL ? pDoc->cchText - 1 : pDoc->cchText;    /* over the run's NUL */
    /* The test limit is on each text, as it was when each run had its own. */
    if (cch > UINT32_MAX - 1 - ichEnd || (cbDocTextLimit != 0 && cchRun + cch + 1 > cbDocTextLimit)
        || (ichEnd + cch + 1 > pDoc->cchTextAlloc && !GrowBlock(&pDoc->pchText, &pDoc->cchTextAlloc, ichEnd + cch + 1)))
        return 0;
    if (pLast == NULL) {
        pLast = AddItemOf(pDoc, pPara, ITEM_TEXT, iFormat);
        if (pLast == NULL)
            return 0;
        pLast->u.text.ich = (uint32_t)ichEnd;
    }
    CopyBytes(pDoc->pchText + ichEnd, pch, cch);
    pDoc->pchText[ichEnd + cch] = '\0';
    pDoc->cchText = ichEnd + cch + 1;
    pLast->u.text.cch = (uint32_t)(cchRun + cch);
    return 1;
}

/* A line feed ends a paragraph, as does a carriage return (once, with the
   line feed after it); NUL bytes cannot be in a text. */
int DocWriteTextIn(struct Document *pDoc, int iFormat, const char *pch, size_t cch)
{
    size_t iStart = 0;
    for (size_t i = 0; i < cch; i++) {
        if (pch[i] != '\n' && pch[i] != '\r')
            continue;
        if (!DocWriteRunIn(pDoc, iFormat, pch + iStart, i - iStart) || !DocEndParagraph(pDoc))
            return 0;
        if (pch[i] == '\r' && i + 1 < cch && pch[i + 1] == '\n')
            i++;
        iStart = i + 1;
    }
    return DocWriteRunIn(pDoc, iFormat, pch + iStart, cch - iStart);
}

int DocWriteText(struct Document *pDoc, const char *pch, size_t cch)
{
    int iFormat = FormatTableIntern(&pDoc->charFormats, &pDoc->cf);
    return iFormat >= 0 && DocWriteTextIn(pDoc, iFormat, pch, cch);
}
