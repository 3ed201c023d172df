/* balloon_look.cpp - see balloon_look.h. */
#include "balloon_look.h"

// Makes the agent's fonts and paints a balloon's fill and frame; no state is kept between calls,
// so the caller must delete the font it gets and still owns the region it passes.
HFONT CreateAgentFont(int nHeight, int fLook)
{
    // A negative height is matched against the character height, the cell less its internal
    // leading.
    return CreateFontA(-nHeight, 0, 0, 0, (fLook & FONT_BOLD) ? FW_BOLD : FW_NORMAL, (fLook & FONT_ITALIC) != 0,
                       (fLook & FONT_UNDERLINE) != 0, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                       (fLook & FONT_SHARP) ? NONANTIALIASED_QUALITY : ANTIALIASED_QUALITY,
                       VARIABLE_PITCH | FF_SWISS, "Tahoma");
}

BOOL PaintBalloonShape(HDC hdc, HRGN hrgnShape)
{
    HBRUSH hFill = CreateSolidBrush(BALLOON_FILL_COLOUR);
    HBRUSH hBorder = CreateSolidBrush(BALLOON_BORDER_COLOUR);
    BOOL bPainted = hFill != NULL && hBorder != NULL && FillRgn(hdc, hrgnShape, hFill) &&
                    FrameRgn(hdc, hrgnShape, hBorder, 1, 1);
    if (hFill != NULL)
        DeleteObject(hFill);
    if (hBorder != NULL)
        DeleteObject(hBorder);
    return bPainted;
}
