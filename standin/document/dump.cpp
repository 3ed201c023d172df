/*
 * dump.cpp - a document in words and as JSON, and the first place two
 * documents differ.  The words for numbers come from the tables that give
 * them their meaning (rtf_words.cpp's attributes, the standard colours, the
 * shapes' names); the few mappings only a reader needs are here.  In
 * words, sizes and positions are in points, as the calls take them; in
 * JSON, whole numbers of the model's own units (twips, half points).
 */
#include "dump.h"

#include <stdio.h>
#include <string.h>

#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_words.h"
#include "rtf_fallback.h"
#include "standard_colours.h"

/* ---- The model, read only here: what changes with its insides ---- */

static const struct CharFormat *ItemFormat(const struct Document *pDoc, const struct DocItem *pItem)
{
    // An item does not carry its format itself; it is looked up through the document it belongs
    // to. When two documents are compared, each item therefore has to be passed with its own
    // document.
    return DocItemFormat(pDoc, pItem);
}

/* TEXT and KEPT: the run or the group; DATE and HYPERLINK: the text shown. */
static const char *ItemText(const struct Document *pDoc, const struct DocItem *pItem, size_t *pcch)
{
    // A missing text becomes an empty one with a count of 0, so callers can quote, compare or
    // measure the result without testing for null. They go by the count in *pcch and not by a
    // terminator.
    const char *pch = DocItemText(pDoc, pItem, pcch);
    if (pch == NULL) {
        *pcch = 0;
        return "";
    }
    return pch;
}

/* The fields of an item that is not a run; none (zeros) for a run. */
static const struct DocItemMore *ItemMore(const struct DocItem *pItem)
{
    // One shared block of zeros stands in for the missing part. Callers can then read szTip,
    // pDrawing or bUnicode of any item at once and need only test the single field for null or 0.
    static const struct DocItemMore none = {};
    const struct DocItemMore *pMore = DocItemMoreOf(pItem);
    return pMore != NULL ? pMore : &none;
}

/* DATE: the format picture; HYPERLINK: the address. */
static const char *ItemInstruction(const struct DocItem *pItem)
{
    // An item without an instruction gives "", which the dumps show as an empty pair of quotes.
    const char *sz = ItemMore(pItem)->szInstr;
    return sz != NULL ? sz : "";
}

static const struct DocItem *ParaItem(const struct Document *pDoc, const struct Paragraph *pPara, int i)
{
    // There is no range check here: i must be at least 0 and below pPara->cItems. The callers
    // either loop up to cItems or test against it first.
    return &DocParaItems(pDoc, pPara)[i];
}

/* A font's name is the bytes it was given: those of its character set's
   code page, unless they are UTF-8 (ASCII, mostly). */
static const char *FontName(const struct Document *pDoc, int iFont, unsigned *pnCodePage)
{
    *pnCodePage = 0;
    if (iFont < 0 || iFont >= pDoc->cFonts || pDoc->aFonts[iFont].szName == NULL)
        return "(no font)";
    *pnCodePage = DocCharSetCodePage(pDoc->aFonts[iFont].nCharSet);
    return pDoc->aFonts[iFont].szName;
}

/* ---- Words for the model's numbers ---- */

static const char *Word(const char *const *asz, int c, int n)
{
    // A number outside the table gives "unknown" instead of a read past its end, so a model
    // holding an odd value can still be dumped.
    return n >= 0 && n < c ? asz[n] : "unknown";
}
// The count comes from sizeof, so asz must be a real array in scope and not a pointer. With
// aszAlign the count is 4: 3 gives "justified", while 4 and -1 give "unknown".
#define WORD(asz, n) Word(asz, (int)(sizeof asz / sizeof asz[0]), n)

// In this and the following tables a word's position is the number that the model stores, so the
// order must not change. The words also serve as values in the JSON, where a rewording changes the
// output.
static const char *const aszAlign[] = { "left", "centre", "right", "justified" };
// UL_COUNT sets the size: too many words will not compile, but a new underline kind without a word
// would leave a null entry that Word passes on. Add the word together with the kind.
static const char *const aszUnderline[UL_COUNT] = {
    "none", "single", "double", "dotted", "dash", "dash dot", "dash dot dot", "thick", "wave", "words",
};
// Indexed by a drawing's wrap, and sized by WRAP_COUNT under the same rule as the underlines.
static const char *const aszWrap[WRAP_COUNT] = { "beside", "square", "tight", "in front", "top and bottom", "behind" };
/* WTEXT_WriteBorderedText's border styles. */
static const char *const aszBorder[] = {
    "none", "single", "thick", "double", "dotted", "dashed", "dash and dot", "thick and thin", "thin and thick",
    "wavy", "embossed", "engraved",
};
/* RTF's \viewkind. */
static const char *const aszView[] = { "no view", "page layout", "outline", "master", "normal", "web layout" };
/* ParaFormat's nWidowControl. */
static const char *const aszWidow[] = { "as the document", "on", "off" };

static void Append(struct Buffer *pOut, const char *sz)
{
    BufferAppend(pOut, sz, strlen(sz));
}

/* Twips as points: "7.5", "-3", "0.05". */
static void AppendPoints(struct Buffer *pOut, int nTwips)
{
    // The sign is taken off in long long, because negating the lowest int would overflow an int.
    long long n = nTwips < 0 ? -(long long)nTwips : nTwips;
    // The sign is written apart from the number, since the whole part alone would lose it: -1 twip
    // is 0 whole points and must come out as "-0.05".
    BufferPrintf(pOut, "%s%lld", nTwips < 0 ? "-" : "", n / DOC_TWIPS_PER_POINT);
    // The rest in hundredths of a point. A twip is a twentieth of a point, so this is a multiple
    // of 5 and the division loses nothing: 150 twips leave 10, which makes 50.
    int nRest = (int)(n % DOC_TWIPS_PER_POINT) * 100 / DOC_TWIPS_PER_POINT;
    // A last zero is dropped: 50 is written ".5" and 75 ".75". A 5 keeps its leading zero as
    // ".05", and whole points get no decimals at all.
    if (nRest != 0)
        BufferPrintf(pOut, nRest % 10 == 0 ? ".%d" : ".%02d", nRest % 10 == 0 ? nRest / 10 : nRest);
}

