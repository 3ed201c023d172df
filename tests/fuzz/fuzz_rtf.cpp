/*
 * fuzz_rtf.cpp - any bytes read as RTF into a document, as a file opened:
 * the model that comes out holds only what a model may hold, what the
 * writer makes of it is RTF that reads back to the same text in the same
 * formats and the same page breaks, with the same groups kept as they came
 * and nothing left out, and writing that again gives the same
 * bytes.  The same file cut short (at a point that depends on its bytes, so
 * that a finding comes back) reads as far as it goes.  The dump of what it
 * reads (dump.h) is whole UTF-8 in words and as JSON, the same as itself,
 * and compared with the cut one without harm.  Each text read lies
 * in a heap block of exactly its size, so AddressSanitizer sees a byte more.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_check.h"
#include "fuzz_utf8.h"
#include "dump.h"
#include "model.h"
#include "rtf_kept.h"
#include "rtf_read.h"
#include "rtf_write.h"
#include "text_buffer.h"

static void CheckFormat(const struct Document *pDoc, const struct CharFormat &cf, const char *szWhere)
{
    FUZZ_CHECK(cf.iFont >= 0 && cf.iFont < pDoc->cFonts, "%s: font %d of %d", szWhere, cf.iFont, pDoc->cFonts);
    FUZZ_CHECK(cf.nHalfPoints > 0 && cf.nHalfPoints <= DOC_MAX_HALF_POINTS, "%s: %d half points", szWhere,
               cf.nHalfPoints);
    FUZZ_CHECK(cf.nUnderline >= UL_NONE && cf.nUnderline < UL_COUNT, "%s: underline %d", szWhere, cf.nUnderline);
    FUZZ_CHECK(cf.nScript >= 0 && cf.nScript <= 2, "%s: script %d", szWhere, cf.nScript);
}

/* A format as the writer writes it: a link is in the links' look, and an
   underline colour counts only with an underline. */
static std::string FormatText(const struct Document *pDoc, const struct CharFormat &cf, bool bLink)
{
    char sz[200];
    snprintf(sz, sizeof sz, "[%s %d %06x %d%d%d%d%d%d%d%d%d%d u%d/%06x s%d]", pDoc->aFonts[cf.iFont].szName,
             cf.nHalfPoints, bLink ? 0u : (unsigned)cf.crColour, cf.bBold, cf.bItalic, cf.bStrike, cf.bShadow,
             cf.bOutline, cf.bSmallCaps, cf.bCaps, cf.bHidden, cf.bKerning, cf.bNoProof, bLink ? 1 : cf.nUnderline,
             bLink || cf.nUnderline != UL_NONE ? (unsigned)cf.crUnderline : 0u, cf.nScript);
    return sz;
}

/* A group kept as it came: one whole group, seven-bit but for its colour
   marks, each the mark and 8 hex digits. */
static void CheckKept(const struct DocItem *pItem, int iPara, int i)
{
    const struct DocItemMore *pMore = DocItemMoreOf(pItem);
    const char *sz = pMore->szText;
    FUZZ_CHECK(sz != NULL && strlen(sz) == pMore->cchText && pMore->cchText < pMore->cchTextAlloc,
               "paragraph %d item %d: a kept group of %zu bytes in room for %zu", iPara, i, pMore->cchText,
               pMore->cchTextAlloc);
    FUZZ_CHECK(sz[0] == '{', "paragraph %d item %d: a kept group begins %.10s", iPara, i, sz);
    int nDepth = 0;
    for (size_t j = 0; j < pMore->cchText; j++) {
        unsigned char b = (unsigned char)sz[j];
        if (b == RTF_KEPT_COLOUR_MARK) {
            FUZZ_CHECK(j + RTF_KEPT_COLOUR_SIZE <= pMore->cchText
                           && strspn(sz + j + 1, "0123456789abcdef") >= RTF_KEPT_COLOUR_SIZE - 1,
                       "paragraph %d item %d: a colour mark at %zu: %.9s", iPara, i, j, sz + j + 1);
            j += RTF_KEPT_COLOUR_SIZE - 1;
            continue;
        }
        FUZZ_CHECK(b < 0x80 && (b >= 0x20 || b == '\r' || b == '\n'), "paragraph %d item %d: byte 0x%02x kept at %zu",
                   iPara, i, b, j);
        if (b == '\\' && j + 1 < pMore->cchText)
            j++;
        else if (b == '{')
            nDepth++;
        else if (b == '}')
            FUZZ_CHECK(--nDepth > 0 || j + 1 == pMore->cchText, "paragraph %d item %d: a kept group ends at %zu of %zu",
                       iPara, i, j, pMore->cchText);
    }
    FUZZ_CHECK(nDepth == 0, "paragraph %d item %d: a kept group with %d groups open", iPara, i, nDepth);
}

