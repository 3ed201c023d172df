/*
 * text_calls.cpp - the calls that put text into a document: plain and
 * bordered text, AutoText, dates, symbols and hyperlinks.
 */
#include "text_calls.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "standin_internal.h"
#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_write.h"
#include "arguments.h"
#include "format_calls.h"

// The handlers check their arguments before they touch the document, and refuse with a note that
// begins with the call's name. Plain, bordered and glossary text then goes in through
// WriteFromCaller, while date fields, symbols and links become items added to the current
// paragraph, with their details filled in afterwards. If a date field's or link's texts cannot be
// stored, the item is taken off again, so no half-made one stays behind. A failed text write, by
// contrast, may leave part of the text in place.
int WriteText(struct Document *pDoc, const struct WTEXT_WriteText_Args *pArgs, const char *szName)
{
    if (pArgs->szText == NULL)
        return Refuse("%s: no text (NULL): nothing written", szName);
    if (!WriteFromCaller(pDoc, pArgs->szText, strlen(pArgs->szText)))
        return Refuse("%s: out of memory: the text is not written, or not whole", szName);
    return 1;
}

/* A box of paragraphs of its own. */
int WriteBorderedText(struct Document *pDoc, const struct WTEXT_WriteBorderedText_Args *pArgs, const char *szName)
{
    const char *szText = pArgs->szText;
    int nStyle = pArgs->nBorderStyle, xLeft = pArgs->xLeft, cxWidth = pArgs->cxWidth, nAlign = pArgs->nAlignment;
    if (szText == NULL)
        return Refuse("%s: no text (NULL): nothing written", szName);
    // Style 0 needs no control word; a positive style is accepted only if RtfBorderWord has one
    // for it.
    if (nStyle < 0 || (nStyle > 0 && RtfBorderWord(nStyle) == NULL))
        return Refuse("%s: border style %d unknown (0 to 11)", szName, nStyle);
    // Added as long long, because an xLeft near the largest int plus the width would overflow an
    // int and could slip past the comparison.
    if (xLeft < 0 || cxWidth < 1 || (long long)xLeft + cxWidth > DOC_TEXT_WIDTH / DOC_TWIPS_PER_POINT)
        return Refuse("%s: a box %d points wide at %d does not fit the %d points between the margins", szName,
                      cxWidth, xLeft, DOC_TEXT_WIDTH / DOC_TWIPS_PER_POINT);
    if (!ValidColour(pArgs->nShadingColour, szName, "shading colour")
        || !ValidColour(pArgs->nBorderColour, szName, "border colour"))
        return 0;
    if (nAlign < 0 || nAlign > 3)
        return Refuse("%s: alignment %d unknown (0 left, 1 centre, 2 right, 3 justified)", szName, nAlign);
    if (pArgs->nPadAcross < 0 || pArgs->nPadAcross > 31 || pArgs->nPadDown < 0 || pArgs->nPadDown > 31)
        return Refuse("%s: padding %d, %d points is not 0 to 31", szName, pArgs->nPadAcross, pArgs->nPadDown);

    // A paragraph that already holds something is ended first, so that its content stays out of
    // the box; an empty one becomes the box's first.
    if (DocCurrentParagraph(pDoc)->cItems > 0 && !DocEndParagraph(pDoc))
        return Refuse("%s: out of memory: nothing written", szName);
    // The changes are made in a copy and handed over together by DocSetParaFormat.
    struct ParaFormat pf = *DocParaFormat(pDoc, DocCurrentParagraph(pDoc));
    struct ParaFormat *ppf = &pf;
    int nAlignAfter = ppf->nAlign;     /* the box's own alignment ends with it */
    ppf->nAlign = nAlign;
    ppf->bBox = 1;
    ppf->nBorderStyle = nStyle;
    // The caller's measures are in points and the document's in twips, twenty to a point: a width
    // of 72 is stored as 1440.
    ppf->xLeft = DOC_TWIPS_PER_POINT * xLeft;
    ppf->cxWidth = DOC_TWIPS_PER_POINT * cxWidth;
    ppf->crShading = (DocColour)pArgs->nShadingColour;
    // A border colour of -1 becomes black, while the shading colour above is stored as given.
    ppf->crBorder = pArgs->nBorderColour == -1 ? DOC_RGB(0, 0, 0) : (DocColour)pArgs->nBorderColour;
    ppf->bBoxShadow = pArgs->bShadow != 0;
    ppf->nPadX = DOC_TWIPS_PER_POINT * pArgs->nPadAcross;
    ppf->nPadY = DOC_TWIPS_PER_POINT * pArgs->nPadDown;
    if (!DocSetParaFormat(pDoc, DocCurrentParagraph(pDoc), &pf))
        return Refuse("%s: out of memory: nothing written", szName);

    /* Each line its own boxed paragraph; what follows the box is outside it. */
    const char *pch = szText;
    int bWritten = 1;
    // For "a\r\nb\n" the first round writes "a" and breaks with 1, as more follows; the second
    // writes "b", breaks with 0 and stops, so a closing line break adds no empty line to the box.
    for (;;) {
        const char *pchBreak = pch + strcspn(pch, "\r\n");
        // After a failure the remaining lines are still walked through, but bWritten keeps both
        // calls from running.
        bWritten = bWritten && WriteFromCaller(pDoc, pch, (size_t)(pchBreak - pch));
        if (*pchBreak == '\0')
            break;
        // "\r\n" is one break; a lone "\r" or "\n" is one too, so "\n\r" makes two.
        pch = pchBreak + (pchBreak[0] == '\r' && pchBreak[1] == '\n' ? 2 : 1);
        bWritten = bWritten && DocBreakParagraph(pDoc, *pch != '\0');
        if (*pch == '\0')
            break;
    }
    // Still boxed when the text did not end in a line break, or a write failed. DocEndParagraph
    // stands before bWritten so that it runs even then.
    if (DocParaFormat(pDoc, DocCurrentParagraph(pDoc))->bBox)
        bWritten = DocEndParagraph(pDoc) && bWritten;
    // Read again, because the current paragraph is now the one after the box; only its alignment
    // is put back to what it was before.
    pf = *DocParaFormat(pDoc, DocCurrentParagraph(pDoc));
    pf.nAlign = nAlignAfter;
    bWritten = DocSetParaFormat(pDoc, DocCurrentParagraph(pDoc), &pf) && bWritten;
    if (!bWritten)
        return Refuse("%s: out of memory: the text is not written, or not whole", szName);
    return 1;
}