/* "0x0000ff (red)", "0x123456", or "automatic". */
static void AppendColour(struct Buffer *pOut, DocColour cr, int bJson)
{
    // Automatic is tested first because it is a marker and not a colour to print in hex or to look
    // up by name.
    if (cr == DOC_AUTOMATIC_COLOUR) {
        Append(pOut, bJson ? "\"automatic\"" : "automatic");
        return;
    }
    // The name is null for a colour that has none. JSON leaves it out of this value;
    // AppendJsonFormat writes it as a member of its own.
    const char *szName = DocColourName(cr);
    if (bJson)
        BufferPrintf(pOut, "\"0x%06x\"", (unsigned)cr);
    else if (szName != NULL)
        BufferPrintf(pOut, "0x%06x (%s)", (unsigned)cr, szName);
    else
        BufferPrintf(pOut, "0x%06x", (unsigned)cr);
}

/* A text in quotes, UTF-8 (a broken sequence as U+FFFD), its controls
   escaped: \t a tab, \v a line break, \f a page break, \n, \r, \xHH (JSON:
   \uXXXX); at most cMaxChars characters (0: all), then "...". */
static void AppendQuoted(struct Buffer *pOut, const char *pch, size_t cch, int bJson, size_t cMaxChars)
{
    const char *pchEnd = pch + cch;
    size_t cChars = 0;
    BufferAppend(pOut, "\"", 1);
    // The limit counts characters, not bytes, and an escaped or multibyte character counts as one.
    // Each turn copies a run of plain characters and then deals with the one that ended it.
    while (pch < pchEnd && (cMaxChars == 0 || cChars < cMaxChars)) {
        const char *pchSpan = pch;
        // Printable ASCII other than the quote and the backslash needs no change, so a whole run
        // is found first and appended in one call.
        while (pch < pchEnd && (unsigned char)*pch >= 0x20 && (unsigned char)*pch < 0x7f && *pch != '"'
               && *pch != '\\' && (cMaxChars == 0 || cChars < cMaxChars)) {
            pch++;
            cChars++;
        }
        BufferAppend(pOut, pchSpan, (size_t)(pch - pchSpan));
        // The run ended with the text or at the limit, so there is no special character at pch to
        // handle.
        if (pch == pchEnd || (cMaxChars != 0 && cChars == cMaxChars))
            break;
        cChars++;
        unsigned char b = (unsigned char)*pch;
        // Utf8Next moves pch past the sequence itself, hence the continue before the pch++ below,
        // which would otherwise skip a further byte.
        if (b >= 0x80) {
            BufferAppendUtf8(pOut, Utf8Next(&pch, pchEnd));
            continue;
        }
        pch++;
        const char *szEscape = b == '"' ? "\\\"" : b == '\\' ? "\\\\" : b == '\t' ? "\\t" : b == '\n' ? "\\n"
                               : b == '\r' ? "\\r" : b == DOC_PAGE_BREAK ? "\\f"
                               : b == DOC_LINE_BREAK && !bJson ? "\\v" : NULL;
        if (szEscape != NULL)
            Append(pOut, szEscape);
        else
            BufferPrintf(pOut, bJson ? "\\u%04x" : "\\x%02x", b);
    }
    BufferAppend(pOut, "\"", 1);
    // The dots follow the closing quote, so they cannot be taken for part of the text: "hello" cut
    // at 3 characters gives "hel"... with the dots outside.
    if (pch < pchEnd)
        Append(pOut, "...");
}

static void AppendQuotedString(struct Buffer *pOut, const char *sz, int bJson)
{
    // For terminated strings; the 0 means no limit, so the text is never cut.
    AppendQuoted(pOut, sz, strlen(sz), bJson, 0);
}

static int IsUtf8(const char *pch, const char *pchEnd)
{
    while (pch < pchEnd) {
        const char *pchChar = pch;
        // Utf8Next gives U+FFFD for a broken sequence, but the text may also hold a genuine
        // U+FFFD. Only the genuine one is the three bytes EF BF BD, so that case passes and every
        // other U+FFFD means the bytes are not UTF-8.
        if (Utf8Next(&pch, pchEnd) == 0xfffd && (pch - pchChar != 3 || memcmp(pchChar, "\xef\xbf\xbd", 3) != 0))
            return 0;
    }
    return 1;
}

/* The font's name in UTF-8, in quotes for JSON. */
static void AppendFontName(struct Buffer *pOut, const struct Document *pDoc, int iFont, int bJson)
{
    unsigned nCodePage;
    const char *pch = FontName(pDoc, iFont, &nCodePage);
    size_t cch = strlen(pch);
    struct Buffer name;
    memset(&name, 0, sizeof name);
    // UTF-8 is tried first and the code page is used only when that fails. A name ending in the
    // single byte E9 is no valid UTF-8, so it is converted, by code page 1252 when the character
    // set gave none.
    if (!IsUtf8(pch, pch + cch)) {
        BufferAppendFromCodePage(&name, nCodePage != 0 ? nCodePage : 1252, pch, cch);
        pch = name.pch != NULL ? name.pch : "";
        cch = name.cch;
    }
    // In words the name goes out bare, without quotes or escapes, as the first part of a format's
    // description.
    if (bJson)
        AppendQuoted(pOut, pch, cch, 1, 0);
    else
        BufferAppend(pOut, pch, cch);
    // The converted name was built in a scratch buffer. Its failure is handed on, or the caller
    // would take a dump with a cut or missing name for a whole one.
    if (name.bFailed)
        pOut->bFailed = 1;
    BufferFree(&name);
}

/* ---- In words ---- */

/* Words are parted by ", ": the comparison takes them apart there. */
static void AppendWord(struct Buffer *pOut, int *pbFirst, const char *szWord)
{
    // With a null szWord only the separator is written, and the caller appends the word itself.
    // That serves words built from several pieces, such as a font name with its size.
    if (!*pbFirst)
        Append(pOut, ", ");
    *pbFirst = 0;
    if (szWord != NULL)
        Append(pOut, szWord);
}

