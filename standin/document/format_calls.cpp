/*
 * format_calls.cpp - the calls that set how text looks and how the
 * document is kept: view, settings, fonts, colours, attributes, alignment.
 */
#include "format_calls.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "model.h"
#include "rtf_words.h"
#include "standard_colours.h"
#include "open_documents.h"
#include "arguments.h"

// Checks the arguments of a formatting call, then changes the document's state and answers 1, or
// refuses with a note and answers 0. The font and colour handlers set pDoc->cf, the format that
// text written later takes, so text already there keeps its look. SetFont and SetRangeFont share
// SetWholeFont, which for the latter also goes back over the paragraphs and items written so far.
// Align instead changes the current paragraph. Formats of paragraphs and items are shared table
// records, so a change is made on a copy and handed to a DocSet function.
int ChangeView(struct Document *pDoc, const struct WDOCUMENT_ChangeView_Args *pArgs, const char *szName)
{
    // Indexed by nView itself, so slot 0 is only filler that the range check keeps out of reach.
    // View 3 gives 1, the kind DocNew starts with.
    static const int anViewKind[] = { 0, 4, 2, 1, 5 };    /* normal, outline, page layout, web layout */
    int nView = pArgs->nView;
    if (nView < 1 || nView > 4)
        return Refuse("%s: view %d unknown (1 normal, 2 outline, 3 page layout, 4 web layout)", szName, nView);
    pDoc->nViewKind = anViewKind[nView];
    return 1;
}

// The scope is checked before anything is set, so a refused call leaves both the document and the
// defaults alone.
int SetSetting(struct Document *pDoc, const struct WSETTING_SetOnOff_Args *pArgs, const char *szName)
{
    int nSetting = pArgs->nSetting, bOn = pArgs->bOn != 0, nScope = pArgs->nScope;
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
        // Text written from here on carries the opposite flag in its format; runs already written
        // keep theirs.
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

// The whole name must match, in either case: "wingdings" is a symbol font, "Symbol Neu" is not.
// With -1, DocFont leaves a known font's character set as it is and gives a new font the ANSI one.
int FontCharSet(const char *szFont)
{
    for (size_t i = 0; i < sizeof aszSymbolFonts / sizeof aszSymbolFonts[0]; i++)
        if (lstrcmpiA(szFont, aszSymbolFonts[i]) == 0)
            return SYMBOL_CHARSET;
    return -1;
}

/* A whole font, so what it does not name (shadow, capitals...) goes off. */
static int SetWholeFont(struct Document *pDoc, const struct WFONT_SetFont_Args *pArgs, const char *szName,
                        int bWholeDocument)
{
    const char *szFont = pArgs->szFont;
    int nSize = pArgs->nSize, nColour = pArgs->nColour, nCharSet = pArgs->nCharSet;
    if (szFont == NULL || szFont[0] == '\0')
        return Refuse("%s: no font name: font unchanged", szName);
    if (nSize < 0 || nSize > DOC_MAX_HALF_POINTS / 2)
        return Refuse("%s: size %d points is not 1 to 1638 (nor 0, unchanged): font unchanged", szName, nSize);
    if (nCharSet < 0 || nCharSet > 255)
        return Refuse("%s: character set %d is not 0 to 255: font unchanged", szName, nCharSet);
    if (!ValidColour(nColour, szName, "colour"))
        return 0;
    // Comes after the checks, since DocFont may add a font or change the character set of one
    // already listed, which a refused call must not do.
    int iFont = DocFont(pDoc, szFont, nCharSet);
    if (iFont < 0)
        return Refuse("%s: out of memory", szName);

    struct CharFormat cf;
    // Formats are compared and hashed as bytes, padding included; without the zeroing, equal
    // formats could be stored twice.
    memset(&cf, 0, sizeof cf);
    cf.iFont = iFont;
    // Sizes are kept in half points: 12 points become 24, and 0 keeps the present size.
    cf.nHalfPoints = nSize != 0 ? 2 * nSize : pDoc->cf.nHalfPoints;
    cf.crColour = (DocColour)nColour;
    cf.crUnderline = DOC_AUTOMATIC_COLOUR;
    cf.bBold = pArgs->bBold != 0;
    cf.bItalic = pArgs->bItalic != 0;
    cf.nUnderline = pArgs->bUnderline != 0;
    cf.bStrike = pArgs->bStrike != 0;
    cf.bKerning = pArgs->bKerning != 0;
    // Proofing is no part of the font arguments; it follows the spelling setting and so is carried
    // over.
    cf.bNoProof = pDoc->cf.bNoProof;
    pDoc->cf = cf;
    if (!bWholeDocument)
        return 1;

    /* Everything written so far takes it too, but symbols keep their own font. */
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        struct Paragraph *pPara = &pDoc->aParas[iPara];
        // The paragraph mark has a format of its own. Its proofing flag is read before the format
        // is replaced, so unproofed text stays so.
        cf.bNoProof = DocMarkFormat(pDoc, pPara)->bNoProof;
        int bSet = DocSetMarkFormat(pDoc, pPara, &cf);
        for (int i = 0; i < pPara->cItems; i++) {
            struct DocItem *pItem = &DocParaItems(pDoc, pPara)[i];
            if (pItem->kind == ITEM_SYMBOL || pItem->kind == ITEM_DRAWING)
                continue;
            cf.bNoProof = DocItemFormat(pDoc, pItem)->bNoProof;
            // After a first failure the paragraph's other items are left as they are.
            bSet = bSet && DocSetItemFormat(pDoc, pItem, &cf);
        }
        // Paragraphs already done keep the new font, and so does pDoc->cf; nothing is rolled back.
        if (!bSet)
            return Refuse("%s: out of memory: the text written before keeps its font, in part", szName);
    }
    return 1;
}

