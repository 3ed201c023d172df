/*
 * frame.h - one frame of the character, drawn from a pose and nothing else.
 *
 * The frame is CHARACTER_WIDTH by CHARACTER_HEIGHT pixels; what is not the
 * character is KEY_COLOUR, which the window lets the desktop show through.
 * The drawing keeps no state but the GDI objects FrameToolsMake makes.
 */
#ifndef FRAME_H
#define FRAME_H

#include <windows.h>

#include "animations.h"

#define CHARACTER_WIDTH 132
#define CHARACTER_HEIGHT 156
#define KEY_COLOUR RGB(255, 0, 255)

/* Points of the frame, before a pose shifts them. */
extern const POINT ptLeftShoulder, ptRightShoulder;
#define HEAD_TOP_Y 40           /* a balloon above points here, at the middle */
#define HEAD_SIDE_Y 72          /* a balloon beside points here */
#define HEAD_SIDE_INSET 24      /* ... this far in from either side */

/* The art and the fonts of the effects; FALSE if any could not be made.
   FrameToolsFree frees whatever was made, either way. */
BOOL FrameToolsMake(void);
void FrameToolsFree(void);

/* The frame of the pose at 0, 0 of hdc; every pen and brush it makes is
   gone again once it returns. */
void DrawFrame(HDC hdc, const struct Pose *pPose);

#endif