static void AppendFormatWords(struct Buffer *pOut, const struct Document *pDoc, const struct CharFormat *pcf)
{
    // What has its default is left out: automatic colour, no underline, automatic underline
    // colour. A plain run reads just "Arial 12", and two formats differ only in the words that
    // matter.
    int bFirst = 1;
    AppendWord(pOut, &bFirst, NULL);
    AppendFontName(pOut, pDoc, pcf->iFont, 0);
    // The size is kept in half points: 24 gives " 12" and 21 gives " 10.5". It follows the name
    // without a comma, so font and size are compared as one word.
    BufferPrintf(pOut, pcf->nHalfPoints % 2 ? " %d.5" : " %d", pcf->nHalfPoints / 2);
    if (pcf->crColour != DOC_AUTOMATIC_COLOUR) {
        AppendWord(pOut, &bFirst, "colour ");
        AppendColour(pOut, pcf->crColour, 0);
    }
    // RtfFormatWords fills in pointers to its words and returns how many there are; the array has
    // room for RTF_FORMAT_WORDS of them.
    const char *apszWords[RTF_FORMAT_WORDS];
    int cWords = RtfFormatWords(pcf, apszWords, RTF_FORMAT_WORDS);
    for (int i = 0; i < cWords; i++)
        AppendWord(pOut, &bFirst, apszWords[i]);
    // A single underline is just "underline", others add their kind, as in "underline double". The
    // colour is mentioned only under an underline, so one left over on a run without any is not
    // shown or compared.
    if (pcf->nUnderline != UL_NONE) {
        AppendWord(pOut, &bFirst, "underline");
        if (pcf->nUnderline != UL_SINGLE)
            BufferPrintf(pOut, " %s", WORD(aszUnderline, pcf->nUnderline));
        if (pcf->crUnderline != DOC_AUTOMATIC_COLOUR) {
            AppendWord(pOut, &bFirst, "underline colour ");
            AppendColour(pOut, pcf->crUnderline, 0);
        }
    }
}

static void AppendParagraphWords(struct Buffer *pOut, const struct ParaFormat *ppf)
{
    int bFirst = 1;
    // The alignment is always written, so the list is never empty even for a paragraph with
    // nothing else set.
    AppendWord(pOut, &bFirst, WORD(aszAlign, ppf->nAlign));
    if (ppf->bPageBreakBefore)
        AppendWord(pOut, &bFirst, "page break before");
    if (ppf->bKeepTogether)
        AppendWord(pOut, &bFirst, "keep together");
    if (ppf->bKeepWithNext)
        AppendWord(pOut, &bFirst, "keep with next");
    // 0 means that the paragraph follows the document, and nothing is said. JSON writes the value
    // in every case.
    if (ppf->nWidowControl != 0) {
        AppendWord(pOut, &bFirst, "widow control ");
        Append(pOut, WORD(aszWidow, ppf->nWidowControl));
    }
    // The box's fields count only with bBox set. Whatever they hold otherwise is neither shown nor
    // seen by the comparison, which works on these words.
    if (!ppf->bBox)
        return;
    // The comma inside this phrase parts words too. 720 and 9360 twips give "box at 36, 468 wide",
    // which the comparison takes as "box at 36" and "468 wide", so a change of width alone shows
    // only the width.
    AppendWord(pOut, &bFirst, "box at ");
    AppendPoints(pOut, ppf->xLeft);
    Append(pOut, ", ");
    AppendPoints(pOut, ppf->cxWidth);
    Append(pOut, " wide");
    AppendWord(pOut, &bFirst, "border ");
    Append(pOut, WORD(aszBorder, ppf->nBorderStyle));
    Append(pOut, " ");
    AppendColour(pOut, ppf->crBorder, 0);
    if (ppf->crShading != DOC_AUTOMATIC_COLOUR) {
        AppendWord(pOut, &bFirst, "shading ");
        AppendColour(pOut, ppf->crShading, 0);
    }
    if (ppf->bBoxShadow)
        AppendWord(pOut, &bFirst, "box shadow");
    AppendWord(pOut, &bFirst, "padding ");
    AppendPoints(pOut, ppf->nPadX);
    Append(pOut, " across, ");
    AppendPoints(pOut, ppf->nPadY);
    Append(pOut, " down");
}

static void AppendDrawingWords(struct Buffer *pOut, const struct Drawing *pDrawing)
{
    int bFirst = 1;
    // The presence of picture data alone decides between picture and shape; nShapeType is not
    // looked at for a picture.
    if (pDrawing->pbPicture != NULL) {
        AppendWord(pOut, &bFirst, NULL);
        BufferPrintf(pOut, "picture %s %d x %d pixels", pDrawing->bJpeg ? "JPEG" : "PNG", pDrawing->cxPixels,
                     pDrawing->cyPixels);
    } else {
        const char *szName = RtfShapeName(pDrawing->nShapeType);
        AppendWord(pOut, &bFirst, "shape ");
        if (szName != NULL)
            Append(pOut, szName);
        else
            BufferPrintf(pOut, "of type %d", pDrawing->nShapeType);
    }
    // Twips shown as points: 1440 by 720 reads "72 x 36 points".
    AppendWord(pOut, &bFirst, NULL);
    AppendPoints(pOut, pDrawing->cx);
    Append(pOut, " x ");
    AppendPoints(pOut, pDrawing->cy);
    Append(pOut, " points");
    // A drawing in the text moves with it, so its position and wrap are left out, and two such
    // drawings do not differ by them.
    if (pDrawing->bInline) {
        AppendWord(pOut, &bFirst, "in the text");
    } else {
        AppendWord(pOut, &bFirst, "at ");
        AppendPoints(pOut, pDrawing->xLeft);
        Append(pOut, ", ");
        AppendPoints(pOut, pDrawing->yTop);
        AppendWord(pOut, &bFirst, "wrap ");
        Append(pOut, WORD(aszWrap, (int)pDrawing->wrap));
    }
    if (pDrawing->bFilled) {
        AppendWord(pOut, &bFirst, "filled ");
        AppendColour(pOut, pDrawing->crFill, 0);
    }
    if (pDrawing->bLine) {
        AppendWord(pOut, &bFirst, "line ");
        AppendColour(pOut, pDrawing->crLine, 0);
        Append(pOut, " ");
        AppendPoints(pOut, pDrawing->nLineWidth);
        // Exactly one point takes the singular; a line of 15 twips reads "0.75 points".
        Append(pOut, pDrawing->nLineWidth == DOC_TWIPS_PER_POINT ? " point" : " points");
    }
    if (pDrawing->bShadow)
        AppendWord(pOut, &bFirst, "shadow");
}