/* The built-in glossary; the names are matched whatever their case. */
static const struct { const char *szName, *szText; } aGlossary[] = {
    { "Attention:", "Attention:" },
    { "Best regards,", "Best regards," },
    { "Confidential", "CONFIDENTIAL" },
    { "Kind regards,", "Kind regards," },
    { "Reference:", "Reference:" },
    { "Subject:", "Subject:" },
    { "Sincerely yours,", "Sincerely yours," },
    { "Yours faithfully,", "Yours faithfully," },
    { "Yours sincerely,", "Yours sincerely," },
};

int InsertAutoText(struct Document *pDoc, const struct WINSERT_AutoText_Args *pArgs, const char *szName)
{
    const char *szEntry = pArgs->szEntry;
    if (szEntry == NULL)
        return Refuse("%s: no entry name (NULL): nothing inserted", szName);
    const char *szText = NULL;
    // The loop ends at the first match: "confidential" finds the third row and gives
    // "CONFIDENTIAL".
    for (size_t i = 0; i < sizeof aGlossary / sizeof aGlossary[0] && szText == NULL; i++)
        if (lstrcmpiA(aGlossary[i].szName, szEntry) == 0)
            szText = aGlossary[i].szText;
    if (szText == NULL) {
        JournalNote("%s: no AutoText entry \"%s\": its name is inserted", szName, szEntry);
        szText = szEntry;
    }
    if (!WriteFromCaller(pDoc, szText, strlen(szText)))
        return Refuse("%s: out of memory: the text is not written, or not whole", szName);
    return 1;
}

/* The date and time now in a format picture: runs of date letters (d, M, y,
   g) and of time letters (h, H, m, s, t) go to the platform's formatting,
   'quoted' text and everything else is taken as it is. */
