/*
 * balloon_look.h - how the agent's writing and balloons look, the speech
 * balloon and the question balloon alike: their fonts, their colours, and
 * the fill and frame of a balloon's shape.
 */
#ifndef BALLOON_LOOK_H
#define BALLOON_LOOK_H

#include <windows.h>

#define BALLOON_FILL_COLOUR RGB(255, 255, 225)
#define BALLOON_BORDER_COLOUR RGB(70, 70, 70)

enum FontLook { FONT_ITALIC = 1, FONT_UNDERLINE = 2, FONT_BOLD = 4,
                FONT_SHARP = 8 /* no smoothing: for text on a key colour */ };

/* Tahoma, or whatever the system has like it, nHeight pixels from the top
   of its capitals to the bottom of its descenders; fLook: FontLook flags.
   NULL if it could not be made. */
HFONT CreateAgentFont(int nHeight, int fLook);

/* Fills the balloon's shape and draws its one-pixel border; FALSE if it
   could not. */
BOOL PaintBalloonShape(HDC hdc, HRGN hrgnShape);

#endif