#define KEPT_SHOWN 60   /* characters of a kept group shown: enough to tell what it is */

/* What the item is, without its format. */
static void AppendItemHead(struct Buffer *pOut, const struct Document *pDoc, const struct DocItem *pItem)
{
    // The text is fetched for every kind, though symbols and drawings do not use it.
    // CompareParagraphs calls this function alone to learn whether two items differ in content or
    // only in format.
    size_t cch;
    const char *pch = ItemText(pDoc, pItem, &cch);
    const struct DocItemMore *pMore = ItemMore(pItem);
    switch (pItem->kind) {
    case ITEM_TEXT:
        Append(pOut, "text ");
        AppendQuoted(pOut, pch, cch, 0, 0);
        break;
    case ITEM_DATE:
        Append(pOut, "date field ");
        AppendQuotedString(pOut, ItemInstruction(pItem), 0);
        Append(pOut, " showing ");
        AppendQuoted(pOut, pch, cch, 0, 0);
        break;
    case ITEM_HYPERLINK:
        Append(pOut, "link ");
        AppendQuotedString(pOut, ItemInstruction(pItem), 0);
        if (pMore->szTip != NULL) {
            Append(pOut, " tip ");
            AppendQuotedString(pOut, pMore->szTip, 0);
        }
        Append(pOut, " showing ");
        AppendQuoted(pOut, pch, cch, 0, 0);
        break;
    case ITEM_SYMBOL:
        // The two forms keep a Unicode character apart from a code in a symbol font: 8364 reads
        // "symbol U+20AC" with bUnicode set, while 183 reads "symbol 0xB7" without it.
        BufferPrintf(pOut, pMore->bUnicode ? "symbol U+%04X" : "symbol 0x%02X", (unsigned)pMore->nChar);
        break;
    case ITEM_DRAWING:
        if (pMore->pDrawing != NULL)
            AppendDrawingWords(pOut, pMore->pDrawing);
        else
            Append(pOut, "drawing (none)");
        break;
    case ITEM_KEPT:
        // The count is that of the whole group, in bytes, although at most KEPT_SHOWN characters
        // of it follow.
        BufferPrintf(pOut, "kept %zu bytes ", cch);
        AppendQuoted(pOut, pch, cch, 0, KEPT_SHOWN);
        break;
    default:
        BufferPrintf(pOut, "item of kind %d", (int)pItem->kind);
    }
}

/* Drawings and kept groups are written with no format of their own. */
static int HasFormat(const struct DocItem *pItem)
{
    // Both dumps and ShowsMark go by this test, so a new kind of item without a format has to be
    // added here only.
    return pItem->kind != ITEM_DRAWING && pItem->kind != ITEM_KEPT;
}

static void AppendSettingsWords(struct Buffer *pOut, const struct Document *pDoc)
{
    // Kept apart from the title so that DumpCompare can use it alone, and parted by ", " so that a
    // differing setting can be picked out as one word.
    BufferPrintf(pOut, "%s view, hyphenation %s, widow control %s, spelling %s", WORD(aszView, pDoc->nViewKind),
                 pDoc->bHyphenate ? "on" : "off", pDoc->bWidowControl ? "on" : "off",
                 pDoc->bCheckSpelling ? "checked" : "not checked");
}

static void AppendDocumentWords(struct Buffer *pOut, const struct Document *pDoc)
{
    Append(pOut, "document ");
    AppendQuotedString(pOut, pDoc->szTitle, 0);
    Append(pOut, ": ");
    AppendSettingsWords(pOut, pDoc);
}

/* The paragraph mark's format, shown where it tells: in an empty
   paragraph, or one whose mark is not formatted as its last item. */
static int ShowsMark(const struct Document *pDoc, const struct Paragraph *pPara)
{
    // A last item without a format tells nothing about the mark, so the mark is shown then too.
    // The order of the tests matters: the formats are compared only when there is a last item that
    // has one.
    const struct DocItem *pLast = pPara->cItems > 0 ? ParaItem(pDoc, pPara, pPara->cItems - 1) : NULL;
    return pLast == NULL || !HasFormat(pLast)
           || memcmp(ItemFormat(pDoc, pLast), DocMarkFormat(pDoc, pPara), sizeof(struct CharFormat)) != 0;
}

static void AppendItemLine(struct Buffer *pOut, const struct Document *pDoc, const struct DocItem *pItem)
{
    // The two spaces here and the line end below are what ItemLinesOf cuts off again by count.
    // Change the indent in both places or not at all.
    Append(pOut, "  ");
    AppendItemHead(pOut, pDoc, pItem);
    if (HasFormat(pItem)) {
        Append(pOut, ": ");
        AppendFormatWords(pOut, pDoc, ItemFormat(pDoc, pItem));
    }
    Append(pOut, "\n");
}

static void AppendMarkLine(struct Buffer *pOut, const struct Document *pDoc, const struct Paragraph *pPara)
{
    Append(pOut, "  mark: ");
    AppendFormatWords(pOut, pDoc, DocMarkFormat(pDoc, pPara));
    Append(pOut, "\n");
}

void DumpText(const struct Document *pDoc, struct Buffer *pOut)
{
    AppendDocumentWords(pOut, pDoc);
    Append(pOut, "\n");
    // Paragraphs are numbered from 1, as in the comparison. After a failed append the loop stops;
    // pOut->bFailed tells the caller that the text is not whole.
    for (int iPara = 0; iPara < pDoc->cParas && !pOut->bFailed; iPara++) {
        const struct Paragraph *pPara = &pDoc->aParas[iPara];
        BufferPrintf(pOut, "paragraph %d: ", iPara + 1);
        AppendParagraphWords(pOut, DocParaFormat(pDoc, pPara));
        Append(pOut, "\n");
        for (int i = 0; i < pPara->cItems; i++)
            AppendItemLine(pOut, pDoc, ParaItem(pDoc, pPara, i));
        if (ShowsMark(pDoc, pPara))
            AppendMarkLine(pOut, pDoc, pPara);
    }
}

