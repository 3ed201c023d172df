/*
 * rtf_write.cpp - a document as RTF, the plain-text interchange format that
 * every word processor opens.  Each run is a group of its own that starts
 * with \plain and its whole format, so no state leaks from one run into the
 * next, and the paragraph mark's format comes after the runs.  Every
 * character beyond ASCII is a \u with a fallback in the run's code page for
 * readers that know none; control characters are never bare bytes.  The
 * words come from the table the reader reads (rtf_words.cpp).
 */
#include "rtf_write.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "seam.h"
#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_words.h"
#include "rtf_kept.h"
#include "rtf_fallback.h"

static void Append(struct Buffer *pBuf, const char *sz) { BufferAppend(pBuf, sz, strlen(sz)); }

static const char szHex[] = "0123456789abcdef";

static void AppendHexByte(struct Buffer *pBuf, unsigned char b)
{
    char ach[4] = { '\\', '\'', szHex[b >> 4], szHex[b & 15] };
    BufferAppend(pBuf, ach, 4);
}

/* A character beyond ASCII: \uN (negative above 32767; a pair of them
   beyond the first plane) and its fallback, the character in the code page
   or a "?". */
static void AppendUnicode(struct Buffer *pBuf, uint32_t nChar, unsigned nCodePage)
{
    if (nChar >= 0x10000) {
        int nHigh = 0xd800 + (int)((nChar - 0x10000) >> 10), nLow = 0xdc00 + (int)((nChar - 0x10000) & 0x3ff);
        BufferPrintf(pBuf, "\\u%d?\\u%d?", nHigh - 0x10000, nLow - 0x10000);
        return;
    }
    char ab[2];
    size_t cb = DocEncodeChar(nCodePage, nChar, ab);
    if (cb == 2)
        Append(pBuf, "{\\uc2");     /* two bytes stand for it */
    BufferPrintf(pBuf, "\\u%d", nChar > 0x7fff ? (int)nChar - 0x10000 : (int)nChar);
    if (cb == 0)
        Append(pBuf, "?");
    for (size_t i = 0; i < cb; i++)
        AppendHexByte(pBuf, (unsigned char)ab[i]);
    if (cb == 2)
        Append(pBuf, "}");
}

/* UTF-8 text: the three RTF specials escaped, tabs and breaks as their
   words, other control characters as \'hh, the rest beyond ASCII as
   AppendUnicode writes it. */
static void AppendTextPart(struct Buffer *pBuf, const char *pch, const char *pchEnd, unsigned nCodePage)
{
    while (pch < pchEnd) {
        const char *pchRun = pch;
        while (pch < pchEnd && (unsigned char)*pch >= 0x20 && (unsigned char)*pch < 0x7f && *pch != '\\'
               && *pch != '{' && *pch != '}')
            pch++;
        BufferAppend(pBuf, pchRun, (size_t)(pch - pchRun));
        if (pch == pchEnd)
            break;
        uint32_t nChar = Utf8Next(&pch, pchEnd);
        const struct RtfWord *pWord = nChar < 0x20 ? RtfWordFor(RW_CHARACTER, RF_NONE, (int)nChar) : NULL;
        if (nChar == '\\' || nChar == '{' || nChar == '}') {
            char ach[2] = { '\\', (char)nChar };
            BufferAppend(pBuf, ach, 2);
        } else if (pWord != NULL) {
            BufferPrintf(pBuf, "\\%s ", pWord->szWord);
        } else if (nChar < 0x80) {
            AppendHexByte(pBuf, (unsigned char)nChar);
        } else {
            AppendUnicode(pBuf, nChar, nCodePage);
        }
    }
}

static void AppendText(struct Buffer *pBuf, const char *sz, unsigned nCodePage)
{
    AppendTextPart(pBuf, sz, sz + strlen(sz), nCodePage);
}

/* A font's name and the title are bytes: what could end them (";") or is
   no plain ASCII is written as \'hh. */
static void AppendBytes(struct Buffer *pBuf, const char *sz)
{
    for (const unsigned char *pb = (const unsigned char *)sz; *pb != '\0'; pb++) {
        if (*pb >= 0x20 && *pb < 0x7f && *pb != ';' && *pb != '\\' && *pb != '{' && *pb != '}')
            BufferAppend(pBuf, (const char *)pb, 1);
        else
            AppendHexByte(pBuf, *pb);
    }
}

/* A field argument in quotes: inside them a backslash and a quote are
   written with a backslash before them, which RTF doubles again. */