static int FormatNow(const char *szFormat, LCID lcid, char *szOut, size_t cchOut)
{
    SYSTEMTIME st;
    // The clock is read once, so that all pieces show the same moment, even around midnight.
    GetLocalTime(&st);
    // An empty picture means the locale's own short date.
    if (szFormat[0] == '\0')
        return GetDateFormatA(lcid, DATE_SHORTDATE, &st, NULL, szOut, (int)cchOut) > 0;

    size_t cch = 0;
    for (const char *pch = szFormat; *pch != '\0';) {
        char szPiece[128];
        // Case decides: M is a month and goes with the date letters, m a minute and goes with the
        // time letters. "d MMMM yyyy" is taken in five pieces: three pictures and two spaces. The
        // loop's test matters here, as strchr would find a terminator in either set.
        const char *szLetters = strchr("dMyg", *pch) != NULL ? "dMyg" : strchr("hHmst", *pch) != NULL ? "hHmst" : NULL;
        size_t cchPiece;
        if (szLetters != NULL) {
            size_t cchPicture = strspn(pch, szLetters);
            char szPicture[64];
            // lstrcpynA's count includes the terminator, so "yyyy" passes 5; a run of 64 letters
            // or more is cut to 63.
            lstrcpynA(szPicture, pch, (int)(cchPicture < sizeof szPicture ? cchPicture + 1 : sizeof szPicture));
            pch += cchPicture;
            int n = szLetters[0] == 'd' ? GetDateFormatA(lcid, 0, &st, szPicture, szPiece, sizeof szPiece)
                                        : GetTimeFormatA(lcid, 0, &st, szPicture, szPiece, sizeof szPiece);
            if (n <= 0)
                return 0;
            // The platform's count includes the terminator: "2025" returns 5 and gives a piece of
            // 4.
            cchPiece = (size_t)n - 1;
        } else if (*pch == '\'') {
            cchPiece = 0;
            // Inside quotes, 'o''clock' gives o'clock: the doubled quote is not followed by a
            // break, its second half is copied, and the single one at the end stops the loop.
            for (pch++; *pch != '\0' && cchPiece < sizeof szPiece; pch++) {
                if (*pch == '\'' && pch[1] != '\'')
                    break;
                if (*pch == '\'')
                    pch++;      /* '' stands for one quote */
                szPiece[cchPiece++] = *pch;
            }
            // At the end of the picture instead if the quote was left open, with nothing to step
            // over.
            if (*pch == '\'')
                pch++;
        } else {
            szPiece[0] = *pch++;
            cchPiece = 1;
        }
        // Equality fails too, as the terminator needs a byte: 511 fit in a buffer of 512. A result
        // too long is refused, not cut.
        if (cch + cchPiece >= cchOut)
            return 0;
        memcpy(szOut + cch, szPiece, cchPiece);
        cch += cchPiece;
    }
    szOut[cch] = '\0';
    return 1;
}

int InsertDateTime(struct Document *pDoc, const struct WINSERT_DateTime_Args *pArgs, const char *szName)
{
    const char *szFormat = pArgs->szFormat;
    int nFixed = pArgs->nFixed;
    // Locale 0 means the user's own, and skips the validity check below.
    LCID lcid = pArgs->nLocale == 0 ? LOCALE_USER_DEFAULT : (LCID)pArgs->nLocale;
    if (szFormat == NULL)
        return Refuse("%s: no format (NULL): nothing inserted", szName);
    if (nFixed != 0 && nFixed != 1)
        return Refuse("%s: %d unknown (0 a date field, 1 fixed text): nothing inserted", szName, nFixed);
    if (pArgs->nLocale != 0 && !IsValidLocale(lcid, LCID_SUPPORTED))
        return Refuse("%s: locale %d unknown: nothing inserted", szName, pArgs->nLocale);
    char szNow[512];
    // Needed for a field as well as for fixed text: the field keeps this as the text it shows.
    if (!FormatNow(szFormat, lcid, szNow, sizeof szNow))
        return Refuse("%s: the format \"%s\" gives no date: nothing inserted", szName, szFormat);
    /* The platform's date is in its own code page. */
    struct Buffer now;
    memset(&now, 0, sizeof now);
    // Appending nothing still allocates a terminated block, so pch is not NULL even if the format
    // gives no characters, as '' does.
    BufferAppend(&now, "", 0);
    BufferAppendFromCodePage(&now, GetACP(), szNow, strlen(szNow));
    if (now.bFailed) {
        BufferFree(&now);
        return Refuse("%s: out of memory", szName);
    }
    if (nFixed) {
        int bWritten = DocWriteText(pDoc, now.pch, now.cch);
        // Fixed text is written from the buffer, which is then freed whether or not the write
        // succeeded.
        BufferFree(&now);
        return bWritten ? 1 : Refuse("%s: out of memory: nothing inserted", szName);
    }
    struct DocItem *pItem = DocAddItem(pDoc, DocCurrentParagraph(pDoc), ITEM_DATE, &pDoc->cf);
    // The format is stored before the item gets now.pch, so on failure the buffer is still this
    // function's to free.
    if (pItem == NULL || (DocItemMoreOf(pItem)->szInstr = FromCaller(pDoc, szFormat, strlen(szFormat))) == NULL) {
        BufferFree(&now);
        if (pItem != NULL)
            DocRemoveLastItem(pDoc, DocCurrentParagraph(pDoc));
        return Refuse("%s: out of memory", szName);
    }
    // From here the buffer must not be freed.
    DocItemMoreOf(pItem)->szText = now.pch;    /* the item's now */
    return 1;
}