/* The model's own rules, and its text (kinds, formats and characters) as one string. */
static std::string CheckModel(const struct Document *pDoc)
{
    FUZZ_CHECK(pDoc->cParas >= 1 && pDoc->cParas <= pDoc->cParasAlloc, "%d paragraphs in room for %d",
               pDoc->cParas, pDoc->cParasAlloc);
    for (int i = 0; i < pDoc->cFonts; i++)
        FUZZ_CHECK(pDoc->aFonts[i].szName != NULL, "font %d has no name", i);
    CheckFormat(pDoc, pDoc->cf, "what is written next");
    FUZZ_CHECK(pDoc->cItems <= pDoc->cItemsAlloc && pDoc->cchText <= pDoc->cchTextAlloc,
               "%d items in room for %d, %zu bytes of text in room for %zu", pDoc->cItems, pDoc->cItemsAlloc,
               pDoc->cchText, pDoc->cchTextAlloc);
    std::string strText;
    int iNextItem = 0;
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        const struct Paragraph *pPara = &pDoc->aParas[iPara];
        FUZZ_CHECK(pPara->iFirstItem == iNextItem && pPara->cItems >= 0 && iNextItem + pPara->cItems <= pDoc->cItems,
                   "paragraph %d: items %d to %d, the one after the last paragraph's %d, of %d", iPara,
                   pPara->iFirstItem, pPara->iFirstItem + pPara->cItems, iNextItem, pDoc->cItems);
        iNextItem += pPara->cItems;
        FUZZ_CHECK(pPara->iFormat >= 0 && pPara->iFormat < pDoc->paraFormats.cRecords && pPara->iMarkFormat >= 0
                       && pPara->iMarkFormat < pDoc->charFormats.cRecords,
                   "paragraph %d: format %d, mark's %d", iPara, pPara->iFormat, pPara->iMarkFormat);
        const struct ParaFormat &pf = *DocParaFormat(pDoc, pPara);
        FUZZ_CHECK(pf.nAlign >= 0 && pf.nAlign <= 3, "paragraph %d: alignment %d", iPara, pf.nAlign);
        CheckFormat(pDoc, *DocMarkFormat(pDoc, pPara), "a paragraph mark");
        FUZZ_CHECK(pf.bPageBreakBefore >= 0 && pf.bPageBreakBefore <= 1 && pf.bKeepTogether >= 0
                       && pf.bKeepTogether <= 1 && pf.bKeepWithNext >= 0 && pf.bKeepWithNext <= 1
                       && pf.nWidowControl >= 0 && pf.nWidowControl <= 2,
                   "paragraph %d: page break %d, keeps %d %d, widow control %d", iPara, pf.bPageBreakBefore,
                   pf.bKeepTogether, pf.bKeepWithNext, pf.nWidowControl);
        strText += "<" + std::to_string(pf.bPageBreakBefore) + std::to_string(pf.bKeepTogether)
                   + std::to_string(pf.bKeepWithNext) + std::to_string(pf.nWidowControl) + ">";
        for (int i = 0; i < pPara->cItems; i++) {
            const struct DocItem *pItem = &DocParaItems(pDoc, pPara)[i];
            FUZZ_CHECK(pItem->iFormat >= 0 && pItem->iFormat < pDoc->charFormats.cRecords,
                       "paragraph %d item %d: format %d of %d", iPara, i, pItem->iFormat, pDoc->charFormats.cRecords);
            const struct CharFormat &cf = *DocItemFormat(pDoc, pItem);
            const struct DocItemMore *pMore = DocItemMoreOf(pItem);
            CheckFormat(pDoc, cf, "an item");
            strText += (char)('0' + pItem->kind);
            if (pItem->kind != ITEM_DRAWING && pItem->kind != ITEM_KEPT)     /* written with no format */
                strText += FormatText(pDoc, cf, pItem->kind == ITEM_HYPERLINK);
            if (pItem->kind == ITEM_KEPT)
                CheckKept(pItem, iPara, i);
            if (pItem->kind == ITEM_TEXT) {
                FUZZ_CHECK(pItem->u.text.cch > 0 && (size_t)pItem->u.text.ich + pItem->u.text.cch < pDoc->cchText,
                           "paragraph %d item %d: %u bytes at %u of a text of %zu", iPara, i, pItem->u.text.cch,
                           pItem->u.text.ich, pDoc->cchText);
                FUZZ_CHECK(strlen(DocItemText(pDoc, pItem, NULL)) == pItem->u.text.cch,
                           "paragraph %d item %d: a NUL inside", iPara, i);
            }
            const char *szText = DocItemText(pDoc, pItem, NULL);
            if (szText != NULL) {
                FUZZ_CHECK(IsUtf8(szText, strlen(szText)), "paragraph %d item %d: not UTF-8", iPara, i);
                strText += szText;
            }
            if (pMore != NULL && pMore->szInstr != NULL)
                strText += std::string("|") + pMore->szInstr;
            if (pItem->kind == ITEM_DRAWING) {
                const struct Drawing *pDrawing = pMore->pDrawing;
                FUZZ_CHECK(pDrawing != NULL && pDrawing->pbPicture != NULL && pDrawing->bInline,
                           "paragraph %d item %d: a drawing from a file that is no picture in the text", iPara, i);
                FUZZ_CHECK(pDrawing->cx >= 1 && pDrawing->cx <= DOC_TEXT_WIDTH && pDrawing->cy >= 1
                               && pDrawing->cy <= DOC_TEXT_HEIGHT,
                           "paragraph %d item %d: a picture of %d x %d twips", iPara, i, pDrawing->cx, pDrawing->cy);
                FUZZ_CHECK(pDrawing->cxPixels > 0 && pDrawing->cyPixels > 0, "a picture of %d x %d pixels",
                           pDrawing->cxPixels, pDrawing->cyPixels);
                strText += std::to_string(pDrawing->cbPicture);
            }
        }
        strText += '\n';
    }
    return strText;
}

