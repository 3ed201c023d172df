/*
 * text_layout.h - words of mixed fonts and colours placed in lines, as both
 * balloons show them.
 */
#ifndef TEXT_LAYOUT_H
#define TEXT_LAYOUT_H

#include <windows.h>

struct LaidWord {
    const char *pch;    /* the word, not NUL-terminated */
    int cch;
    HFONT hFont;
    COLORREF crText;
    int bBreakBefore;   /* starts a new line */
    int x, y;           /* where it goes: its left end and its line's baseline */
    int cx;             /* its width */
    int cxSpace;        /* the space after it, when the next word is on its line */
};

/* Appends the words of pch..+cch (split at blanks; a line feed breaks the
   line) to aWord; answers how many there are now.  aWord needs room for cch/2+1 more. */
int SplitWords(const char *pch, int cch, HFONT hFont, COLORREF crText, struct LaidWord *aWord, int cWords);
/* Places the words in lines at most cxMax wide; answers the size they take.
   A word its font cannot measure takes no room. */
SIZE LayOutWords(HDC hdc, struct LaidWord *aWord, int cWords, int cxMax);
/* Draws the first cShown words (with their spaces) at xOrigin, yOrigin. */
void DrawWords(HDC hdc, const struct LaidWord *aWord, int cShown, int xOrigin, int yOrigin);

#endif