static void AppendFieldArgument(struct Buffer *pBuf, const char *sz)
{
    Append(pBuf, "\"");
    const char *pchEnd = sz + strlen(sz);
    for (const char *pch = sz; pch < pchEnd;) {
        size_t cch = strcspn(pch, "\\\"");
        AppendTextPart(pBuf, pch, pch + cch, 1252);
        pch += cch;
        if (pch < pchEnd) {
            Append(pBuf, *pch == '"' ? "\\\\\"" : "\\\\\\\\");
            pch++;
        }
    }
    Append(pBuf, "\"");
}

/* ---- Colour table ---- */

#define MAX_COLOURS 256

struct ColourTable {
    DocColour acr[MAX_COLOURS];     /* entry 0 is the automatic colour */
    int cColours;
};

static void AddColour(struct ColourTable *pTable, DocColour cr)
{
    if (cr == DOC_AUTOMATIC_COLOUR)
        return;
    for (int i = 1; i < pTable->cColours; i++)
        if (pTable->acr[i] == cr)
            return;
    if (pTable->cColours < MAX_COLOURS)
        pTable->acr[pTable->cColours++] = cr;
}

static int ColourIndex(const struct ColourTable *pTable, DocColour cr)
{
    for (int i = 1; i < pTable->cColours; i++)
        if (pTable->acr[i] == cr)
            return i;
    return 0;
}

static const DocColour crLink = DOC_RGB(0, 0, 255);

/* The colours a format is written with, and only those: a table entry no
   text uses would not come back. */
static void AddFormatColours(struct ColourTable *pTable, const struct CharFormat *pcf, int bLink)
{
    if (!bLink)
        AddColour(pTable, pcf->crColour);   /* a link is in the links' colour */
    if (bLink || pcf->nUnderline != UL_NONE)
        AddColour(pTable, pcf->crUnderline);
}

static void CollectColours(const struct Document *pDoc, struct ColourTable *pTable)
{
    pTable->cColours = 1;
    AddColour(pTable, crLink);
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        const struct Paragraph *pPara = &pDoc->aParas[iPara];
        const struct ParaFormat *ppf = DocParaFormat(pDoc, pPara);
        AddFormatColours(pTable, DocMarkFormat(pDoc, pPara), 0);
        if (ppf->bBox) {
            AddColour(pTable, ppf->crShading);
            AddColour(pTable, ppf->crBorder);
        }
        const struct DocItem *aItems = DocParaItems(pDoc, pPara);
        for (int i = 0; i < pPara->cItems; i++) {
            const struct DocItem *pItem = &aItems[i];
            DocColour cr;
            if (pItem->kind == ITEM_KEPT) {     /* the colours it names, and no format of its own */
                for (const char *pch = DocItemText(pDoc, pItem, NULL); (pch = RtfKeptNextColour(pch, &cr)) != NULL;
                     pch++)
                    AddColour(pTable, cr);
            } else if (pItem->kind != ITEM_DRAWING) {   /* written without a character format */
                AddFormatColours(pTable, DocItemFormat(pDoc, pItem), pItem->kind == ITEM_HYPERLINK);
            }
        }
    }
}

/* ---- Pieces ---- */

/* \plain and the whole format, in the table's words. */
static void AppendCharFormat(struct Buffer *pBuf, const struct ColourTable *pColours, const struct CharFormat *pcf)
{
    BufferPrintf(pBuf, "\\plain\\f%d\\fs%d\\cf%d", pcf->iFont, pcf->nHalfPoints, ColourIndex(pColours, pcf->crColour));
    struct CharFormat cf = *pcf;
    for (int nField = RF_BOLD; nField <= RF_SCRIPT; nField++) {
        int nValue = *RtfFormatField(&cf, nField);
        if (nValue == 0)
            continue;
        const struct RtfWord *pWord = RtfWordFor(nField <= RF_NO_PROOF ? RW_FLAG : RW_VALUE, nField, nValue);
        if (pWord == NULL)
            continue;
        if (pWord->kind == RW_FLAG && pWord->nValue != 0)
            BufferPrintf(pBuf, "\\%s%d", pWord->szWord, pWord->nValue);
        else
            BufferPrintf(pBuf, "\\%s", pWord->szWord);
    }
    if (pcf->nUnderline != UL_NONE && pcf->crUnderline != DOC_AUTOMATIC_COLOUR)
        BufferPrintf(pBuf, "\\ulc%d", ColourIndex(pColours, pcf->crUnderline));
    Append(pBuf, " ");
}

const char *RtfBorderWord(int nStyle)
{
    const struct RtfWord *pWord = RtfWordFor(RW_BORDER, RF_NONE, nStyle);
    return pWord != NULL ? pWord->szWord : NULL;
}

