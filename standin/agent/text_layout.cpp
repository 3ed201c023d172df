/* text_layout.cpp - words of mixed fonts and colours, wrapped into lines. */
#include "text_layout.h"
#include "agent_helpers.h"

// Text becomes an array of words that point into the caller's buffer, which must outlive them.
// SplitWords appends one run of a single font and colour after the cWords already there and
// answers the new total, so runs of different looks can be chained. LayOutWords then measures the
// words and gives each its place, and DrawWords paints the first cShown of them at those places,
// so words can appear one by one without shifting.
int SplitWords(const char *pch, int cch, HFONT hFont, COLORREF crText, struct LaidWord *aWord, int cWords)
{
    const char *pchEnd = pch + cch;
    BOOL bBreak = FALSE;

    while (pch < pchEnd) {
        if (IsBlank(*pch)) {
            // Kept until the next word starts, so several newlines in a row still make one break
            // and no empty line.
            bBreak |= *pch == '\n';
            pch++;
            continue;
        }
        struct LaidWord *pWord = &aWord[cWords++];
        ZeroMemory(pWord, sizeof *pWord);
        pWord->pch = pch;
        while (pch < pchEnd && !IsBlank(*pch))
            pch++;
        pWord->cch = (int)(pch - pWord->pch);
        pWord->hFont = hFont;
        pWord->crText = crText;
        pWord->bBreakBefore = bBreak;
        bBreak = FALSE;
    }
    return cWords;
}

/* Sets the baseline of the words iFirst..iEnd-1, one line, from its top. */
static int FinishLine(struct LaidWord *aWord, int iFirst, int iEnd, const int *acyAscent,
                      const int *acyDescent, int yTop)
{
    // Mixed fonts share one baseline: ascents 13 and 12 with descents 3 and 4 put it 13 below
    // yTop, and the next line starts at 17.
    int cyAscent = 0, cyDescent = 0;
    for (int i = iFirst; i < iEnd; i++) {
        cyAscent = Larger(cyAscent, acyAscent[i - iFirst]);
        cyDescent = Larger(cyDescent, acyDescent[i - iFirst]);
    }
    for (int i = iFirst; i < iEnd; i++)
        aWord[i].y = yTop + cyAscent;
    // No space is drawn after a line's last word, even if the next word looks the same.
    if (iEnd > iFirst)
        aWord[iEnd - 1].cxSpace = 0;
    return yTop + cyAscent + cyDescent;
}

// Fills lines greedily in one pass. A word's x is known at once, but its y must wait until the
// line closes and its tallest ascent is known.
SIZE LayOutWords(HDC hdc, struct LaidWord *aWord, int cWords, int cxMax)
{
    /* The fonts' heights, per word of the line being filled. */
    int acyAscent[64], acyDescent[64];
    SIZE size = { 0, 0 };
    int iLineStart = 0, x = 0;
    HGDIOBJ hOldFont = GetCurrentObject(hdc, OBJ_FONT);

    for (int i = 0; i < cWords; i++) {
        struct LaidWord *pWord = &aWord[i];
        TEXTMETRICA tm;
        SIZE sizeWord, sizeSpace;
        if (SelectObject(hdc, pWord->hFont) == NULL || !GetTextMetricsA(hdc, &tm) ||
            !GetTextExtentPoint32A(hdc, pWord->pch, pWord->cch, &sizeWord) ||
            !GetTextExtentPoint32A(hdc, " ", 1, &sizeSpace)) {
            // A word that cannot be measured takes no room, but the layout goes on.
            ZeroMemory(&tm, sizeof tm);
            sizeWord.cx = sizeWord.cy = sizeSpace.cx = sizeSpace.cy = 0;
        }
        pWord->cx = sizeWord.cx;
        pWord->cxSpace = sizeSpace.cx;

        // The height arrays hold 64 words, so a 65th starts a new line even if it would fit.
        BOOL bFull = i - iLineStart == (int)(sizeof acyAscent / sizeof acyAscent[0]);
        // With cxMax 230, a word 40 wide at x 200 wraps. The first word of a line never does, so
        // an overlong one stands there whole and size.cx may exceed cxMax.
        if (i > iLineStart && (pWord->bBreakBefore || bFull || x + pWord->cx > cxMax)) {
            size.cy = FinishLine(aWord, iLineStart, i, acyAscent, acyDescent, size.cy);
            iLineStart = i;
            x = 0;
        }
        acyAscent[i - iLineStart] = tm.tmAscent;
        acyDescent[i - iLineStart] = tm.tmDescent;
        pWord->x = x;
        size.cx = Larger(size.cx, x + pWord->cx);
        x += pWord->cx + pWord->cxSpace;
    }
    if (cWords > iLineStart)
        size.cy = FinishLine(aWord, iLineStart, cWords, acyAscent, acyDescent, size.cy);
    SelectObject(hdc, hOldFont);
    return size;
}

void DrawWords(HDC hdc, const struct LaidWord *aWord, int cShown, int xOrigin, int yOrigin)
{
    HGDIOBJ hOldFont = GetCurrentObject(hdc, OBJ_FONT);
    // FinishLine stored baselines in y, not tops.
    UINT uOldAlign = SetTextAlign(hdc, TA_BASELINE | TA_LEFT);
    int nOldMode = SetBkMode(hdc, TRANSPARENT);

    for (int i = 0; i < cShown; i++) {
        const struct LaidWord *pWord = &aWord[i];
        SelectObject(hdc, pWord->hFont);
        SetTextColor(hdc, pWord->crText);
        TextOutA(hdc, xOrigin + pWord->x, yOrigin + pWord->y, pWord->pch, pWord->cch);
        /* The space too, so that an underline runs on to the next word of
           the same look; a space in another font would leave a gap anyway. */
        if (pWord->cxSpace > 0 && i + 1 < cShown && aWord[i + 1].hFont == pWord->hFont &&
            aWord[i + 1].crText == pWord->crText)
            TextOutA(hdc, xOrigin + pWord->x + pWord->cx, yOrigin + pWord->y, " ", 1);
    }
    SetBkMode(hdc, nOldMode);
    SetTextAlign(hdc, uOldAlign);
    SelectObject(hdc, hOldFont);
}