/* ---- As JSON ---- */

static void AppendJsonFormat(struct Buffer *pOut, const struct Document *pDoc, const struct CharFormat *pcf)
{
    // This writes a whole object with its braces. Unlike the words, it gives the colour and the
    // underline even when they are the defaults, so a reader finds these members in every format.
    Append(pOut, "{\"font\":");
    AppendFontName(pOut, pDoc, pcf->iFont, 1);
    BufferPrintf(pOut, ",\"halfPoints\":%d", pcf->nHalfPoints);
    Append(pOut, ",\"colour\":");
    AppendColour(pOut, pcf->crColour, 1);
    // colourName appears only for a colour that has a name; the marker for automatic is not looked
    // up.
    const char *szName = pcf->crColour != DOC_AUTOMATIC_COLOUR ? DocColourName(pcf->crColour) : NULL;
    if (szName != NULL)
        BufferPrintf(pOut, ",\"colourName\":\"%s\"", szName);
    Append(pOut, ",\"attributes\":[");
    const char *apszWords[RTF_FORMAT_WORDS];
    int cWords = RtfFormatWords(pcf, apszWords, RTF_FORMAT_WORDS);
    // The attribute words go between quotes without escaping, so the table behind RtfFormatWords
    // must not hold a quote or a backslash. The same goes for the tables used through WORD and for
    // shape and colour names.
    for (int i = 0; i < cWords; i++)
        BufferPrintf(pOut, "%s\"%s\"", i > 0 ? "," : "", apszWords[i]);
    BufferPrintf(pOut, "],\"underline\":\"%s\"", WORD(aszUnderline, pcf->nUnderline));
    if (pcf->nUnderline != UL_NONE) {
        Append(pOut, ",\"underlineColour\":");
        AppendColour(pOut, pcf->crUnderline, 1);
    }
    Append(pOut, "}");
}

/* JSON has the model's own units, whole numbers: twips and half points. */
static void AppendJsonTwips(struct Buffer *pOut, const char *szName, int nTwips)
{
    // The comma comes first, so this can never write the first member of an object. That is why
    // the box's leftTwips is written by hand.
    BufferPrintf(pOut, ",\"%sTwips\":%d", szName, nTwips);
}

static void AppendJsonDrawing(struct Buffer *pOut, const struct Drawing *pDrawing)
{
    // Only members are written here, with no braces: AppendJsonItem opens the object and closes
    // it. Both branches start with "kind", which therefore needs no comma before it.
    if (pDrawing->pbPicture != NULL) {
        BufferPrintf(pOut, "\"kind\":\"picture\",\"type\":\"%s\",\"pixels\":[%d,%d],\"bytes\":%zu",
                     pDrawing->bJpeg ? "JPEG" : "PNG", pDrawing->cxPixels, pDrawing->cyPixels, pDrawing->cbPicture);
    } else {
        const char *szName = RtfShapeName(pDrawing->nShapeType);
        Append(pOut, "\"kind\":\"shape\",\"shape\":");
        // The opening quote belongs to the name and is written only with one; a shape without a
        // name gives null, and shapeType still tells its number.
        Append(pOut, szName != NULL ? "\"" : "null");
        if (szName != NULL)
            BufferPrintf(pOut, "%s\"", szName);
        BufferPrintf(pOut, ",\"shapeType\":%d", pDrawing->nShapeType);
    }
    AppendJsonTwips(pOut, "width", pDrawing->cx);
    AppendJsonTwips(pOut, "height", pDrawing->cy);
    BufferPrintf(pOut, ",\"inline\":%s", pDrawing->bInline ? "true" : "false");
    // x, y and wrap are missing for an inline drawing; a reader should test "inline" before
    // looking for them.
    if (!pDrawing->bInline) {
        AppendJsonTwips(pOut, "x", pDrawing->xLeft);
        AppendJsonTwips(pOut, "y", pDrawing->yTop);
        BufferPrintf(pOut, ",\"wrap\":\"%s\"", WORD(aszWrap, (int)pDrawing->wrap));
    }
    if (pDrawing->bFilled) {
        Append(pOut, ",\"fill\":");
        AppendColour(pOut, pDrawing->crFill, 1);
    }
    if (pDrawing->bLine) {
        Append(pOut, ",\"line\":");
        AppendColour(pOut, pDrawing->crLine, 1);
        AppendJsonTwips(pOut, "lineWidth", pDrawing->nLineWidth);
    }
    BufferPrintf(pOut, ",\"shadow\":%s", pDrawing->bShadow ? "true" : "false");
}

static void AppendJsonItem(struct Buffer *pOut, const struct Document *pDoc, const struct DocItem *pItem)
{
    // Indexed by the item's kind, so the order must be that of the ITEM_ values. A drawing that
    // has its data does not come here: it is written as "picture" or "shape".
    static const char *const aszKind[] = { "text", "date", "link", "symbol", "drawing", "kept" };
    size_t cch;
    const char *pch = ItemText(pDoc, pItem, &cch);
    const struct DocItemMore *pMore = ItemMore(pItem);
    Append(pOut, "{");
    // A drawing item without its data takes the general branch, as AppendDrawingWords and
    // AppendJsonDrawing need a drawing to read.
    if (pItem->kind == ITEM_DRAWING && pMore->pDrawing != NULL) {
        AppendJsonDrawing(pOut, pMore->pDrawing);
    } else {
        BufferPrintf(pOut, "\"kind\":\"%s\"", WORD(aszKind, (int)pItem->kind));
        // The same field of the model gets two names here, "picture" for a date's format and
        // "address" for a link's target.
        if (pItem->kind == ITEM_DATE || pItem->kind == ITEM_HYPERLINK) {
            Append(pOut, pItem->kind == ITEM_DATE ? ",\"picture\":" : ",\"address\":");
            AppendQuotedString(pOut, ItemInstruction(pItem), 1);
        }
        if (pItem->kind == ITEM_HYPERLINK && pMore->szTip != NULL) {
            Append(pOut, ",\"tip\":");
            AppendQuotedString(pOut, pMore->szTip, 1);
        }
        if (pItem->kind == ITEM_SYMBOL)
            BufferPrintf(pOut, ",\"character\":%d,\"unicode\":%s", pMore->nChar, pMore->bUnicode ? "true" : "false");
        if (pItem->kind == ITEM_KEPT) {
            BufferPrintf(pOut, ",\"bytes\":%zu,\"start\":", cch);
            // The start is cut by bytes here, not by characters as in words, and no dots mark the
            // cut. "bytes" holds the full length, so a value above KEPT_SHOWN tells that more
            // follows.
            AppendQuoted(pOut, pch, cch > KEPT_SHOWN ? KEPT_SHOWN : cch, 1, 0);
        } else if (pItem->kind != ITEM_SYMBOL) {
            Append(pOut, ",\"text\":");
            AppendQuoted(pOut, pch, cch, 1, 0);
        }
    }
    if (HasFormat(pItem)) {
        Append(pOut, ",\"format\":");
        AppendJsonFormat(pOut, pDoc, ItemFormat(pDoc, pItem));
    }
    Append(pOut, "}");
}