static void AppendParaFormat(struct Buffer *pBuf, const struct ColourTable *pColours, const struct ParaFormat *ppf)
{
    Append(pBuf, "\\pard\\plain");
    const struct RtfWord *pAlign = RtfWordFor(RW_ALIGN, RF_NONE, ppf->nAlign);
    if (pAlign != NULL)
        BufferPrintf(pBuf, "\\%s", pAlign->szWord);
    struct ParaFormat pf = *ppf;
    for (int nField = RP_PAGE_BREAK_BEFORE; nField < RP_COUNT; nField++) {
        int nValue = *RtfParagraphField(&pf, nField);
        const struct RtfWord *pWord = nValue != 0 ? RtfWordFor(RW_PARAGRAPH, nField, nValue) : NULL;
        if (pWord != NULL)
            BufferPrintf(pBuf, "\\%s", pWord->szWord);
    }
    if (!ppf->bBox)
        return;
    int xRight = DOC_TEXT_WIDTH - ppf->xLeft - ppf->cxWidth;
    BufferPrintf(pBuf, "\\li%d\\ri%d", ppf->xLeft, xRight > 0 ? xRight : 0);
    const char *szWord = RtfBorderWord(ppf->nBorderStyle);
    if (szWord != NULL) {
        static const char *const aszSide[] = { "\\brdrt", "\\brdrb", "\\brdrl", "\\brdrr" };
        for (int i = 0; i < 4; i++) {
            BufferPrintf(pBuf, "%s\\%s\\brdrw30\\brsp%d\\brdrcf%d%s", aszSide[i], szWord,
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
    char achLine[130];
    for (size_t i = 0; i < pDrawing->cbPicture; i += 64) {
        size_t cch = 0;
        for (size_t j = i; j < i + 64 && j < pDrawing->cbPicture; j++) {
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
    /* What a reader that draws no shapes shows instead: the picture itself,
       or what stands for the shape. */
    Append(pBuf, "{\\shprslt ");
    if (pDrawing->pbPicture != NULL)
        AppendPicture(pBuf, pDrawing);
    else
        RtfAppendShapeFallback(pBuf, pDrawing, nId);
    Append(pBuf, "}}");
}

/* A group kept as it came, each colour mark the number of its colour here. */
static void AppendKept(struct Buffer *pBuf, const struct ColourTable *pColours, const char *sz)
{
    DocColour cr;
    for (const char *pchMark; (pchMark = RtfKeptNextColour(sz, &cr)) != NULL; sz = pchMark + RTF_KEPT_COLOUR_SIZE) {
        BufferAppend(pBuf, sz, (size_t)(pchMark - sz));
        BufferPrintf(pBuf, "%d", ColourIndex(pColours, cr));
    }
    Append(pBuf, sz);
}

static unsigned FontCodePage(const struct Document *pDoc, int iFont)
{
    return iFont >= 0 && iFont < pDoc->cFonts ? DocCharSetCodePage(pDoc->aFonts[iFont].nCharSet) : 1252;
}

/* A symbol: a byte of its font's character set (with the Unicode character
   before it, which readers prefer, unless it is a symbol font's), or a
   Unicode character. */
static void AppendSymbol(struct Buffer *pBuf, const struct Document *pDoc, const struct DocItem *pItem)
{
    unsigned nCodePage = FontCodePage(pDoc, DocItemFormat(pDoc, pItem)->iFont);
    const struct DocItemMore *pMore = DocItemMoreOf(pItem);
    if (pMore->bUnicode) {
        struct Buffer text;
        memset(&text, 0, sizeof text);
        BufferAppendUtf8(&text, (uint32_t)pMore->nChar);
        if (text.pch != NULL)
            AppendText(pBuf, text.pch, nCodePage);
        pBuf->bFailed |= text.bFailed;
        BufferFree(&text);
        return;
    }
    int nChar = pMore->nChar;
    char ach[2] = { (char)nChar, '\0' };
    uint16_t wch;
    if (nCodePage != 0 && nChar >= 0x80 && SeamDecode(nCodePage, ach, 1, &wch, 1) == 1)
        BufferPrintf(pBuf, "\\u%d", wch > 0x7fff ? (int)wch - 0x10000 : (int)wch);
    if (nChar == '\\' || nChar == '{' || nChar == '}')
        AppendText(pBuf, ach, nCodePage);
    else if (nChar >= 0x20 && nChar < 0x7f)
        BufferAppend(pBuf, ach, 1);
    else
        AppendHexByte(pBuf, (unsigned char)nChar);
}

/* A field: in a group of its format too, for readers that take the field's
   look from around it. */
static void AppendField(struct Buffer *pBuf, const struct Document *pDoc, const struct ColourTable *pColours,
                        const struct CharFormat *pcf, const char *szKind, const struct DocItem *pItem)
{
    Append(pBuf, "{");
    AppendCharFormat(pBuf, pColours, pcf);
    BufferPrintf(pBuf, "{\\field{\\*\\fldinst {%s ", szKind);
    const struct DocItemMore *pMore = DocItemMoreOf(pItem);
    AppendFieldArgument(pBuf, pMore->szInstr);
    if (pItem->kind == ITEM_HYPERLINK && pMore->szTip != NULL && pMore->szTip[0] != '\0') {
        Append(pBuf, " \\\\o ");
        AppendFieldArgument(pBuf, pMore->szTip);
    }
    Append(pBuf, "}}{\\fldrslt {");
    AppendCharFormat(pBuf, pColours, pcf);
    AppendText(pBuf, pMore->szText, FontCodePage(pDoc, pcf->iFont));
    Append(pBuf, "}}}}");
}

static void AppendItem(struct Buffer *pBuf, const struct Document *pDoc, const struct ColourTable *pColours,
                       const struct DocItem *pItem, int *pnDrawing)
{
    const struct CharFormat *pcf = DocItemFormat(pDoc, pItem);
    switch (pItem->kind) {
    case ITEM_TEXT:
        Append(pBuf, "{");
        AppendCharFormat(pBuf, pColours, pcf);
        AppendText(pBuf, DocItemText(pDoc, pItem, NULL), FontCodePage(pDoc, pcf->iFont));
        Append(pBuf, "}");
        break;
    case ITEM_SYMBOL:
        Append(pBuf, "{");
        AppendCharFormat(pBuf, pColours, pcf);
        AppendSymbol(pBuf, pDoc, pItem);
        Append(pBuf, "}");
        break;
    case ITEM_DATE:
        AppendField(pBuf, pDoc, pColours, pcf, "DATE \\\\@", pItem);
        break;
    case ITEM_HYPERLINK: {
        struct CharFormat cf = *pcf;
        cf.crColour = crLink;
        cf.nUnderline = UL_SINGLE;
        AppendField(pBuf, pDoc, pColours, &cf, "HYPERLINK", pItem);
        break;
    }
    case ITEM_DRAWING:
        if (DocItemMoreOf(pItem)->pDrawing->bInline)
            AppendPicture(pBuf, DocItemMoreOf(pItem)->pDrawing);   /* which every reader draws */
        else
            AppendDrawing(pBuf, DocItemMoreOf(pItem)->pDrawing, ++*pnDrawing);
        break;
    case ITEM_KEPT:
        AppendKept(pBuf, pColours, DocItemText(pDoc, pItem, NULL));
        break;
    }
}

void RtfWrite(const struct Document *pDoc, struct Buffer *pOut)
{
    struct ColourTable colours;
    CollectColours(pDoc, &colours);

    Append(pOut, "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl");
    for (int i = 0; i < pDoc->cFonts; i++) {
        /* Set 1 is "the default": no reader knows its code page. */
        int nCharSet = pDoc->aFonts[i].nCharSet == DOC_DEFAULT_CHARSET ? DOC_ANSI_CHARSET : pDoc->aFonts[i].nCharSet;
        BufferPrintf(pOut, "{\\f%d\\fnil\\fcharset%d ", i, nCharSet);
        AppendBytes(pOut, pDoc->aFonts[i].szName);
        Append(pOut, ";}");
    }
    Append(pOut, "}\r\n{\\colortbl;");
    for (int i = 1; i < colours.cColours; i++)
        BufferPrintf(pOut, "\\red%d\\green%d\\blue%d;", DOC_RED(colours.acr[i]), DOC_GREEN(colours.acr[i]),
                     DOC_BLUE(colours.acr[i]));
    /* Without a generator of its own, a reader may take the text for another
       word processor's and lay it out with that one's quirks. */
    Append(pOut, "}\r\n{\\*\\generator tolvane stand-in;}{\\info{\\title ");
    AppendBytes(pOut, pDoc->szTitle);
    struct SeamTime now;
    SeamNow(&now);
    BufferPrintf(pOut, "}{\\revtim\\yr%d\\mo%d\\dy%d\\hr%d\\min%d}}\r\n", now.nYear, now.nMonth, now.nDay, now.nHour,
                 now.nMinute);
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
        AppendParaFormat(pOut, &colours, DocParaFormat(pDoc, pPara));
        for (int i = 0; i < pPara->cItems; i++)
            AppendItem(pOut, pDoc, &colours, &DocParaItems(pDoc, pPara)[i], &nDrawing);
        /* The mark's format comes last, so that it reaches no run. */
        AppendCharFormat(pOut, &colours, DocMarkFormat(pDoc, pPara));
        Append(pOut, "\\par\r\n");
    }
    Append(pOut, "}\r\n");
}
