/*
 * rtf_write.cpp - a document as RTF, the plain-text interchange format that
 * every word processor opens.  Each run is a group of its own with its whole
 * format, so no state leaks from one run into the next.
 */
#include <stdarg.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "document.h"

void BufferAppend(struct Buffer *pBuf, const char *pch, size_t cch)
{
    if (pBuf->bFailed)
        return;
    if (pBuf->cch + cch + 1 > pBuf->cchAlloc) {
        size_t cchNew = pBuf->cchAlloc < 4096 ? 4096 : pBuf->cchAlloc;
        while (pBuf->cch + cch + 1 > cchNew)
            cchNew *= 2;
        char *pchNew = (char *)realloc(pBuf->pch, cchNew);
        if (pchNew == NULL) {
            pBuf->bFailed = 1;
            return;
        }
        pBuf->pch = pchNew;
        pBuf->cchAlloc = cchNew;
    }
    memcpy(pBuf->pch + pBuf->cch, pch, cch);
    pBuf->cch += cch;
    pBuf->pch[pBuf->cch] = '\0';
}

void BufferPrintf(struct Buffer *pBuf, const char *szFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, szFormat);
    int cch = _vsnprintf(sz, sizeof sz, szFormat, args);
    va_end(args);
    if (cch < 0 || cch >= (int)sizeof sz)
        cch = (int)sizeof sz - 1;     /* only short control words go through here */
    BufferAppend(pBuf, sz, (size_t)cch);
}

void BufferFree(struct Buffer *pBuf)
{
    free(pBuf->pch);
    pBuf->pch = NULL;
    pBuf->cch = pBuf->cchAlloc = 0;
}

static void Append(struct Buffer *pBuf, const char *sz) { BufferAppend(pBuf, sz, strlen(sz)); }

/* Text bytes: the three RTF specials escaped, a tab as \tab, and every byte
   outside printable ASCII as \'hh, which the code page turns back into it. */
static void AppendText(struct Buffer *pBuf, const char *sz)
{
    static const char szHex[] = "0123456789abcdef";
    for (const unsigned char *pb = (const unsigned char *)sz; *pb != '\0'; pb++) {
        char ach[4];
        if (*pb == '\\' || *pb == '{' || *pb == '}') {
            ach[0] = '\\';
            ach[1] = (char)*pb;
            BufferAppend(pBuf, ach, 2);
        } else if (*pb == '\t') {
            Append(pBuf, "\\tab ");
        } else if (*pb >= 0x20 && *pb <= 0x7e) {
            BufferAppend(pBuf, (const char *)pb, 1);
        } else {
            ach[0] = '\\';
            ach[1] = '\'';
            ach[2] = szHex[*pb >> 4];
            ach[3] = szHex[*pb & 15];
            BufferAppend(pBuf, ach, 4);
        }
    }
}

/* A field argument in quotes: inside them a backslash and a quote are
   written with a backslash before them, which RTF doubles again. */
static void AppendFieldArgument(struct Buffer *pBuf, const char *sz)
{
    Append(pBuf, "\"");
    for (const char *pch = sz; *pch != '\0'; pch++) {
        char ach[2] = { *pch, '\0' };
        if (*pch == '\\' || *pch == '"')
            Append(pBuf, "\\\\");
        AppendText(pBuf, ach);
    }
    Append(pBuf, "\"");
}

/* ---- Colour table ---- */

#define MAX_COLOURS 256

struct ColourTable {
    COLORREF acr[MAX_COLOURS];  /* entry 0 is the automatic colour */
    int cColours;
};

static void AddColour(struct ColourTable *pTable, COLORREF cr)
{
    if (cr == DOC_AUTOMATIC_COLOUR)
        return;
    for (int i = 1; i < pTable->cColours; i++)
        if (pTable->acr[i] == cr)
            return;
    if (pTable->cColours < MAX_COLOURS)
        pTable->acr[pTable->cColours++] = cr;
}

static int ColourIndex(const struct ColourTable *pTable, COLORREF cr)
{
    for (int i = 1; i < pTable->cColours; i++)
        if (pTable->acr[i] == cr)
            return i;
    return 0;
}

static const COLORREF crLink = RGB(0, 0, 255);

static void CollectColours(const struct Document *pDoc, struct ColourTable *pTable)
{
    pTable->cColours = 1;
    AddColour(pTable, crLink);
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        const struct Paragraph *pPara = &pDoc->aParas[iPara];
        AddColour(pTable, pPara->cfMark.crColour);
        if (pPara->pf.bBox) {
            AddColour(pTable, pPara->pf.crShading);
            AddColour(pTable, pPara->pf.crBorder);
        }
        for (int i = 0; i < pPara->cItems; i++)
            AddColour(pTable, pPara->aItems[i].cf.crColour);
    }
}