static void AppendJsonParagraph(struct Buffer *pOut, const struct Document *pDoc, const struct Paragraph *pPara)
{
    const struct ParaFormat *ppf = DocParaFormat(pDoc, pPara);
    // These members are written in every case, where the words name only what is set. widowControl
    // is a word and not a boolean because it has a third state, "as the document".
    BufferPrintf(pOut, "{\"align\":\"%s\",\"pageBreakBefore\":%s,\"keepTogether\":%s,\"keepWithNext\":%s,"
                 "\"widowControl\":\"%s\"", WORD(aszAlign, ppf->nAlign), ppf->bPageBreakBefore ? "true" : "false",
                 ppf->bKeepTogether ? "true" : "false", ppf->bKeepWithNext ? "true" : "false",
                 WORD(aszWidow, ppf->nWidowControl));
    // A paragraph without a box has no "box" member at all, so its presence stands for bBox.
    if (ppf->bBox) {
        BufferPrintf(pOut, ",\"box\":{\"leftTwips\":%d", ppf->xLeft);
        AppendJsonTwips(pOut, "width", ppf->cxWidth);
        BufferPrintf(pOut, ",\"border\":\"%s\",\"borderColour\":", WORD(aszBorder, ppf->nBorderStyle));
        AppendColour(pOut, ppf->crBorder, 1);
        Append(pOut, ",\"shading\":");
        AppendColour(pOut, ppf->crShading, 1);
        BufferPrintf(pOut, ",\"shadow\":%s", ppf->bBoxShadow ? "true" : "false");
        AppendJsonTwips(pOut, "padAcross", ppf->nPadX);
        AppendJsonTwips(pOut, "padDown", ppf->nPadY);
        Append(pOut, "}");
    }
    Append(pOut, ",\"mark\":");
    // The mark's format is given for every paragraph, without the test of ShowsMark, so a program
    // reading the JSON need not work out when it was left out.
    AppendJsonFormat(pOut, pDoc, DocMarkFormat(pDoc, pPara));
    Append(pOut, ",\"items\":[");
    for (int i = 0; i < pPara->cItems; i++) {
        if (i > 0)
            Append(pOut, ",");
        AppendJsonItem(pOut, pDoc, ParaItem(pDoc, pPara, i));
    }
    Append(pOut, "]}");
}

void DumpJson(const struct Document *pDoc, struct Buffer *pOut)
{
    Append(pOut, "{\"title\":");
    AppendQuotedString(pOut, pDoc->szTitle, 1);
    BufferPrintf(pOut, ",\"view\":\"%s\",\"hyphenation\":%s,\"widowControl\":%s,\"checkSpelling\":%s,"
                 "\"paragraphs\":[\n", WORD(aszView, pDoc->nViewKind), pDoc->bHyphenate ? "true" : "false",
                 pDoc->bWidowControl ? "true" : "false", pDoc->bCheckSpelling ? "true" : "false");
    // Each paragraph gets a line of its own, with a comma after all but the last. After a failure
    // the loop stops early and the ending is still attempted, so bFailed must be checked before
    // the output is used.
    for (int iPara = 0; iPara < pDoc->cParas && !pOut->bFailed; iPara++) {
        AppendJsonParagraph(pOut, pDoc, &pDoc->aParas[iPara]);
        Append(pOut, iPara + 1 < pDoc->cParas ? ",\n" : "\n");
    }
    Append(pOut, "]}\n");
}

/* ---- Where two differ ---- */

/* Two descriptions side by side: the scratch texts of a comparison. */
struct Pair {
    // One pair is used again and again through a comparison, so its memory is kept between uses.
    // Text a is always from the first document and b from the second.
    struct Buffer a, b;
};

static void PairReset(struct Pair *pPair)
{
    // Only the length and the text are cleared: the memory stays, and so does bFailed, which
    // DumpCompare reads at the end. The terminator is needed because AppendWordsNotIn searches
    // with strstr, which would otherwise run through old text.
    pPair->a.cch = pPair->b.cch = 0;
    if (pPair->a.pch != NULL)
        pPair->a.pch[0] = '\0';
    if (pPair->b.pch != NULL)
        pPair->b.pch[0] = '\0';
}

static int PairSame(const struct Pair *pPair)
{
    // The length test comes first. Two empty texts are equal without memcmp, since their pointers
    // may still be null.
    return pPair->a.cch == pPair->b.cch && (pPair->a.cch == 0 || memcmp(pPair->a.pch, pPair->b.pch, pPair->a.cch) == 0);
}

/* How a paragraph is named: its number and the start of its text. */
static void AppendParagraphName(struct Buffer *pOut, const struct Document *pDoc, const struct Paragraph *pPara,
                                int iPara)
{
    BufferPrintf(pOut, "paragraph %d", iPara + 1);
    // Only the first text item is quoted, at most 30 characters of it. A paragraph without one is
    // named by its number alone.
    for (int i = 0; i < pPara->cItems; i++) {
        if (ParaItem(pDoc, pPara, i)->kind == ITEM_TEXT) {
            size_t cch;
            const char *pch = ItemText(pDoc, ParaItem(pDoc, pPara, i), &cch);
            Append(pOut, " (");
            AppendQuoted(pOut, pch, cch, 0, 30);
            Append(pOut, ")");
            return;
        }
    }
}

