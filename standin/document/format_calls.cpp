/*
 * format_calls.cpp - the calls that set how text looks and how the
 * document is kept: view, settings, fonts, colours, attributes, alignment.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin_internal.h"
#include "calls.h"
#include "rtf_words.h"

int ChangeView(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    static const int anViewKind[] = { 0, 4, 2, 1, 5 };    /* normal, outline, page layout, web layout */
    int nView = aArg[0].n;
    if (nView < 1 || nView > 4)
        return Refuse("%s: view %d unknown (1 normal, 2 outline, 3 page layout, 4 web layout)", szName, nView);
    pDoc->nViewKind = anViewKind[nView];
    return 1;
}

int SetSetting(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    int nSetting = aArg[0].n, bOn = aArg[1].n != 0, nScope = aArg[2].n;
    if (nScope != 0 && nScope != 1)
        return Refuse("%s: scope %d unknown (0 this document, 1 also those opened later)", szName, nScope);
    if (nSetting == SETTING_HYPHENATION) {
        pDoc->bHyphenate = bOn;
        if (nScope)
            DocumentDefaults()->bHyphenate = bOn;
    } else if (nSetting == SETTING_WIDOW_CONTROL) {
        pDoc->bWidowControl = bOn;
        if (nScope)
            DocumentDefaults()->bWidowControl = bOn;
    } else if (nSetting == SETTING_CHECK_SPELLING) {
        pDoc->bCheckSpelling = bOn;
        pDoc->cf.bNoProof = !bOn;
        if (nScope)
            DocumentDefaults()->bCheckSpelling = bOn;
    } else {
        return Refuse("%s: setting %d unknown (12 hyphenation, 13 widow control, 42 spelling as you type)",
                      szName, nSetting);
    }
    return 1;
}

static const char *const aszSymbolFonts[] = { "Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings", "Marlett" };

int FontCharSet(const char *szFont)
{
    for (size_t i = 0; i < sizeof aszSymbolFonts / sizeof aszSymbolFonts[0]; i++)
        if (lstrcmpiA(szFont, aszSymbolFonts[i]) == 0)
            return SYMBOL_CHARSET;
    return -1;
}

/* font, size, bold, colour, character set, italic, underline, strike, kerning:
   a whole font, so what it does not name (shadow, capitals...) goes off. */
static int SetWholeFont(struct Document *pDoc, const union StandinWord *aArg, const char *szName, int bWholeDocument)
{
    const char *szFont = aArg[0].sz;
    int nSize = aArg[1].n, nColour = aArg[3].n, nCharSet = aArg[4].n;
    if (szFont == NULL || szFont[0] == '\0')
        return Refuse("%s: no font name: font unchanged", szName);
    if (nSize < 0 || nSize > DOC_MAX_HALF_POINTS / 2)
        return Refuse("%s: size %d points is not 1 to 1638 (nor 0, unchanged): font unchanged", szName, nSize);
    if (nCharSet < 0 || nCharSet > 255)
        return Refuse("%s: character set %d is not 0 to 255: font unchanged", szName, nCharSet);
    if (!ValidColour(nColour, szName, "colour"))
        return 0;
    int iFont = DocFont(pDoc, szFont, nCharSet);
    if (iFont < 0)
        return Refuse("%s: out of memory", szName);

    struct CharFormat cf;
    memset(&cf, 0, sizeof cf);
    cf.iFont = iFont;
    cf.nHalfPoints = nSize != 0 ? 2 * nSize : pDoc->cf.nHalfPoints;
    cf.crColour = (DocColour)nColour;
    cf.crUnderline = DOC_AUTOMATIC_COLOUR;
    cf.bBold = aArg[2].n != 0;
    cf.bItalic = aArg[5].n != 0;
    cf.nUnderline = aArg[6].n != 0;
    cf.bStrike = aArg[7].n != 0;
    cf.bKerning = aArg[8].n != 0;
    cf.bNoProof = pDoc->cf.bNoProof;
    pDoc->cf = cf;
    if (!bWholeDocument)
        return 1;

    /* Everything written so far takes it too, but symbols keep their own font. */
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        struct Paragraph *pPara = &pDoc->aParas[iPara];
        cf.bNoProof = pPara->cfMark.bNoProof;
        pPara->cfMark = cf;
        for (int i = 0; i < pPara->cItems; i++) {
            struct DocItem *pItem = &pPara->aItems[i];
            if (pItem->kind == ITEM_SYMBOL || pItem->kind == ITEM_DRAWING)
                continue;
            cf.bNoProof = pItem->cf.bNoProof;
            pItem->cf = cf;
        }
    }
    return 1;
}

int SetFont(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    return SetWholeFont(pDoc, aArg, szName, 0);
}

int SetRangeFont(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    return SetWholeFont(pDoc, aArg, szName, 1);
}

int SetFontName(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szFont = aArg[0].sz;
    if (szFont == NULL || szFont[0] == '\0')
        return Refuse("%s: no font name: font unchanged", szName);
    int iFont = DocFont(pDoc, szFont, FontCharSet(szFont));
    if (iFont < 0)
        return Refuse("%s: out of memory", szName);
    pDoc->cf.iFont = iFont;
    return 1;
}

int SetFontSize(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].n < 1 || aArg[0].n > DOC_MAX_HALF_POINTS / 2)
        return Refuse("%s: size %d points is not 1 to 1638: size unchanged", szName, aArg[0].n);
    pDoc->cf.nHalfPoints = 2 * aArg[0].n;
    return 1;
}

/* The sixteen standard colours, in the order of a 4-bit palette. */
static const DocColour acrStandard[16] = {
    DOC_RGB(0, 0, 0), DOC_RGB(128, 0, 0), DOC_RGB(0, 128, 0), DOC_RGB(128, 128, 0),
    DOC_RGB(0, 0, 128), DOC_RGB(128, 0, 128), DOC_RGB(0, 128, 128), DOC_RGB(192, 192, 192),
    DOC_RGB(128, 128, 128), DOC_RGB(255, 0, 0), DOC_RGB(0, 255, 0), DOC_RGB(255, 255, 0),
    DOC_RGB(0, 0, 255), DOC_RGB(255, 0, 255), DOC_RGB(0, 255, 255), DOC_RGB(255, 255, 255),
};

int SetColourIndex(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].n < 0 || aArg[0].n > 15)
        return Refuse("%s: colour index %d is not 0 to 15: colour unchanged", szName, aArg[0].n);
    pDoc->cf.crColour = acrStandard[aArg[0].n];
    return 1;
}

int SetColour(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (!ValidColour(aArg[0].n, szName, "colour"))
        return 0;
    pDoc->cf.crColour = (DocColour)aArg[0].n;
    return 1;
}

int SetAttribute(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    int nAttribute = aArg[0].n, nValue = 0;
    int *pnField = RtfAttributeField(&pDoc->cf, nAttribute, &nValue);
    if (pnField == NULL)
        return Refuse("%s: attribute %d unknown (1 to 12)", szName, nAttribute);
    *pnField = aArg[1].n != 0 ? nValue : 0;
    return 1;
}

int Align(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].n < 0 || aArg[0].n > 3)
        return Refuse("%s: alignment %d unknown (0 left, 1 centre, 2 right, 3 justified)", szName, aArg[0].n);
    DocCurrentParagraph(pDoc)->pf.nAlign = aArg[0].n;
    return 1;
}