/* ---- Pieces ---- */

static void AppendCharFormat(struct Buffer *pBuf, const struct ColourTable *pColours, const struct CharFormat *pcf)
{
    BufferPrintf(pBuf, "\\plain\\f%d\\fs%d\\cf%d", pcf->iFont, pcf->nHalfPoints, ColourIndex(pColours, pcf->crColour));
    static const struct { size_t ofs; const char *szWord; } flags[] = {
        { offsetof(struct CharFormat, bBold), "\\b" },
        { offsetof(struct CharFormat, bItalic), "\\i" },
        { offsetof(struct CharFormat, bStrike), "\\strike" },
        { offsetof(struct CharFormat, bShadow), "\\shad" },
        { offsetof(struct CharFormat, bOutline), "\\outl" },
        { offsetof(struct CharFormat, bSmallCaps), "\\scaps" },
        { offsetof(struct CharFormat, bCaps), "\\caps" },
        { offsetof(struct CharFormat, bHidden), "\\v" },
        { offsetof(struct CharFormat, bKerning), "\\kerning1" },
        { offsetof(struct CharFormat, bNoProof), "\\noproof" },
    };
    for (size_t i = 0; i < sizeof flags / sizeof flags[0]; i++)
        if (*(const int *)((const char *)pcf + flags[i].ofs))
            Append(pBuf, flags[i].szWord);
    if (pcf->nUnderline == 1)
        Append(pBuf, "\\ul");
    else if (pcf->nUnderline == 2)
        Append(pBuf, "\\uldb");
    if (pcf->nScript == 1)
        Append(pBuf, "\\super");
    else if (pcf->nScript == 2)
        Append(pBuf, "\\sub");
    Append(pBuf, " ");
}

static const char *const aszBorderWord[] = {
    NULL, "\\brdrs", "\\brdrth", "\\brdrdb", "\\brdrdot", "\\brdrdash", "\\brdrdashd",
    "\\brdrthtnsg", "\\brdrtnthsg", "\\brdrwavy", "\\brdremboss", "\\brdrengrave",
};

const char *RtfBorderWord(int nStyle)
{
    if (nStyle <= 0 || nStyle >= (int)(sizeof aszBorderWord / sizeof aszBorderWord[0]))
        return NULL;
    return aszBorderWord[nStyle];
}

static void AppendParaFormat(struct Buffer *pBuf, const struct ColourTable *pColours, const struct ParaFormat *ppf)
{
    static const char *const aszAlign[] = { "\\ql", "\\qc", "\\qr", "\\qj" };
    Append(pBuf, "\\pard\\plain");
    if (ppf->nAlign >= 0 && ppf->nAlign < (int)(sizeof aszAlign / sizeof aszAlign[0]))
        Append(pBuf, aszAlign[ppf->nAlign]);
    if (!ppf->bBox)
        return;
    int xRight = DOC_TEXT_WIDTH - ppf->xLeft - ppf->cxWidth;
    BufferPrintf(pBuf, "\\li%d\\ri%d", ppf->xLeft, xRight > 0 ? xRight : 0);
    const char *szWord = RtfBorderWord(ppf->nBorderStyle);
    if (szWord != NULL) {
        static const char *const aszSide[] = { "\\brdrt", "\\brdrb", "\\brdrl", "\\brdrr" };
        for (int i = 0; i < 4; i++) {
            BufferPrintf(pBuf, "%s%s\\brdrw30\\brsp%d\\brdrcf%d%s", aszSide[i], szWord,
                         i < 2 ? ppf->nPadY : ppf->nPadX, ColourIndex(pColours, ppf->crBorder),
                         ppf->bBoxShadow ? "\\brdrsh" : "");
        }
    }
    if (ppf->crShading != DOC_AUTOMATIC_COLOUR)
        BufferPrintf(pBuf, "\\cbpat%d", ColourIndex(pColours, ppf->crShading));
}

static void AppendShapeProperty(struct Buffer *pBuf, const char *szName, long nValue)
{
    BufferPrintf(pBuf, "{\\sp{\\sn %s}{\\sv %ld}}", szName, nValue);
}