/* The words of one list that the other lacks, parted by ", ". */
static void AppendWordsNotIn(struct Buffer *pOut, const struct Buffer *pWords, const struct Buffer *pOther)
{
    // A word counts as found wherever it stands in the other list, so one extra word does not make
    // those after it differ. Taking "Arial 12, bold" against "Arial 12" leaves "bold"; the other
    // way round leaves "(nothing)".
    int bFirst = 1;
    const char *pch = pWords->pch != NULL ? pWords->pch : "", *pchEnd = pch + pWords->cch;
    while (pch < pchEnd) {
        const char *pchComma = strstr(pch, ", ");
        // A comma found at or beyond the counted end is ignored, and the last word runs up to the
        // end.
        const char *pchWordEnd = pchComma != NULL && pchComma < pchEnd ? pchComma : pchEnd;
        size_t cch = (size_t)(pchWordEnd - pch);
        int bFound = 0;
        const char *pchOther = pOther->pch != NULL ? pOther->pch : "", *pchOtherEnd = pchOther + pOther->cch;
        while (!bFound && pchOther < pchOtherEnd) {
            const char *pchOtherComma = strstr(pchOther, ", ");
            const char *pchOtherWordEnd =
                pchOtherComma != NULL && pchOtherComma < pchOtherEnd ? pchOtherComma : pchOtherEnd;
            // Lengths are compared before bytes, so "keep" is not found in "keep together".
            bFound = (size_t)(pchOtherWordEnd - pchOther) == cch && memcmp(pchOther, pch, cch) == 0;
            // Steps over the two characters of ", "; after the last word there is no separator to
            // step over.
            pchOther = pchOtherWordEnd + (pchOtherWordEnd < pchOtherEnd ? 2 : 0);
        }
        if (!bFound) {
            AppendWord(pOut, &bFirst, NULL);
            BufferAppend(pOut, pch, cch);
        }
        pch = pchWordEnd + (pchWordEnd < pchEnd ? 2 : 0);
    }
    if (bFirst)
        Append(pOut, "(nothing)");
}

/* "bold against (nothing)": what each has that the other has not. */
static void AppendWordsAgainst(struct Buffer *pOut, const struct Pair *pPair)
{
    // Called with the lists swapped the second time, so that each side shows only what is its own.
    AppendWordsNotIn(pOut, &pPair->a, &pPair->b);
    Append(pOut, " against ");
    AppendWordsNotIn(pOut, &pPair->b, &pPair->a);
}

/* Where two texts of the same kind of item part, counted in characters
   from 1, and each from a little before there. */
static void AppendTextDifference(struct Buffer *pOut, const struct Document *pDocA, const struct DocItem *pA,
                                 const struct Document *pDocB, const struct DocItem *pB)
{
    size_t cchA, cchB, i = 0;
    const char *pchA = ItemText(pDocA, pA, &cchA), *pchB = ItemText(pDocB, pB, &cchB);
    // Byte by byte to the first difference or the end of the shorter text. The stop may fall
    // inside a character: C3 A9 and C3 A8 share their first byte.
    while (i < cchA && i < cchB && pchA[i] == pchB[i])
        i++;
    size_t iFrom = i;
    while (iFrom > 0 && ((unsigned char)pchA[iFrom] & 0xc0) == 0x80)   /* to the character's first byte */
        iFrom--;
    // Counts first bytes only, so the position is in characters. If both texts begin with "caf"
    // and then have C3 A9 against C3 A8, i is 4, iFrom goes back to 3 and the difference is told
    // at character 4.
    size_t cChars = 1;
    for (size_t j = 0; j < iFrom; j++)
        cChars += ((unsigned char)pchA[j] & 0xc0) != 0x80;
    // The lead-in is measured in A but holds for B too, since both texts are the same up to iFrom.
    size_t iShown = iFrom;
    for (int c = 0; iShown > 0 && c < 10; c++) {     /* ten characters before it */
        iShown--;
        while (iShown > 0 && ((unsigned char)pchA[iShown] & 0xc0) == 0x80)
            iShown--;
    }
    BufferPrintf(pOut, "the text differs at character %zu: ", cChars);
    // Dots in front say that the excerpt does not begin at the start of the text.
    if (iShown > 0)
        Append(pOut, "...");
    AppendQuoted(pOut, pchA + iShown, cchA - iShown, 0, 30);
    Append(pOut, " against ");
    if (iShown > 0)
        Append(pOut, "...");
    AppendQuoted(pOut, pchB + iShown, cchB - iShown, 0, 30);
}

/* The two lines of the dumps that differ, A's after "-", B's after "+". */
static void AppendLines(struct Buffer *pOut, const struct Pair *pLines)
{
    // Begins with a line end, because the sentence telling the difference is still open; it also
    // ends the last line, so callers add none.
    Append(pOut, "\n- ");
    BufferAppend(pOut, pLines->a.pch != NULL ? pLines->a.pch : "", pLines->a.cch);
    Append(pOut, "\n+ ");
    BufferAppend(pOut, pLines->b.pch != NULL ? pLines->b.pch : "", pLines->b.cch);
    Append(pOut, "\n");
}

static void FormatWordsOf(struct Pair *pPair, const struct Document *pA, const struct CharFormat *pcfA,
                          const struct Document *pB, const struct CharFormat *pcfB)
{
    // Each format is described with its own document, where its font index belongs. Fonts are thus
    // compared by name and not by index, which may differ between two documents that look alike.
    PairReset(pPair);
    AppendFormatWords(&pPair->a, pA, pcfA);
    AppendFormatWords(&pPair->b, pB, pcfB);
}

static void ItemLinesOf(struct Pair *pLines, const struct Document *pA, const struct DocItem *pItemA,
                        const struct Document *pB, const struct DocItem *pItemB)
{
    // A missing item leaves its side empty, and that differs from the line of any item.
    PairReset(pLines);
    if (pItemA != NULL)
        AppendItemLine(&pLines->a, pA, pItemA);
    if (pItemB != NULL)
        AppendItemLine(&pLines->b, pB, pItemB);
    /* Without their indent and line end: they follow "- " and "+ ". */
    for (struct Buffer *pBuf = &pLines->a; pBuf != NULL; pBuf = pBuf == &pLines->a ? &pLines->b : NULL) {
        // Takes off two spaces in front and the line end behind, 3 bytes in all, then sets the
        // terminator anew. An empty side is shorter than that and is left alone.
        if (pBuf->cch >= 3) {
            memmove(pBuf->pch, pBuf->pch + 2, pBuf->cch - 3);
            pBuf->cch -= 3;
            pBuf->pch[pBuf->cch] = '\0';
        }
    }
}