/* The writer's RTF: seven-bit, no control characters but line ends, one
   group that holds everything. */
static void CheckWritten(const struct Buffer &rtf)
{
    FUZZ_CHECK(!rtf.bFailed && rtf.cch < rtf.cchAlloc && rtf.pch[rtf.cch] == '\0', "the written text is not whole");
    FUZZ_CHECK(strncmp(rtf.pch, "{\\rtf1", 6) == 0, "written RTF begins %.10s", rtf.pch);
    int nDepth = 0;
    bool bEscaped = false;
    for (size_t i = 0; i < rtf.cch; i++) {
        unsigned char b = (unsigned char)rtf.pch[i];
        FUZZ_CHECK(b < 0x80 && (b >= 0x20 || b == '\r' || b == '\n'), "byte 0x%02x written at %zu", b, i);
        if (bEscaped) {
            bEscaped = false;
            continue;
        }
        if (b == '\\')
            bEscaped = true;
        else if (b == '{')
            nDepth++;
        else if (b == '}')
            FUZZ_CHECK(--nDepth > 0 || i + 3 >= rtf.cch, "the outer group ends at %zu of %zu", i, rtf.cch);
    }
    FUZZ_CHECK(nDepth == 0, "%d groups left open", nDepth);
}

/* The date a document is written at changes with the minute: not the document's. */
static std::string WithoutDate(const struct Buffer &rtf)
{
    std::string str(rtf.pch, rtf.cch);
    size_t i = str.find("{\\revtim");
    if (i != std::string::npos)
        str.erase(i, str.find('}', i) + 1 - i);
    return str;
}

/* Where two texts part: the first difference and a little of what leads up to it. */
static void CheckSame(const std::string &str1, const std::string &str2, const char *szWhat)
{
    if (str1 == str2)
        return;
    size_t i = 0;
    while (i < str1.size() && i < str2.size() && str1[i] == str2[i])
        i++;
    size_t iFrom = i > 60 ? i - 60 : 0;
    FUZZ_CHECK(false, "%s from byte %zu:\n%s\n---\n%s", szWhat, i, str1.substr(iFrom, 160).c_str(),
               str2.substr(iFrom, 160).c_str());
}