static void AppendPicture(struct Buffer *pBuf, const struct Drawing *pDrawing)
{
    BufferPrintf(pBuf, "{\\pict%s\\picw%d\\pich%d\\picwgoal%d\\pichgoal%d\r\n",
                 pDrawing->bJpeg ? "\\jpegblip" : "\\pngblip", pDrawing->cxPixels, pDrawing->cyPixels,
                 pDrawing->cx, pDrawing->cy);
    static const char szHex[] = "0123456789abcdef";
    char achLine[130];
    for (DWORD i = 0; i < pDrawing->cbPicture; i += 64) {
        size_t cch = 0;
        for (DWORD j = i; j < i + 64 && j < pDrawing->cbPicture; j++) {
            achLine[cch++] = szHex[pDrawing->pbPicture[j] >> 4];
            achLine[cch++] = szHex[pDrawing->pbPicture[j] & 15];
        }
        achLine[cch++] = '\r';
        achLine[cch++] = '\n';
        BufferAppend(pBuf, achLine, cch);
    }
    Append(pBuf, "}");
}

/* Position relative to the margin and to the anchor paragraph; the wrap as
   \shpwr (1 top and bottom, 2 square, 3 none, 4 tight) with its side and
   whether it stands behind the text. */
static void AppendDrawing(struct Buffer *pBuf, const struct Drawing *pDrawing, int nId)
{
    static const struct { int nWr, nWrk, bBehind; } aWrap[WRAP_COUNT] = {
        { 2, 2, 0 },    /* beside: text on its right only */
        { 2, 0, 0 },    /* square, both sides */
        { 4, 0, 0 },    /* tight */
        { 3, 0, 0 },    /* in front of the text */
        { 1, 0, 0 },    /* top and bottom */
        { 3, 0, 1 },    /* behind the text */
    };
    const int iWrap = pDrawing->wrap >= 0 && pDrawing->wrap < WRAP_COUNT ? pDrawing->wrap : WRAP_SQUARE;
    BufferPrintf(pBuf, "{\\shp{\\*\\shpinst\\shpleft%d\\shptop%d\\shpright%d\\shpbottom%d"
                 "\\shpfhdr0\\shpbxcolumn\\shpbxignore\\shpbypara\\shpbyignore"
                 "\\shpwr%d\\shpwrk%d\\shpfblwtxt%d\\shpz%d\\shplid%d",
                 pDrawing->xLeft, pDrawing->yTop, pDrawing->xLeft + pDrawing->cx, pDrawing->yTop + pDrawing->cy,
                 aWrap[iWrap].nWr, aWrap[iWrap].nWrk, aWrap[iWrap].bBehind, nId, 1024 + nId);
    AppendShapeProperty(pBuf, "shapeType", pDrawing->nShapeType);
    AppendShapeProperty(pBuf, "fBehindDocument", aWrap[iWrap].bBehind);
    AppendShapeProperty(pBuf, "fFilled", pDrawing->bFilled);
    if (pDrawing->bFilled)
        AppendShapeProperty(pBuf, "fillColor", (long)pDrawing->crFill);
    AppendShapeProperty(pBuf, "fLine", pDrawing->bLine);
    if (pDrawing->bLine) {
        AppendShapeProperty(pBuf, "lineColor", (long)pDrawing->crLine);
        AppendShapeProperty(pBuf, "lineWidth", (long)pDrawing->nLineWidth * 635);  /* EMU */
    }
    AppendShapeProperty(pBuf, "fShadow", pDrawing->bShadow);
    if (pDrawing->pbPicture != NULL) {
        Append(pBuf, "{\\sp{\\sn pib}{\\sv ");
        AppendPicture(pBuf, pDrawing);
        Append(pBuf, "}}");
    }
    Append(pBuf, "}");
    /* What a reader that draws no shapes shows instead: the picture itself
       (a shape it leaves out). */
    if (pDrawing->pbPicture != NULL) {
        Append(pBuf, "{\\shprslt ");
        AppendPicture(pBuf, pDrawing);
        Append(pBuf, "}");
    }
    Append(pBuf, "}");
}

/* A symbol: a byte of its font's character set (with the Unicode character
   beside it, which readers prefer, unless it is a symbol font's), or a
   Unicode character with a question mark for readers that know none. */
static void AppendSymbol(struct Buffer *pBuf, const struct Document *pDoc, const struct DocItem *pItem)
{
    if (pItem->bUnicode) {
        BufferPrintf(pBuf, "\\u%d?", pItem->nChar > 0x7fff ? pItem->nChar - 0x10000 : pItem->nChar);
        return;
    }
    char ach[2] = { (char)pItem->nChar, '\0' };
    WCHAR wch;
    if (pItem->cf.iFont >= 0 && pItem->cf.iFont < pDoc->cFonts && pDoc->aFonts[pItem->cf.iFont].nCharSet != SYMBOL_CHARSET
        && MultiByteToWideChar(1252, MB_ERR_INVALID_CHARS, ach, 1, &wch, 1) == 1 && wch > 0x7f)
        BufferPrintf(pBuf, "\\u%d", wch > 0x7fff ? (int)wch - 0x10000 : (int)wch);
    AppendText(pBuf, ach);
}