/* The first difference of two paragraphs, the same in number: 1 with it
   told, else 0. */
static int CompareParagraphs(struct Buffer *pOut, struct Pair *pPair, struct Pair *pLines, const struct Document *pA,
                             const struct Paragraph *pParaA, const struct Document *pB,
                             const struct Paragraph *pParaB, int iPara)
{
    // Paragraph format first, then the items in order, then the mark; the first difference ends
    // the search. What is compared is the words, so a value they leave out makes no difference.
    PairReset(pPair);
    AppendParagraphWords(&pPair->a, DocParaFormat(pA, pParaA));
    AppendParagraphWords(&pPair->b, DocParaFormat(pB, pParaB));
    if (!PairSame(pPair)) {
        AppendParagraphName(pOut, pA, pParaA, iPara);
        Append(pOut, ": ");
        AppendWordsAgainst(pOut, pPair);
        Append(pOut, "\n");
        return 1;
    }
    // Goes up to the longer list, so an item that only one paragraph has is reached as well, with
    // null for the other side.
    int cItems = pParaA->cItems > pParaB->cItems ? pParaA->cItems : pParaB->cItems;
    for (int i = 0; i < cItems; i++) {
        const struct DocItem *pItemA = i < pParaA->cItems ? ParaItem(pA, pParaA, i) : NULL;
        const struct DocItem *pItemB = i < pParaB->cItems ? ParaItem(pB, pParaB, i) : NULL;
        ItemLinesOf(pLines, pA, pItemA, pB, pItemB);
        if (PairSame(pLines) && pItemA != NULL)
            continue;
        AppendParagraphName(pOut, pA, pParaA, iPara);
        BufferPrintf(pOut, ", item %d: ", i + 1);
        if (pItemA == NULL || pItemB == NULL) {
            BufferPrintf(pOut, "only %s has it", pItemA != NULL ? "the first" : "the second");
        } else if (pItemA->kind != pItemB->kind) {
            Append(pOut, "another kind of item");
        } else {
            // The lines differ, so either the heads do or the formats. Equal heads leave only the
            // format, and that happens only with items that have one, as the line of the others is
            // their head alone.
            PairReset(pPair);
            AppendItemHead(&pPair->a, pA, pItemA);
            AppendItemHead(&pPair->b, pB, pItemB);
            if (PairSame(pPair)) {
                FormatWordsOf(pPair, pA, ItemFormat(pA, pItemA), pB, ItemFormat(pB, pItemB));
                AppendWordsAgainst(pOut, pPair);
            } else if (pItemA->kind == ITEM_TEXT) {
                AppendTextDifference(pOut, pA, pItemA, pB, pItemB);
            } else if (pItemA->kind == ITEM_DRAWING) {
                // A drawing's description is a list of words parted by ", " and can be set against
                // another like a format. Links, dates and symbols are not such lists, so for them
                // the two lines below have to tell.
                AppendWordsAgainst(pOut, pPair);
            } else {
                Append(pOut, "it differs");
            }
        }
        AppendLines(pOut, pLines);
        return 1;
    }
    // Reached only when every item is the same. The mark is compared for each paragraph here,
    // whether or not DumpText would show it.
    FormatWordsOf(pPair, pA, DocMarkFormat(pA, pParaA), pB, DocMarkFormat(pB, pParaB));
    if (!PairSame(pPair)) {
        AppendParagraphName(pOut, pA, pParaA, iPara);
        Append(pOut, ", its mark: ");
        AppendWordsAgainst(pOut, pPair);
        Append(pOut, "\n");
        return 1;
    }
    return 0;
}

int DumpCompare(const struct Document *pA, const struct Document *pB, struct Buffer *pOut)
{
    // Zeroed buffers are valid empty ones, so the first use needs no PairReset.
    struct Pair pair, lines;
    memset(&pair, 0, sizeof pair);
    memset(&lines, 0, sizeof lines);
    int bDiffer = 0;
    /* The settings, not the title, which names the file read. */
    AppendSettingsWords(&pair.a, pA);
    AppendSettingsWords(&pair.b, pB);
    // A difference in the settings is told alone: bDiffer then keeps both the loop and the count
    // test below from running, so at most one difference is reported.
    if (!PairSame(&pair)) {
        bDiffer = 1;
        Append(pOut, "the documents' settings: ");
        AppendWordsAgainst(pOut, &pair);
        Append(pOut, "\n");
    }
    int cParas = pA->cParas < pB->cParas ? pA->cParas : pB->cParas;
    for (int iPara = 0; !bDiffer && iPara < cParas; iPara++)
        bDiffer = CompareParagraphs(pOut, &pair, &lines, pA, &pA->aParas[iPara], pB, &pB->aParas[iPara], iPara);
    // Only when all the shared paragraphs agree does the number of them matter. cParas is the
    // smaller count and so also the index of the first paragraph that only the longer document
    // has: with 3 against 5 it is paragraph 4.
    if (!bDiffer && pA->cParas != pB->cParas) {
        bDiffer = 1;
        const struct Document *pLonger = pA->cParas > pB->cParas ? pA : pB;
        AppendParagraphName(pOut, pLonger, &pLonger->aParas[cParas], cParas);
        BufferPrintf(pOut, ": only the %s has it (%d paragraphs against %d)\n", pLonger == pA ? "first" : "second",
                     pA->cParas, pB->cParas);
    }
    // Failed scratch texts may look equal or different by chance, so the failure is passed to
    // pOut. The caller has to look at pOut->bFailed before relying on the 0 or 1 returned.
    if (pair.a.bFailed || pair.b.bFailed || lines.a.bFailed || lines.b.bFailed)
        pOut->bFailed = 1;      /* out of memory: no answer to trust */
    BufferFree(&pair.a);
    BufferFree(&pair.b);
    BufferFree(&lines.a);
    BufferFree(&lines.b);
    return bDiffer;
}