int InsertSymbol(struct Document *pDoc, const struct WINSERT_Symbol_Args *pArgs, const char *szName)
{
    int nChar = pArgs->nCharacter, bUnicode = pArgs->bUnicode;
    const char *szFont = pArgs->szFont;
    if (bUnicode != 0 && bUnicode != 1)
        return Refuse("%s: %d unknown (0 the font's character set, 1 Unicode): nothing inserted", szName, bUnicode);
    // Half of a surrogate pair is no character by itself, so 0xd800 to 0xdfff are refused.
    if (nChar < (bUnicode ? 0x20 : 1) || nChar > (bUnicode ? 0xffff : 255) || (nChar >= 0xd800 && nChar <= 0xdfff))
        return Refuse("%s: character %d is not in the %s: nothing inserted", szName, nChar,
                      bUnicode ? "Basic Multilingual Plane" : "font's 255");
    // Reached only with bUnicode 0, as the Unicode range starts at 0x20.
    if (nChar == '\n' || nChar == '\r')
        return Refuse("%s: character %d is a line break, which WPARAGRAPH_Add makes: nothing inserted", szName, nChar);
    if (!ValidColour(pArgs->nColour, szName, "colour"))
        return 0;
    // A copy, so that the symbol's font and colour do not carry over to the text written after it.
    struct CharFormat cf = pDoc->cf;
    if (szFont == NULL)
        JournalNote("%s: no font (NULL): the text's font is used", szName);
    // An empty name keeps the text's font as NULL does, but without a note.
    if (szFont != NULL && szFont[0] != '\0')
        cf.iFont = DocFont(pDoc, szFont, FontCharSet(szFont));
    if (pArgs->nColour != -1)
        cf.crColour = (DocColour)pArgs->nColour;
    // A negative font index means that DocFont failed; no item is added then, and the call is
    // refused as out of memory.
    struct DocItem *pItem = cf.iFont >= 0 ? DocAddItem(pDoc, DocCurrentParagraph(pDoc), ITEM_SYMBOL, &cf) : NULL;
    if (pItem == NULL)
        return Refuse("%s: out of memory", szName);
    DocItemMoreOf(pItem)->nChar = nChar;
    DocItemMoreOf(pItem)->bUnicode = bUnicode;
    return 1;
}

/* The address is shown when there is no text to show. */
int InsertHyperLink(struct Document *pDoc, const struct WINSERT_HyperLink_Args *pArgs, const char *szName)
{
    const char *szAddress = pArgs->szAddress, *szTip = pArgs->szScreenTip, *szShown = pArgs->szDisplayText;
    if (szAddress == NULL || szAddress[0] == '\0')
        return Refuse("%s: no address: nothing inserted", szName);
    if (szTip == NULL)
        JournalNote("%s: no screen tip (NULL): the link has none", szName);
    if (szShown == NULL)
        JournalNote("%s: no text to show (NULL): the address is shown", szName);
    // An empty text to show is replaced without a note, unlike NULL.
    if (szShown == NULL || szShown[0] == '\0')
        szShown = szAddress;
    struct DocItem *pItem = DocAddItem(pDoc, DocCurrentParagraph(pDoc), ITEM_HYPERLINK, &pDoc->cf);
    struct DocItemMore *pMore = pItem != NULL ? DocItemMoreOf(pItem) : NULL;
    // Evaluated left to right: pMore is NULL only when pItem is, and that is tested first. A
    // missing tip is passed over, while a tip that cannot be stored fails the whole link.
    if (pItem == NULL || (pMore->szInstr = FromCaller(pDoc, szAddress, strlen(szAddress))) == NULL
        || (pMore->szText = FromCaller(pDoc, szShown, strlen(szShown))) == NULL
        || (szTip != NULL && (pMore->szTip = FromCaller(pDoc, szTip, strlen(szTip))) == NULL)) {
        // Nothing was added since, so the last item is this link.
        if (pItem != NULL)
            DocRemoveLastItem(pDoc, DocCurrentParagraph(pDoc));
        return Refuse("%s: out of memory", szName);
    }
    return 1;
}