static void AppendItem(struct Buffer *pBuf, const struct Document *pDoc, const struct ColourTable *pColours,
                       const struct DocItem *pItem, int *pnDrawing)
{
    switch (pItem->kind) {
    case ITEM_TEXT:
        Append(pBuf, "{");
        AppendCharFormat(pBuf, pColours, &pItem->cf);
        AppendText(pBuf, pItem->szText);
        Append(pBuf, "}");
        break;
    case ITEM_SYMBOL:
        Append(pBuf, "{");
        AppendCharFormat(pBuf, pColours, &pItem->cf);
        AppendSymbol(pBuf, pDoc, pItem);
        Append(pBuf, "}");
        break;
    case ITEM_DATE:
        Append(pBuf, "{\\field");
        AppendCharFormat(pBuf, pColours, &pItem->cf);     /* for readers that look only here */
        Append(pBuf, "{\\*\\fldinst {DATE \\\\@ ");
        AppendFieldArgument(pBuf, pItem->szInstr);
        Append(pBuf, "}}{\\fldrslt {");
        AppendCharFormat(pBuf, pColours, &pItem->cf);
        AppendText(pBuf, pItem->szText);
        Append(pBuf, "}}}");
        break;
    case ITEM_HYPERLINK: {
        struct CharFormat cf = pItem->cf;
        cf.crColour = crLink;
        cf.nUnderline = 1;
        Append(pBuf, "{\\field");
        AppendCharFormat(pBuf, pColours, &cf);
        Append(pBuf, "{\\*\\fldinst {HYPERLINK ");
        AppendFieldArgument(pBuf, pItem->szInstr);
        if (pItem->szTip != NULL && pItem->szTip[0] != '\0') {
            Append(pBuf, " \\\\o ");
            AppendFieldArgument(pBuf, pItem->szTip);
        }
        Append(pBuf, "}}{\\fldrslt {");
        AppendCharFormat(pBuf, pColours, &cf);
        AppendText(pBuf, pItem->szText);
        Append(pBuf, "}}}");
        break;
    }
    case ITEM_DRAWING:
        AppendDrawing(pBuf, pItem->pDrawing, ++*pnDrawing);
        break;
    }
}

void RtfWrite(const struct Document *pDoc, struct Buffer *pOut)
{
    struct ColourTable colours;
    CollectColours(pDoc, &colours);

    Append(pOut, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    for (int i = 0; i < pDoc->cFonts; i++) {
        BufferPrintf(pOut, "{\\f%d\\fnil\\fcharset%d ", i, pDoc->aFonts[i].nCharSet);
        AppendText(pOut, pDoc->aFonts[i].szName);
        Append(pOut, ";}");
    }
    Append(pOut, "}\r\n{\\colortbl;");
    for (int i = 1; i < colours.cColours; i++)
        BufferPrintf(pOut, "\\red%d\\green%d\\blue%d;", GetRValue(colours.acr[i]), GetGValue(colours.acr[i]),
                     GetBValue(colours.acr[i]));
    /* Without a generator of its own, a reader may take the text for another
       word processor's and lay it out with that one's quirks. */
    Append(pOut, "}\r\n{\\*\\generator tolvane stand-in;}{\\info{\\title ");
    AppendText(pOut, pDoc->szTitle);
    SYSTEMTIME st;
    GetLocalTime(&st);
    BufferPrintf(pOut, "}{\\revtim\\yr%d\\mo%d\\dy%d\\hr%d\\min%d}}\r\n", st.wYear, st.wMonth, st.wDay, st.wHour,
                 st.wMinute);
    BufferPrintf(pOut, "\\paperw%d\\paperh%d\\margl%d\\margr%d\\margt%d\\margb%d\\viewkind%d",
                 DOC_PAGE_WIDTH, DOC_PAGE_HEIGHT, DOC_MARGIN, DOC_MARGIN, DOC_MARGIN, DOC_MARGIN, pDoc->nViewKind);
    if (pDoc->bWidowControl)
        Append(pOut, "\\widowctrl");
    if (pDoc->bHyphenate)
        Append(pOut, "\\hyphauto1");
    Append(pOut, "\r\n");

    int nDrawing = 0;
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        const struct Paragraph *pPara = &pDoc->aParas[iPara];
        AppendParaFormat(pOut, &colours, &pPara->pf);
        for (int i = 0; i < pPara->cItems; i++)
            AppendItem(pOut, pDoc, &colours, &pPara->aItems[i], &nDrawing);
        /* The mark's format comes last, so that it reaches no run. */
        AppendCharFormat(pOut, &colours, &pPara->cfMark);
        Append(pOut, "\\par\r\n");
    }
    Append(pOut, "}\r\n");
}