int SetFont(struct Document *pDoc, const struct WFONT_SetFont_Args *pArgs, const char *szName)
{
    return SetWholeFont(pDoc, pArgs, szName, 0);
}

/* The same arguments as WFONT_SetFont's, by the same list. */
int SetRangeFont(struct Document *pDoc, const struct WFONT_SetRangeFont_Args *pArgs, const char *szName)
{
    // Not initialised: its fields get their values only from the assignments that the list expands
    // to.
    struct WFONT_SetFont_Args font;
#define COPY(name) font.name = pArgs->name;
    STANDIN_WHOLE_FONT(COPY, COPY)
#undef COPY
    return SetWholeFont(pDoc, &font, szName, 1);
}

int SetFontName(struct Document *pDoc, const struct WFONT_SetName_Args *pArgs, const char *szName)
{
    const char *szFont = pArgs->szFont;
    if (szFont == NULL || szFont[0] == '\0')
        return Refuse("%s: no font name: font unchanged", szName);
    int iFont = DocFont(pDoc, szFont, FontCharSet(szFont));
    if (iFont < 0)
        return Refuse("%s: out of memory", szName);
    pDoc->cf.iFont = iFont;
    return 1;
}

int SetFontSize(struct Document *pDoc, const struct WFONT_SetSize_Args *pArgs, const char *szName)
{
    if (pArgs->nSize < 1 || pArgs->nSize > DOC_MAX_HALF_POINTS / 2)
        return Refuse("%s: size %d points is not 1 to 1638: size unchanged", szName, pArgs->nSize);
    pDoc->cf.nHalfPoints = 2 * pArgs->nSize;
    return 1;
}

int SetColourIndex(struct Document *pDoc, const struct WFONT_SetColourIndex_Args *pArgs, const char *szName)
{
    if (pArgs->nIndex < 0 || pArgs->nIndex > 15)
        return Refuse("%s: colour index %d is not 0 to 15: colour unchanged", szName, pArgs->nIndex);
    pDoc->cf.crColour = DocStandardColour(pArgs->nIndex);
    return 1;
}

int SetColour(struct Document *pDoc, const struct WFONT_SetColour_Args *pArgs, const char *szName)
{
    if (!ValidColour(pArgs->nColour, szName, "colour"))
        return 0;
    pDoc->cf.crColour = (DocColour)pArgs->nColour;
    return 1;
}

int SetAttribute(struct Document *pDoc, const struct WFONT_SetOnOff_Args *pArgs, const char *szName)
{
    int nAttribute = pArgs->nAttribute, nValue = 0;
    // Points at the field inside pDoc->cf that the attribute governs; nValue receives what to
    // store there for on, while off stores 0.
    int *pnField = RtfAttributeField(&pDoc->cf, nAttribute, &nValue);
    if (pnField == NULL)
        return Refuse("%s: attribute %d unknown (1 to 12)", szName, nAttribute);
    *pnField = pArgs->bOn != 0 ? nValue : 0;
    return 1;
}

int Align(struct Document *pDoc, const struct WPARAGRAPH_Align_Args *pArgs, const char *szName)
{
    if (pArgs->nAlignment < 0 || pArgs->nAlignment > 3)
        return Refuse("%s: alignment %d unknown (0 left, 1 centre, 2 right, 3 justified)", szName, pArgs->nAlignment);
    // A copy, because other paragraphs may share the record; writing into it would realign them
    // too and no longer fit its stored hash.
    struct ParaFormat pf = *DocParaFormat(pDoc, DocCurrentParagraph(pDoc));
    pf.nAlign = pArgs->nAlignment;
    // When memory runs out the paragraph keeps its old format index. Paragraphs begun after this
    // one take over its alignment.
    if (!DocSetParaFormat(pDoc, DocCurrentParagraph(pDoc), &pf))
        return Refuse("%s: out of memory", szName);
    return 1;
}
