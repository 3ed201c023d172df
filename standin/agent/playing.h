/*
 * playing.h - the character playing the requests, one after another, with
 * its pop-up menu; used from the character's thread only.  It moves, shows
 * and hides the character's window, and answers the pose to draw.
 */
#ifndef PLAYING_H
#define PLAYING_H

#include <windows.h>

#include "animations.h"

/* Plays in hCharacterWnd, now at x, y and hidden; hMenuOwnerWnd, a window
   never shown, owns the pop-up menu. */
void PlayingStart(HWND hCharacterWnd, HWND hMenuOwnerWnd, int x, int y);
/* Frees what plays; the windows are the caller's. */
void PlayingEnd(void);

/* The pose of now, to be drawn. */
const struct Pose *PlayingPose(void);

/* The character window's messages: a tick of its timer, or a wake (something
   was queued or stopped); a close of the character (WM_AGENT_CLOSE), which
   destroys the window; WM_CLOSE, from elsewhere, which only hides it. */
void PlayingOnTick(void);
void PlayingOnAgentClose(void);
void PlayingOnClose(void);

#endif
