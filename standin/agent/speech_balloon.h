/*
 * speech_balloon.h - the balloon of a speech or a thought, beside the
 * character: its words laid out, said one at a time (a thought shows whole),
 * and the pose that goes with them.  Used from the character's thread only.
 *
 * The balloon window's text is what it shows so far, so that another
 * program can read it.
 */
#ifndef SPEECH_BALLOON_H
#define SPEECH_BALLOON_H

#include <windows.h>

#include "animations.h"

/* Makes the voices' fonts and takes the window the balloon shows in;
   FALSE if a font could not be made.  SpeechBalloonEnd frees either way. */
BOOL SpeechBalloonStart(HWND hBalloonWnd);
void SpeechBalloonEnd(void);

/* Lays out the text (with its speech tags) and shows its balloon pointing
   at the character, whose top-left corner is at xCharacter, yCharacter;
   FALSE when there is nothing to show. */
BOOL SpeechBalloonShow(const char *szText, BOOL bThought, int xCharacter, int yCharacter);
/* ms into the balloon shown: the words said by now, and the pose that goes
   with them set in pPose; FALSE once it is over. */
BOOL SpeechBalloonStep(int ms, struct Pose *pPose);
void SpeechBalloonHide(void);

/* WM_PAINT of the balloon window. */
void SpeechBalloonOnPaint(HWND hWnd);

#endif