/* Files are read as they are, to the byte: no NUL after them. */
static struct Document *Read(const char *pch, size_t cch, int *pcDropped)
{
    char *pchCopy = (char *)malloc(cch > 0 ? cch : 1);
    memcpy(pchCopy, pch, cch);
    struct Document *pDoc = DocNew("fuzz");
    FUZZ_CHECK(pDoc != NULL, "no memory for a new document");
    *pcDropped = 0;
    struct RtfUnknownCodePage unknown;
    FUZZ_CHECK(RtfRead(pDoc, pchCopy, cch, pcDropped, &unknown), "memory ran out reading %zu bytes", cch);
    free(pchCopy);
    FUZZ_CHECK(*pcDropped >= 0, "%d left out", *pcDropped);
    /* A code page the platform lacks is never the one the text is read in. */
    FUZZ_CHECK(!unknown.bUnknown || SeamHasCodePage(unknown.nReadAs), "code page %d read as %u, which is unknown too",
               unknown.nAsked, unknown.nReadAs);
    return pDoc;
}

/* Where the file is cut short: anywhere, but the same for the same bytes. */
static size_t CutAt(const uint8_t *pb, size_t cb)
{
    uint32_t h = 2166136261u;
    for (size_t i = 0; i < cb; i++)
        h = (h ^ pb[i]) * 16777619u;
    return h % (cb + 1);
}

/* The dump in both forms; a document the same as itself; against another,
   a difference told or none. */
static void CheckDump(const struct Document *pDoc, const struct Document *pOther)
{
    struct Buffer text, json, same, other;
    memset(&text, 0, sizeof text);
    memset(&json, 0, sizeof json);
    memset(&same, 0, sizeof same);
    memset(&other, 0, sizeof other);
    DumpText(pDoc, &text);
    FUZZ_CHECK(!text.bFailed && text.cch > 0 && IsUtf8(text.pch, text.cch), "the dump in words is not whole UTF-8");
    /* JSON: whole UTF-8, every control character escaped, a paragraph a
       line (its form is the unit tests'; reading it here would double the
       target's cost). */
    DumpJson(pDoc, &json);
    FUZZ_CHECK(!json.bFailed && IsUtf8(json.pch, json.cch), "the dump as JSON is not whole UTF-8");
    size_t cLines = 0;
    for (size_t i = 0; i < json.cch; i++) {
        FUZZ_CHECK((unsigned char)json.pch[i] >= 0x20 || json.pch[i] == '\n', "byte 0x%02x in the JSON at %zu",
                   (unsigned char)json.pch[i], i);
        cLines += json.pch[i] == '\n';
    }
    FUZZ_CHECK(cLines == (size_t)pDoc->cParas + 2, "%zu lines of JSON for %d paragraphs", cLines, pDoc->cParas);
    FUZZ_CHECK(DumpCompare(pDoc, pDoc, &same) == 0 && same.cch == 0, "a document differs from itself: %.200s",
               same.pch);
    int bDiffer = DumpCompare(pDoc, pOther, &other);
    FUZZ_CHECK(!other.bFailed && (bDiffer ? other.cch > 0 : other.cch == 0), "a difference of %zu bytes told for %d",
               other.cch, bDiffer);
    BufferFree(&text);
    BufferFree(&json);
    BufferFree(&same);
    BufferFree(&other);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    int cDropped;
    struct Document *pCut = Read((const char *)pb, CutAt(pb, cb), &cDropped);
    CheckModel(pCut);

    struct Document *pDoc = Read((const char *)pb, cb, &cDropped);
    std::string strText = CheckModel(pDoc);
    CheckDump(pDoc, pCut);
    DocFree(pCut);

    struct Buffer rtf1, rtf2;
    memset(&rtf1, 0, sizeof rtf1);
    memset(&rtf2, 0, sizeof rtf2);
    RtfWrite(pDoc, &rtf1);
    CheckWritten(rtf1);
    struct Document *pAgain = Read(rtf1.pch, rtf1.cch, &cDropped);
    FUZZ_CHECK(cDropped == 0, "%d items of our own RTF left out", cDropped);
    std::string strAgain = CheckModel(pAgain);
    CheckSame(strText, strAgain, "read back, the text differs");
    RtfWrite(pAgain, &rtf2);
    CheckSame(WithoutDate(rtf1), WithoutDate(rtf2), "written again, the RTF differs");

    BufferFree(&rtf1);
    BufferFree(&rtf2);
    DocFree(pDoc);
    DocFree(pAgain);
    return 0;
}
