/*
 * character.cpp - the character on the screen, run by a thread of its own.
 *
 * The thread owns two windows: the character (a borderless, always-on-top
 * window whose key colour lets the desktop show through, so that only the
 * robot is seen) and its balloon.  A timer steps whatever request plays;
 * when it ends the next is taken from the queue.  Only this thread touches
 * the state below; the queue is agent.cpp's.
 *
 * The balloon's window text is what it shows so far, the character's its
 * name, so that another program can read both.
 */
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "agent_internal.h"
#include "animations.h"
#include "speech_tags.h"
#include "character_art.h"

// Runs an animated desktop character with a speech balloon, on one thread with a message loop.
// Tick, driven by a timer or a wake message, takes a request, lets BeginPlaying set it up and
// StepPlaying turn the elapsed time into a pose; a pose unlike the one last drawn leads to a
// repaint, which DrawCharacter does off the screen. For speech, BeginSpeech lays out and times the
// words, PlaceBalloon shapes the window and RevealWords uncovers them. The state is in statics, so
// CharacterThread resets it before the windows are made and again after everything is freed.
static const char szCharacterClass[] = "TolvaneCharacter";
static const char szBalloonClass[] = "TolvaneBalloon";
static const char szMenuOwnerClass[] = "TolvaneMenuOwner";

#define CHARACTER_WIDTH 132
#define CHARACTER_HEIGHT 156
#define ART_SCALE 3
#define ART_LEFT 21             /* where the letter grid's top-left cell goes */
#define ART_TOP 44
// Pixels of exactly this colour are transparent, so whatever is drawn over it needs hard edges: a
// blend with it would show as a pink fringe.
#define KEY_COLOUR RGB(255, 0, 255)
#define START_X 240
#define START_Y 180
// About 25 steps a second. Poses are worked out from elapsed time, not from a count of ticks, so a
// late tick skips ahead instead of slowing the playing.
#define TICK_MS 40
#define ID_TICK 1

/* Points of the drawing, in the window, before a pose shifts them. */
#define ARM_LENGTH 30
// Left and right are as seen on the screen. The shoulders mirror each other about the window's
// middle, x = 66: 37 + 95 = 132.
static const POINT ptLeftShoulder = { 37, 106 };
static const POINT ptRightShoulder = { 95, 106 };
static const POINT ptLeftEye = { 58, 71 };
static const POINT ptRightEye = { 74, 71 };
static const POINT ptMouth = { 66, 80 };
static const POINT ptLight = { 66, 47 };
#define HEAD_TOP_Y 40           /* a balloon above points here */
#define HEAD_SIDE_Y 72          /* a balloon beside points here */

#define EYE_COLOUR RGB(120, 230, 255)
#define FACE_COLOUR RGB(34, 44, 84)
#define OUTLINE_COLOUR RGB(40, 44, 60)
#define ARM_COLOUR RGB(164, 182, 208)
#define HAND_COLOUR RGB(214, 226, 240)

/* The balloon of a speech or a thought. */
#define BALLOON_PADDING 10
#define BALLOON_TAIL 16
#define BALLOON_TEXT_WIDTH 230
#define BALLOON_COLOUR RGB(255, 255, 225)
#define BALLOON_BORDER RGB(70, 70, 70)
#define NORMAL_TEXT_COLOUR RGB(0, 0, 0)
#define WHISPER_TEXT_COLOUR RGB(96, 96, 150)
#define SPEECH_HOLD_MS 1400     /* the balloon stays this long after the last word */
#define THOUGHT_HOLD_MS 2200

/* How long a move, a gesture, an appearance take. */
#define MOVE_PIXELS_PER_SECOND 700
#define MOVE_MIN_MS 150
#define MOVE_MAX_MS 1500
#define GESTURE_RAISE_MS 300
#define GESTURE_HOLD_MS 1300
#define GESTURE_MS 1600
#define APPEAR_MS 600
#define MENU_RAISE_MS 250
/* A menu waits for a person only while nothing else is queued. */
#define MENU_YIELD_MS 1500

static HINSTANCE hModule;
static HWND hCharacterWnd, hBalloonWnd;
static HWND hMenuOwnerWnd;              /* never shown: the pop-up menu's owner */
static HDC hdcArt, hdcFrame;
static HBITMAP hbmArt, hbmFrame;
static HGDIOBJ hbmArtOld, hbmFrameOld;
// Indexed by voice. Laid-out words carry these handles, and StepSpeech compares them to tell
// whether a word is whispered, so they must outlive the speech.
static HFONT ahVoiceFont[2];            /* VOICE_NORMAL, VOICE_WHISPER */
static HFONT hEffectFont, hSmallFont;   /* "?", "!" and "Z"; "Ha ha" */
// The pen and brush made last, NULL while a stock one stands in. They belong to one device context
// at a time; PutToolsAway must come before drawing on another.
static HPEN hPenInUse;
static HBRUSH hBrushInUse;

static int xCharacter, yCharacter;
static BOOL bShown;
// Rebuilt from RestPose at each step, so nothing a request sets in it carries over to the next
// step.
static struct Pose pose;                /* to be drawn */
static struct Pose poseDrawn;           /* drawn last */

// Owned here from AgentTakeRequest until EndPlaying hands it to AgentFreeRequest.
static struct AgentRequest *pPlaying;   /* NULL: idle */
static DWORD msPlayStart;
static int xFrom, yFrom, xTo, yTo, msMove;
static BOOL bGestureLeft;
static int nGestureAngle, nGestureEyes;
// TrackPopupMenu runs a message loop of its own while RunMenu is still on the stack, so Tick and
// the window procedure can be entered again. These flags tell them to leave the request alone, to
// put off the closing, and to stop once the window is gone.
static BOOL bInMenu, bClosePending, bDestroyed;
static DWORD msMenuStart;

// The entries of aSpeechWord point into this buffer, so FreeSpeech lets go of both together.
static char *szSpeechShown;             /* the shown text the words point into */
static struct LaidWord *aSpeechWord;
// The times do not decrease from word to word, which lets StepSpeech stop at the first one still
// to come.
static int *amsWordAt;                  /* when each word shows, from the start */
static int *amsWordLength;
static int cSpeechWords, cRevealed;
static int msSpeechEnd;                 /* the last word said, trailing pause taken */
static BOOL bThought;
// A copy of its own, because the window takes over the region given to SetWindowRgn.
static HRGN hrgnBalloon;                /* its shape, for painting */
static int xBalloonText, yBalloonText;

/* ---- Drawing tools: one pen and one brush at a time, freed as replaced ---- */

static void UsePen(HDC hdc, COLORREF cr, int cx)
{
    HPEN hPen = CreatePen(PS_SOLID, cx, cr);
    // The new pen is selected before the old one is deleted, since GDI will not properly delete a
    // pen still selected in a device context. If none could be made, the stock black pen serves
    // and hPenInUse becomes NULL.
    SelectObject(hdc, hPen != NULL ? (HGDIOBJ)hPen : GetStockObject(BLACK_PEN));
    if (hPenInUse != NULL)
        DeleteObject(hPenInUse);
    hPenInUse = hPen;
}

static void UseNoPen(HDC hdc)
{
    SelectObject(hdc, GetStockObject(NULL_PEN));
    if (hPenInUse != NULL)
        DeleteObject(hPenInUse);
    hPenInUse = NULL;
}

static void UseBrush(HDC hdc, COLORREF cr)
{
    HBRUSH hBrush = CreateSolidBrush(cr);
    // Same order as in UsePen, but the fallback is an empty brush: shapes then go unfilled.
    SelectObject(hdc, hBrush != NULL ? (HGDIOBJ)hBrush : GetStockObject(NULL_BRUSH));
    if (hBrushInUse != NULL)
        DeleteObject(hBrushInUse);
    hBrushInUse = hBrush;
}

// Leaves stock tools in the device context and frees ours. Without it, the next UsePen or UseBrush
// on another context would delete a tool still selected in this one.
static void PutToolsAway(HDC hdc)
{
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    if (hPenInUse != NULL)
        DeleteObject(hPenInUse);
    if (hBrushInUse != NULL)
        DeleteObject(hBrushInUse);
    hPenInUse = NULL;
    hBrushInUse = NULL;
}

static void Line(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveToEx(hdc, x1, y1, NULL);
    LineTo(hdc, x2, y2);
}

static void Disc(HDC hdc, int x, int y, int r)
{
    // Ellipse leaves out the right and bottom edges of its box, so the + 1 keeps the disc centred:
    // x = 58 and r = 5 give a box from 53 to 64, whose last column is 63.
    Ellipse(hdc, x - r, y - r, x + r + 1, y + r + 1);
}

static void TextAt(HDC hdc, HFONT hFont, COLORREF cr, int x, int y, const char *sz)
{
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, cr);
    TextOutA(hdc, x, y, sz, (int)strlen(sz));
    // Puts the earlier font back, so that FreeTools does not delete a font that is still selected.
    SelectObject(hdc, hOld);
}

static double Radians(int nDegrees)
{
    return nDegrees * 3.14159265358979 / 180.0;
}

// The end of an arm at nAngle degrees. Since y grows downwards, angles run clockwise: 0 is right,
// 90 down, 180 left, 270 up. The right shoulder (95, 106) at 315 degrees gives 95 + 21 and 106 -
// 21, so (116, 85).
static POINT Hand(POINT ptShoulder, int nAngle, int dx, int dy)
{
    POINT pt = { ptShoulder.x + dx + (LONG)lround(ARM_LENGTH * cos(Radians(nAngle))),
                 ptShoulder.y + dy + (LONG)lround(ARM_LENGTH * sin(Radians(nAngle))) };
    return pt;
}

/* ---- The character, one frame ---- */

static void DrawEye(HDC hdc, POINT pt, int nEyes, BOOL bRight)
{
    int x = pt.x, y = pt.y;
    // Multiplying by nMirror makes the first end of a brow the outer one on both eyes: x - 4 on
    // the left eye, x + 4 on the right.
    int nMirror = bRight ? -1 : 1;      /* brows slant towards the nose */

    switch (nEyes) {
    case EYES_CLOSED:
        UsePen(hdc, EYE_COLOUR, 2);
        Line(hdc, x - 4, y + 1, x + 5, y + 1);
        return;
    case EYES_HAPPY: {
        POINT apt[3] = { { x - 4, y + 2 }, { x, y - 2 }, { x + 4, y + 2 } };
        UsePen(hdc, EYE_COLOUR, 2);
        Polyline(hdc, apt, 3);
        return;
    }
    // The small disc in the face's colour makes the pupil, so it has to come after the large one.
    case EYES_WIDE:
        UseNoPen(hdc);
        UseBrush(hdc, EYE_COLOUR);
        Disc(hdc, x, y, 5);
        UseBrush(hdc, FACE_COLOUR);
        Disc(hdc, x, y, 1);
        return;
    case EYES_SAD:
    case EYES_ANGRY: {
        UseNoPen(hdc);
        UseBrush(hdc, EYE_COLOUR);
        Ellipse(hdc, x - 3, y - 1, x + 4, y + 5);
        // Sad brows rise towards the nose, angry ones fall. For the left eye at (58, 71), sad runs
        // from (54, 67) to (62, 64) and angry from (54, 64) to (62, 68).
        int yOuter = nEyes == EYES_SAD ? y - 4 : y - 7;
        int yInner = nEyes == EYES_SAD ? y - 7 : y - 3;
        UsePen(hdc, nEyes == EYES_SAD ? EYE_COLOUR : RGB(255, 90, 90), 2);
        Line(hdc, x - 4 * nMirror, yOuter, x + 4 * nMirror, yInner);
        return;
    }
    }
    // The remaining values differ in where the eye looks: it shifts two pixels that way, and stays
    // centred for a value not named here.
    int ox = nEyes == EYES_LEFT ? -2 : nEyes == EYES_RIGHT ? 2 : 0;
    int oy = nEyes == EYES_UP ? -2 : nEyes == EYES_DOWN ? 2 : 0;
    UseNoPen(hdc);
    UseBrush(hdc, EYE_COLOUR);
    Ellipse(hdc, x - 3 + ox, y - 4 + oy, x + 4 + ox, y + 5 + oy);
}

static void DrawMouth(HDC hdc, int nMouth, int dx, int dy)
{
    int x = ptMouth.x + dx, y = ptMouth.y + dy;

    switch (nMouth) {
    case MOUTH_OPEN:
        UseNoPen(hdc);
        UseBrush(hdc, EYE_COLOUR);
        Ellipse(hdc, x - 4, y - 3, x + 5, y + 4);
        break;
    case MOUTH_O:
        UsePen(hdc, EYE_COLOUR, 2);
        // An empty brush keeps the ring open; the brush selected before would fill it. That one
        // stays in hBrushInUse, so the next UseBrush or PutToolsAway still frees it.
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Ellipse(hdc, x - 3, y - 3, x + 4, y + 4);
        break;
    case MOUTH_GRIN: {
        POINT apt[4] = { { x - 5, y - 2 }, { x + 6, y - 2 }, { x + 3, y + 3 }, { x - 2, y + 3 } };
        UseNoPen(hdc);
        UseBrush(hdc, EYE_COLOUR);
        Polygon(hdc, apt, 4);
        break;
    }
    case MOUTH_FLAT:
        UsePen(hdc, EYE_COLOUR, 2);
        Line(hdc, x - 5, y, x + 6, y);
        break;
    case MOUTH_FROWN: {
        POINT apt[4] = { { x - 5, y + 2 }, { x - 2, y - 1 }, { x + 3, y - 1 }, { x + 6, y + 2 } };
        UsePen(hdc, EYE_COLOUR, 2);
        Polyline(hdc, apt, 4);
        break;
    }
    // Any value without a case gets the smile.
    default: {
        POINT apt[4] = { { x - 5, y - 1 }, { x - 2, y + 2 }, { x + 3, y + 2 }, { x + 6, y - 1 } };
        UsePen(hdc, EYE_COLOUR, 2);
        Polyline(hdc, apt, 4);
        break;
    }
    }
}

// Draws the arm twice, 9 pixels wide and then 5, which leaves an outline of 2 pixels on either
// side. The hand goes last to cover the arm's end.
static void DrawArm(HDC hdc, POINT ptShoulder, int nAngle, int dx, int dy)
{
    POINT ptHand = Hand(ptShoulder, nAngle, dx, dy);
    UsePen(hdc, OUTLINE_COLOUR, 9);
    Line(hdc, ptShoulder.x + dx, ptShoulder.y + dy, ptHand.x, ptHand.y);
    UsePen(hdc, ARM_COLOUR, 5);
    Line(hdc, ptShoulder.x + dx, ptShoulder.y + dy, ptHand.x, ptHand.y);
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, HAND_COLOUR);
    Disc(hdc, ptHand.x, ptHand.y, 5);
}

// Two discs for the lobes and a triangle for the point, in whatever pen and brush the caller has
// selected. With r = 4 the triangle spans x - 8 to x + 8 and ends at y + 10.
static void DrawHeart(HDC hdc, int x, int y, int r)
{
    POINT apt[3] = { { x - 2 * r, y }, { x + 2 * r, y }, { x, y + 2 * r + r / 2 } };
    Disc(hdc, x - r, y - r / 2, r);
    Disc(hdc, x + r, y - r / 2, r);
    Polygon(hdc, apt, 3);
}

static void DrawStar(HDC hdc, int x, int y, int r)
{
    Line(hdc, x - r, y, x + r + 1, y);
    Line(hdc, x, y - r, x, y + r + 1);
    Line(hdc, x - r / 2, y - r / 2, x + r / 2 + 1, y + r / 2 + 1);
    Line(hdc, x + r / 2, y - r / 2, x - r / 2 - 1, y + r / 2 + 1);
}

/* What goes behind the arms: the paper of "Write". */
static void DrawEffectBehind(HDC hdc, const struct Pose *pPose)
{
    if (pPose->nEffect != EFFECT_PENCIL)
        return;
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, RGB(255, 255, 255));
    Rectangle(hdc, 36 + pPose->dx, 126 + pPose->dy, 96 + pPose->dx, 152 + pPose->dy);
    UsePen(hdc, RGB(170, 170, 190), 1);
    // Four ruled lines, at 132, 137, 142 and 147.
    for (int y = 132; y < 150; y += 5)
        Line(hdc, 42 + pPose->dx, y + pPose->dy, 90 + pPose->dx, y + pPose->dy);
}

// Draws the extras over the finished figure. Movement comes from msEffect alone, by division and
// remainder, so no state is kept and the same pose gives the same picture. Things held in the
// hands use the points DrawArm works out, and therefore follow the arms.
static void DrawEffect(HDC hdc, const struct Pose *pPose)
{
    int dx = pPose->dx, dy = pPose->dy, ms = pPose->msEffect;
    POINT ptLeft = Hand(ptLeftShoulder, pPose->nLeftArm, dx, dy);
    POINT ptRight = Hand(ptRightShoulder, pPose->nRightArm, dx, dy);
    POINT ptBetween = { (ptLeft.x + ptRight.x) / 2, (ptLeft.y + ptRight.y) / 2 };

    switch (pPose->nEffect) {
    case EFFECT_QUESTION:
        TextAt(hdc, hEffectFont, RGB(240, 150, 20), 100 + dx, 6 + dy + (ms / 250) % 2 * 3, "?");
        break;
    case EFFECT_EXCLAIM:
        TextAt(hdc, hEffectFont, RGB(230, 40, 40), 104 + dx, 4 + dy, "!");
        break;
    case EFFECT_BULB:
        UsePen(hdc, OUTLINE_COLOUR, 1);
        UseBrush(hdc, RGB(150, 150, 160));
        Rectangle(hdc, 99 + dx, 24 + dy, 110 + dx, 32 + dy);
        UseBrush(hdc, RGB(255, 232, 80));
        Ellipse(hdc, 94 + dx, 4 + dy, 115 + dx, 26 + dy);
        // The rays are on for 150 ms and off for 150 ms. The angles from 180 to 360 cover the
        // upper half, so none crosses the bulb's base.
        if ((ms / 150) % 2 == 0) {
            UsePen(hdc, RGB(255, 200, 0), 2);
            for (int nAngle = 180; nAngle <= 360; nAngle += 45)
                Line(hdc, 104 + dx + (int)(14 * cos(Radians(nAngle))), 15 + dy + (int)(14 * sin(Radians(nAngle))),
                     104 + dx + (int)(19 * cos(Radians(nAngle))), 15 + dy + (int)(19 * sin(Radians(nAngle))));
        }
        break;
    case EFFECT_ZZZ:
        // The letters climb to the right, at x = 86, 98 and 110, the last in the larger font. All
        // three drift up by 0 to 5 pixels and drop back every 480 ms.
        for (int i = 0; i < 3; i++)
            TextAt(hdc, i == 2 ? hEffectFont : hSmallFont, RGB(80, 120, 230), 86 + 12 * i + dx,
                   28 - 12 * i - (ms / 80) % 6 + dy, "Z");
        break;
    case EFFECT_HEARTS:
        UseNoPen(hdc);
        UseBrush(hdc, RGB(240, 70, 120));
        for (int i = 0; i < 3; i++) {
            // Each heart runs the same 1200 ms cycle, a third of it apart from the next, and rises
            // 1199 / 34 = 35 pixels at most before it starts again.
            int t = (ms + i * 400) % 1200;
            DrawHeart(hdc, 22 + 44 * i + dx, 40 - t / 34 + dy, 4 + i % 2);
        }
        break;
    case EFFECT_NOTES:
        for (int i = 0; i < 2; i++) {
            // The two notes are half a cycle apart, so one is midway up when the other starts.
            int t = (ms + i * 500) % 1000;
            int x = 18 + 84 * i + dx, y = 38 - t / 40 + dy;
            UseNoPen(hdc);
            UseBrush(hdc, RGB(150, 90, 230));
            Ellipse(hdc, x, y, x + 8, y + 6);
            UsePen(hdc, RGB(150, 90, 230), 2);
            Line(hdc, x + 7, y + 2, x + 7, y - 12);
            Line(hdc, x + 7, y - 12, x + 12, y - 7);
        }
        break;
    case EFFECT_SPARKLES: {
        static const POINT apt[6] = { { 14, 62 }, { 118, 58 }, { 26, 22 }, { 106, 18 }, { 10, 124 }, { 122, 120 } };
        UsePen(hdc, RGB(255, 210, 40), 2);
        // Adding i puts neighbouring stars out of step; their size runs through 3, 4, 5 and 6,
        // changing every 100 ms.
        for (int i = 0; i < 6; i++)
            DrawStar(hdc, apt[i].x + dx, apt[i].y + dy, 3 + (ms / 100 + i) % 4);
        break;
    }
    case EFFECT_TEAR:
        UseNoPen(hdc);
        UseBrush(hdc, RGB(90, 170, 255));
        Ellipse(hdc, ptLeftEye.x - 3 + dx, ptLeftEye.y + 5 + (ms / 30) % 12 + dy,
                ptLeftEye.x + 2 + dx, ptLeftEye.y + 12 + (ms / 30) % 12 + dy);
        break;
    case EFFECT_COLD:
        UsePen(hdc, RGB(110, 200, 255), 2);
        // These lines stand at the window's edges and leave out dx and dy, so they keep still
        // while the figure moves.
        for (int i = 0; i < 3; i++) {
            int y = 90 + 14 * i;
            Line(hdc, 2, y + (i - 1) * 3, 11, y);
            Line(hdc, CHARACTER_WIDTH - 3, y + (i - 1) * 3, CHARACTER_WIDTH - 12, y);
        }
        break;
    case EFFECT_CHEEKS:
        UseNoPen(hdc);
        UseBrush(hdc, RGB(255, 120, 160));
        Ellipse(hdc, 48 + dx, 76 + dy, 56 + dx, 81 + dy);
        Ellipse(hdc, 77 + dx, 76 + dy, 85 + dx, 81 + dy);
        break;
    case EFFECT_ANGRY:
        UsePen(hdc, RGB(220, 30, 30), 3);
        Line(hdc, 100 + dx, 18 + dy, 103 + dx, 24 + dy);
        Line(hdc, 110 + dx, 18 + dy, 107 + dx, 24 + dy);
        Line(hdc, 100 + dx, 34 + dy, 103 + dx, 28 + dy);
        Line(hdc, 110 + dx, 34 + dy, 107 + dx, 28 + dy);
        break;
    case EFFECT_BOOK:
        UsePen(hdc, OUTLINE_COLOUR, 1);
        UseBrush(hdc, RGB(150, 70, 40));
        Rectangle(hdc, ptBetween.x - 19, ptBetween.y - 9, ptBetween.x + 20, ptBetween.y + 12);
        UseBrush(hdc, RGB(255, 255, 250));
        Rectangle(hdc, ptBetween.x - 17, ptBetween.y - 11, ptBetween.x + 1, ptBetween.y + 9);
        Rectangle(hdc, ptBetween.x, ptBetween.y - 11, ptBetween.x + 18, ptBetween.y + 9);
        UsePen(hdc, RGB(160, 160, 180), 1);
        for (int y = -7; y < 7; y += 4) {
            Line(hdc, ptBetween.x - 14, ptBetween.y + y, ptBetween.x - 3, ptBetween.y + y);
            Line(hdc, ptBetween.x + 3, ptBetween.y + y, ptBetween.x + 15, ptBetween.y + y);
        }
        break;
    case EFFECT_PENCIL: {
        POINT apt[4] = { { ptRight.x - 3, ptRight.y + 8 }, { ptRight.x + 7, ptRight.y - 12 },
                         { ptRight.x + 11, ptRight.y - 10 }, { ptRight.x + 1, ptRight.y + 10 } };
        UsePen(hdc, OUTLINE_COLOUR, 1);
        UseBrush(hdc, RGB(250, 200, 40));
        Polygon(hdc, apt, 4);
        UsePen(hdc, RGB(40, 40, 40), 3);
        Line(hdc, ptRight.x - 1, ptRight.y + 9, ptRight.x - 3, ptRight.y + 13);
        break;
    }
    case EFFECT_MAGNIFIER:
        /* The lens on the inner side of the hand, which is near the edge. */
        UsePen(hdc, RGB(120, 70, 30), 4);
        Line(hdc, ptRight.x, ptRight.y, ptRight.x - 5, ptRight.y - 7);
        UsePen(hdc, OUTLINE_COLOUR, 3);
        UseBrush(hdc, RGB(200, 235, 255));
        Disc(hdc, ptRight.x - 10, ptRight.y - 14, 8);
        break;
    case EFFECT_CONFETTI: {
        static const COLORREF acr[5] = { RGB(240, 60, 60), RGB(60, 160, 240), RGB(250, 210, 40),
                                         RGB(80, 200, 90), RGB(200, 90, 220) };
        UseNoPen(hdc);
        // The places come from i and the time instead of random numbers, so a repaint at the same
        // msEffect puts every piece where it was. A piece falls one pixel in 12 ms and re-enters
        // at the top after 156.
        for (int i = 0; i < 16; i++) {
            int x = (i * 37 + 11) % (CHARACTER_WIDTH - 8) + 4;
            int y = (ms / 12 + i * 23) % CHARACTER_HEIGHT;
            UseBrush(hdc, acr[i % 5]);
            Rectangle(hdc, x, y, x + 5 + i % 2, y + 4 - i % 2);
        }
        break;
    }
    case EFFECT_ALERT:
        // In step with DrawCharacter: in the phases where the rays are yellow, the light on the
        // head is white.
        UsePen(hdc, (ms / 150) % 2 ? RGB(255, 60, 40) : RGB(255, 220, 60), 2);
        for (int nAngle = 180; nAngle <= 360; nAngle += 45)
            Line(hdc, ptLight.x + dx + (int)(9 * cos(Radians(nAngle))), ptLight.y + dy + (int)(9 * sin(Radians(nAngle))),
                 ptLight.x + dx + (int)(16 * cos(Radians(nAngle))), ptLight.y + dy + (int)(16 * sin(Radians(nAngle))));
        break;
    case EFFECT_GEAR: {
        int x = 104 + dx, y = 20 + dy;
        UsePen(hdc, RGB(110, 110, 130), 5);
        // Eight thick spokes 45 degrees apart form the teeth. They turn one degree in 8 ms, so
        // after 360 ms each stands where its neighbour was.
        for (int i = 0; i < 8; i++) {
            double a = Radians(ms / 8 + i * 45);
            Line(hdc, x, y, x + (int)lround(12 * cos(a)), y + (int)lround(12 * sin(a)));
        }
        UseNoPen(hdc);
        UseBrush(hdc, RGB(150, 150, 170));
        Disc(hdc, x, y, 9);
        UseBrush(hdc, KEY_COLOUR);      /* a hole the desktop shows through */
        Disc(hdc, x, y, 3);
        break;
    }
    case EFFECT_LAUGH:
        TextAt(hdc, hSmallFont, RGB(240, 140, 20), 78 + dx, 8 + dy - (ms / 150) % 2 * 3, "Ha ha");
        break;
    case EFFECT_CLAP:
        UsePen(hdc, RGB(255, 210, 40), 2);
        for (int nAngle = 0; nAngle < 360; nAngle += 60)
            Line(hdc, ptBetween.x + (int)(9 * cos(Radians(nAngle))), ptBetween.y + (int)(9 * sin(Radians(nAngle))),
                 ptBetween.x + (int)(15 * cos(Radians(nAngle))), ptBetween.y + (int)(15 * sin(Radians(nAngle))));
        break;
    }
}

// Paints one whole frame from back to front. The order matters, because each part covers what was
// drawn before it: paper, body, light, face, arms, effect.
static void DrawCharacter(HDC hdc, const struct Pose *pPose)
{
    RECT rc = { 0, 0, CHARACTER_WIDTH, CHARACTER_HEIGHT };
    int dx = pPose->dx, dy = pPose->dy;

    // Filling with the key colour wipes the previous frame and makes everything not drawn on
    // transparent.
    UseBrush(hdc, KEY_COLOUR);
    FillRect(hdc, &rc, hBrushInUse);
    DrawEffectBehind(hdc, pPose);
    // SRCCOPY copies the key-coloured cells too, so whatever of the paper lies inside the art's
    // rectangle is overwritten and the rest stays visible.
    BitBlt(hdc, ART_LEFT + dx, ART_TOP + dy, CHARACTER_ART_WIDTH * ART_SCALE, CHARACTER_ART_HEIGHT * ART_SCALE,
           hdcArt, 0, 0, SRCCOPY);

    COLORREF crLight = (COLORREF)pPose->crLight;
    if (pPose->nEffect == EFFECT_ALERT && (pPose->msEffect / 150) % 2 == 0)
        crLight = RGB(255, 255, 255);
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, crLight);
    Disc(hdc, ptLight.x + dx, ptLight.y + dy, 5);
    UseNoPen(hdc);
    UseBrush(hdc, RGB(255, 255, 255));
    Disc(hdc, ptLight.x - 2 + dx, ptLight.y - 2 + dy, 1);

    POINT ptEye = { ptLeftEye.x + dx, ptLeftEye.y + dy };
    DrawEye(hdc, ptEye, pPose->nEyes, FALSE);
    ptEye.x = ptRightEye.x + dx;
    ptEye.y = ptRightEye.y + dy;
    DrawEye(hdc, ptEye, pPose->nEyes, TRUE);
    DrawMouth(hdc, pPose->nMouth, dx, dy);
    DrawArm(hdc, ptLeftShoulder, pPose->nLeftArm, dx, dy);
    DrawArm(hdc, ptRightShoulder, pPose->nRightArm, dx, dy);
    DrawEffect(hdc, pPose);
    // The tools must not stay selected in hdcFrame between frames.
    PutToolsAway(hdc);
}

/* The letter grid, each cell ART_SCALE pixels square, the rest key colour. */
static BOOL MakeArt(HDC hdcScreen)
{
    hdcArt = CreateCompatibleDC(hdcScreen);
    // Made to match the screen, not hdcArt: a new memory context holds a monochrome bitmap, and
    // one made to match that would have no colours.
    hbmArt = CreateCompatibleBitmap(hdcScreen, CHARACTER_ART_WIDTH * ART_SCALE, CHARACTER_ART_HEIGHT * ART_SCALE);
    if (hdcArt == NULL || hbmArt == NULL)
        return FALSE;
    hbmArtOld = SelectObject(hdcArt, hbmArt);
    // Enlarging the grid once here leaves a single copy to do per frame. Cell x = 2, y = 1 becomes
    // the pixels 6 to 8 across and 3 to 5 down.
    for (int y = 0; y < CHARACTER_ART_HEIGHT; y++) {
        for (int x = 0; x < CHARACTER_ART_WIDTH; x++) {
            unsigned char b = abCharacterArt[y][x];
            RECT rc = { x * ART_SCALE, y * ART_SCALE, (x + 1) * ART_SCALE, (y + 1) * ART_SCALE };
            // Any value other than CHARACTER_TRANSPARENT is used as an index unchecked, so the art
            // must keep within aCharacterPalette.
            UseBrush(hdcArt, b == CHARACTER_TRANSPARENT ? KEY_COLOUR : (COLORREF)aCharacterPalette[b]);
            FillRect(hdcArt, &rc, hBrushInUse);
        }
    }
    PutToolsAway(hdcArt);
    return TRUE;
}

// May stop halfway and answer FALSE; what was made by then stays in the statics, and
// CharacterThread calls FreeTools in either case.
static BOOL MakeTools(void)
{
    HDC hdcScreen = GetDC(NULL);
    BOOL bMade = MakeArt(hdcScreen);
    hdcFrame = CreateCompatibleDC(hdcScreen);
    hbmFrame = CreateCompatibleBitmap(hdcScreen, CHARACTER_WIDTH, CHARACTER_HEIGHT);
    // Released before the checks, so that the failing path gives the screen's context back too.
    ReleaseDC(NULL, hdcScreen);
    if (!bMade || hdcFrame == NULL || hbmFrame == NULL)
        return FALSE;
    hbmFrameOld = SelectObject(hdcFrame, hbmFrame);

    ahVoiceFont[VOICE_NORMAL] = CreateBalloonFont(16, FALSE, FALSE);
    ahVoiceFont[VOICE_WHISPER] = CreateBalloonFont(15, TRUE, FALSE);
    /* Drawn on the key colour, so never smoothed into it. */
    hEffectFont = CreateFontA(-28, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Tahoma");
    hSmallFont = CreateFontA(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, NONANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Tahoma");
    return ahVoiceFont[0] != NULL && ahVoiceFont[1] != NULL && hEffectFont != NULL && hSmallFont != NULL;
}

static void FreeTools(void)
{
    // A bitmap cannot be deleted while it is selected, so the context gets its first bitmap back
    // and goes before the objects below are deleted.
    if (hdcArt != NULL) {
        if (hbmArtOld != NULL)
            SelectObject(hdcArt, hbmArtOld);
        DeleteDC(hdcArt);
    }
    if (hdcFrame != NULL) {
        if (hbmFrameOld != NULL)
            SelectObject(hdcFrame, hbmFrameOld);
        DeleteDC(hdcFrame);
    }
    HGDIOBJ ahObject[] = { hbmArt, hbmFrame, ahVoiceFont[0], ahVoiceFont[1], hEffectFont, hSmallFont };
    for (size_t i = 0; i < sizeof ahObject / sizeof ahObject[0]; i++)
        if (ahObject[i] != NULL)
            DeleteObject(ahObject[i]);
    // Clearing the handles makes a second call harmless and keeps a later open from using dead
    // ones.
    hdcArt = hdcFrame = NULL;
    hbmArt = hbmFrame = NULL;
    hbmArtOld = hbmFrameOld = NULL;
    ahVoiceFont[0] = ahVoiceFont[1] = hEffectFont = hSmallFont = NULL;
}

/* ---- The balloon ---- */

static void FreeSpeech(void)
{
    // free accepts NULL, so this also serves after a failed BeginSpeech or with no speech at all.
    // Zeroing the counts matters as much as the freeing: BeginSpeech goes on counting from
    // cSpeechWords without setting it.
    free(szSpeechShown);
    free(aSpeechWord);
    free(amsWordAt);
    free(amsWordLength);
    szSpeechShown = NULL;
    aSpeechWord = NULL;
    amsWordAt = amsWordLength = NULL;
    cSpeechWords = cRevealed = 0;
    if (hrgnBalloon != NULL)
        DeleteObject(hrgnBalloon);
    hrgnBalloon = NULL;
}

static void HideBalloon(void)
{
    if (hBalloonWnd != NULL) {
        ShowWindow(hBalloonWnd, SW_HIDE);
        // Emptied so that a program reading the window's text does not find words that are no
        // longer shown.
        SetWindowTextA(hBalloonWnd, "");
    }
    FreeSpeech();
}

/* Where the balloon goes: above the head if there is room, else beside it,
   on the right if there is room; its tail points at the head.  Makes its
   shape and shows it. */
static void PlaceBalloon(SIZE sizeText)
{
    // Expects hrgnBalloon to be NULL, as FreeSpeech leaves it, because it is replaced below
    // without being deleted. At the start position (240, 180), the tip is at (306, 220); text of
    // 230 by 40 makes a body of 250 by 60, from (181, 144) to (431, 204).
    int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    int cxBody = Larger((int)sizeText.cx + 2 * BALLOON_PADDING, 80);
    int cyBody = sizeText.cy + 2 * BALLOON_PADDING;
    POINT ptTip;                /* on the screen */
    RECT rcBody;                /* on the screen */

    ptTip.x = xCharacter + CHARACTER_WIDTH / 2;
    ptTip.y = yCharacter + HEAD_TOP_Y;
    if (ptTip.y - BALLOON_TAIL - cyBody >= 0) {
        // Centred on the tip, then pushed back onto the screen. The inner Larger keeps the limit
        // from going negative, so a body wider than the screen starts at 0.
        rcBody.left = Smaller(Larger(ptTip.x - cxBody / 2, 0), Larger(cxScreen - cxBody, 0));
        rcBody.top = ptTip.y - BALLOON_TAIL - cyBody;
    } else {
        ptTip.x = xCharacter + CHARACTER_WIDTH - 24;
        ptTip.y = yCharacter + HEAD_SIDE_Y;
        rcBody.left = ptTip.x + BALLOON_TAIL;
        // No room on the right: the tip moves to the head's left side and the body is put to the
        // left of it.
        if (rcBody.left + cxBody > cxScreen) {
            ptTip.x = xCharacter + 24;
            rcBody.left = ptTip.x - BALLOON_TAIL - cxBody;
        }
        rcBody.top = Smaller(Larger((int)ptTip.y - cyBody / 2, 0), Larger(cyScreen - cyBody, 0));
    }
    rcBody.right = rcBody.left + cxBody;
    rcBody.bottom = rcBody.top + cyBody;

    // The window has to hold the body and the tip with 3 pixels to spare, since nothing can show
    // outside it. In the example it runs from (181, 144) to (431, 223).
    RECT rcWindow = rcBody;
    rcWindow.left = Smaller(rcWindow.left, ptTip.x - 3);
    rcWindow.right = Larger(rcWindow.right, ptTip.x + 3);
    rcWindow.top = Smaller(rcWindow.top, ptTip.y - 3);
    rcWindow.bottom = Larger(rcWindow.bottom, ptTip.y + 3);
    // From here on the coordinates are the window's, which regions and painting need. The
    // example's tip becomes (125, 76) and its body starts at (0, 0).
    OffsetRect(&rcBody, -rcWindow.left, -rcWindow.top);
    ptTip.x -= rcWindow.left;
    ptTip.y -= rcWindow.top;

    /* The tail starts on the body's side nearest the tip. */
    POINT ptBase;
    BOOL bTipBelow = ptTip.y >= rcBody.bottom;
    if (bTipBelow) {
        // Kept 20 pixels from the sides so that the tail does not start on a rounded corner; the
        // minimum width of 80 leaves room for that.
        ptBase.x = Smaller(Larger((int)ptTip.x, (int)rcBody.left + 20), (int)rcBody.right - 20);
        // Two pixels inside the body, so that tail and body overlap and join without a gap.
        ptBase.y = rcBody.bottom - 2;
    } else {
        ptBase.x = ptTip.x < rcBody.left ? rcBody.left + 2 : rcBody.right - 2;
        ptBase.y = ptTip.y;
    }

    HRGN hrgn = CreateRoundRectRgn(rcBody.left, rcBody.top, rcBody.right + 1, rcBody.bottom + 1,
                                   bThought ? 40 : 20, bThought ? 40 : 20);
    if (bThought) {
        /* Two small bubbles rise from the head to the thought. */
        static const int anPercent[2] = { 35, 75 }, anRadius[2] = { 6, 4 };
        for (int i = 0; i < 2; i++) {
            // Placed part of the way from the base to the tip. With the base at y = 58 and the tip
            // at y = 76, the centres are at 58 + 6 = 64 and 58 + 13 = 71, the larger bubble nearer
            // the body.
            int x = ptBase.x + (ptTip.x - ptBase.x) * anPercent[i] / 100;
            int y = ptBase.y + (ptTip.y - ptBase.y) * anPercent[i] / 100;
            HRGN hrgnBubble = CreateEllipticRgn(x - anRadius[i], y - anRadius[i], x + anRadius[i] + 1, y + anRadius[i] + 1);
            CombineRgn(hrgn, hrgn, hrgnBubble, RGN_OR);
            DeleteObject(hrgnBubble);
        }
    } else {
        // A triangle from the tip to two points on either side of the base: 16 pixels wide under
        // the body, 14 high at its side.
        POINT apt[3] = { ptTip, ptBase, ptBase };
        if (bTipBelow) {
            apt[1].x -= 8;
            apt[2].x += 8;
        } else {
            apt[1].y -= 7;
            apt[2].y += 7;
        }
        HRGN hrgnTail = CreatePolygonRgn(apt, 3, WINDING);
        CombineRgn(hrgn, hrgn, hrgnTail, RGN_OR);
        DeleteObject(hrgnTail);
    }
    hrgnBalloon = CreateRectRgn(0, 0, 0, 0);
    // Copied before SetWindowRgn, after which hrgn belongs to the system and may no longer be used
    // here.
    CombineRgn(hrgnBalloon, hrgn, NULL, RGN_COPY);
    xBalloonText = rcBody.left + BALLOON_PADDING;
    yBalloonText = rcBody.top + BALLOON_PADDING;

    SetWindowPos(hBalloonWnd, HWND_TOPMOST, rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                 rcWindow.bottom - rcWindow.top, SWP_NOACTIVATE);
    // Ownership passes on success alone, so after a failure the region is still ours to delete.
    if (!SetWindowRgn(hBalloonWnd, hrgn, TRUE))
        DeleteObject(hrgn);
    SetWindowTextA(hBalloonWnd, "");
    // Shown without activation, so the keyboard stays with the program the person is using.
    ShowWindow(hBalloonWnd, SW_SHOWNOACTIVATE);
    InvalidateRect(hBalloonWnd, NULL, TRUE);
}

/* Lays out the text of a speech or thought and puts up its balloon; FALSE
   when there is nothing to show. */
static BOOL BeginSpeech(const char *szText, BOOL bThinking)
{
    size_t cch = strlen(szText);
    struct SpeechPiece *aPiece = (struct SpeechPiece *)malloc((cch + 1) * sizeof *aPiece);
    // Zeroed, because most words have no pause and the entries are added to. The slot after the
    // last word is read as well, as the trailing pause.
    int *amsPauseBefore = (int *)calloc(cch + 2, sizeof *amsPauseBefore);
    szSpeechShown = (char *)malloc(cch + 1);
    aSpeechWord = (struct LaidWord *)malloc((cch + 2) * sizeof *aSpeechWord);
    amsWordAt = (int *)malloc((cch + 2) * sizeof *amsWordAt);
    amsWordLength = (int *)malloc((cch + 2) * sizeof *amsWordLength);
    bThought = bThinking;
    if (aPiece == NULL || amsPauseBefore == NULL || szSpeechShown == NULL || aSpeechWord == NULL ||
        amsWordAt == NULL || amsWordLength == NULL) {
        free(aPiece);
        free(amsPauseBefore);
        FreeSpeech();
        return FALSE;
    }

    int cPieces = SpeechParse(szText, szSpeechShown, aPiece);
    for (int i = 0; i < cPieces; i++) {
        if (aPiece[i].bPause) {
            // A pause counts towards the word still to come, so pauses in a row add up. The sum is
            // made in long long, so it cannot overflow before it is capped.
            int *pms = &amsPauseBefore[cSpeechWords];
            *pms = CapMilliseconds((long long)*pms + aPiece[i].msPause);
            continue;
        }
        int nVoice = aPiece[i].nVoice;
        // Appends this piece's words and answers the new total, so that words of different voices
        // end up in one array in reading order.
        cSpeechWords = SplitWords(szSpeechShown + aPiece[i].ichStart, aPiece[i].cch, ahVoiceFont[nVoice],
                                  nVoice == VOICE_WHISPER ? WHISPER_TEXT_COLOUR : NORMAL_TEXT_COLOUR,
                                  aSpeechWord, cSpeechWords);
    }
    free(aPiece);

    /* A thought shows at once, up to a pause; speech a word at a time. */
    long long msAt = amsPauseBefore[0];
    for (int i = 0; i < cSpeechWords; i++) {
        // Without pauses, words of 2 and 5 characters take 120 + 70 = 190 ms and 120 + 175 = 295
        // ms: they show at 0 and 190, and the speech ends at 485.
        amsWordAt[i] = CapMilliseconds(msAt);
        // The limit of 700 ms is reached from 17 characters on. A length of 0 gives the words of a
        // thought the same time up to the next pause.
        amsWordLength[i] = bThought ? 0 : Smaller(120 + 35 * aSpeechWord[i].cch, 700);
        msAt += amsWordLength[i] + amsPauseBefore[i + 1];
    }
    msSpeechEnd = CapMilliseconds(msAt);
    free(amsPauseBefore);
    // Empty text or nothing but pauses: no balloon is put up, and the caller ends the request.
    if (cSpeechWords == 0) {
        FreeSpeech();
        return FALSE;
    }

    HDC hdc = CreateCompatibleDC(NULL);
    // The whole text is laid out now, not just the first words, so the balloon keeps its size and
    // words stay in place while others appear.
    SIZE sizeText = LayOutWords(hdc, aSpeechWord, cSpeechWords, BALLOON_TEXT_WIDTH);
    DeleteDC(hdc);
    PlaceBalloon(sizeText);
    return TRUE;
}

/* The words said by now in the balloon and in its window text. */
static void RevealWords(int cWords)
{
    // Called at each step of a speech; without this the balloon would be repainted even when no
    // word was added.
    if (cWords == cRevealed)
        return;
    // Set before the allocation, so that the balloon still shows the words if memory for the
    // window text runs out.
    cRevealed = cWords;
    // One byte for the NUL, and for each word its length and a blank. Words of 2 and 5 characters
    // ask for 1 + 3 + 6 = 10 bytes, one more than is used.
    size_t cb = 1;
    for (int i = 0; i < cWords; i++)
        cb += (size_t)aSpeechWord[i].cch + 1;
    char *sz = (char *)malloc(cb);
    if (sz != NULL) {
        char *pch = sz;
        for (int i = 0; i < cWords; i++) {
            if (i > 0)
                *pch++ = ' ';
            memcpy(pch, aSpeechWord[i].pch, (size_t)aSpeechWord[i].cch);
            pch += aSpeechWord[i].cch;
        }
        *pch = '\0';
        SetWindowTextA(hBalloonWnd, sz);
        free(sz);
    }
    InvalidateRect(hBalloonWnd, NULL, FALSE);
}

/* The speech or thought ms into it: the pose that goes with it; FALSE once over. */
static BOOL StepSpeech(int ms)
{
    int cWords = 0;
    // Counts from the start each time instead of adding one, so a late tick that has passed
    // several words shows them together.
    while (cWords < cSpeechWords && amsWordAt[cWords] <= ms)
        cWords++;
    RevealWords(cWords);

    if (bThought) {
        // From the right shoulder (95, 106), 219 degrees puts the hand at (72, 87), just below the
        // mouth.
        pose.nRightArm = 219;           /* a hand to the chin */
        pose.nEyes = EYES_UP;
        pose.nMouth = MOUTH_FLAT;
    } else if (cWords > 0) {
        const struct LaidWord *pWord = &aSpeechWord[cWords - 1];
        int msInto = ms - amsWordAt[cWords - 1];
        // Open for the first six tenths of a word, 114 of 190 ms, then back to the rest pose's
        // mouth, so that the mouth moves between words.
        if (msInto < amsWordLength[cWords - 1] * 6 / 10)
            pose.nMouth = MOUTH_OPEN;
        if (pWord->hFont == ahVoiceFont[VOICE_WHISPER] && ms < msSpeechEnd)
            pose.nLeftArm = 315;        /* a hand to the mouth */
    }
    // The balloon stays for a while after the last word so that it can be read; the request counts
    // as playing until then.
    return ms < msSpeechEnd + (bThought ? THOUGHT_HOLD_MS : SPEECH_HOLD_MS);
}

static void PaintBalloon(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (hdc == NULL)
        return;
    // The region is there exactly while a laid-out speech is, so this check also covers the word
    // array.
    if (hrgnBalloon != NULL) {
        HBRUSH hFill = CreateSolidBrush(BALLOON_COLOUR);
        HBRUSH hBorder = CreateSolidBrush(BALLOON_BORDER);
        FillRgn(hdc, hrgnBalloon, hFill);
        FrameRgn(hdc, hrgnBalloon, hBorder, 1, 1);
        DeleteObject(hFill);
        DeleteObject(hBorder);
        // Draws just the revealed words, at the places the layout gave them.
        DrawWords(hdc, aSpeechWord, cRevealed, xBalloonText, yBalloonText);
    }
    EndPaint(hWnd, &ps);
}

/* ---- Playing the requests ---- */

static void MoveCharacter(int x, int y)
{
    xCharacter = x;
    yCharacter = y;
    SetWindowPos(hCharacterWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void EndPlaying(void)
{
    // Does nothing when idle, so it can be called without a check, as WM_CLOSE and the end of the
    // thread do.
    if (pPlaying == NULL)
        return;
    // Only these two kinds put up a balloon. Taking it down here means that a speech cut short
    // leaves none behind.
    if (pPlaying->nKind == REQUEST_SPEAK || pPlaying->nKind == REQUEST_THINK)
        HideBalloon();
    AgentFreeRequest(pPlaying);
    pPlaying = NULL;
}

// Leaves the balloon alone; taking that down is up to EndPlaying.
static void HideCharacter(void)
{
    ShowWindow(hCharacterWnd, SW_HIDE);
    bShown = FALSE;
}

// Picks the quarter circle the angle falls in, and expects 0 to 359 as AngleTowards gives it: 300
// is less than 315 and not below 225, so it means up.
static int EyesTowards(int nAngle)
{
    if (nAngle >= 315 || nAngle < 45)
        return EYES_RIGHT;
    if (nAngle < 135)
        return EYES_DOWN;
    if (nAngle < 225)
        return EYES_LEFT;
    return EYES_UP;
}

static int AngleTowards(int dx, int dy)
{
    // No direction at all counts as down.
    if (dx == 0 && dy == 0)
        return 90;
    // atan2 answers from -180 to 180 degrees, so a full turn is added: 10 right and 10 up gives
    // -45, hence 315.
    int nAngle = (int)lround(atan2((double)dy, (double)dx) * 180.0 / 3.14159265358979);
    return (nAngle + 360) % 360;
}

// Either prepares what StepPlaying needs or ends the request on the spot. In the second case
// pPlaying is NULL again, and the loop in Tick goes straight on to the next request.
static void BeginPlaying(void)
{
    int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);

    switch (pPlaying->nKind) {
    case REQUEST_SHOW:
        SetWindowTextA(hCharacterWnd, pPlaying->szText);
        SetWindowPos(hCharacterWnd, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        if (bShown)
            EndPlaying();       /* already there: only brought forward */
        bShown = TRUE;
        return;
    case REQUEST_HIDE:
        HideCharacter();
        EndPlaying();
        return;
    case REQUEST_MOVE: {
        xFrom = xCharacter;
        yFrom = yCharacter;
        // Keeps the whole window on the screen; on a screen smaller than the window, the limit is
        // 0.
        xTo = Smaller(Larger(pPlaying->n1, 0), Larger(cxScreen - CHARACTER_WIDTH, 0));
        yTo = Smaller(Larger(pPlaying->n2, 0), Larger(cyScreen - CHARACTER_HEIGHT, 0));
        double dDistance = hypot((double)(xTo - xFrom), (double)(yTo - yFrom));
        // 350 pixels take 350 * 1000 / 700 = 500 ms. The lower limit also keeps StepPlaying from
        // dividing by zero.
        msMove = (int)(dDistance * 1000 / MOVE_PIXELS_PER_SECOND);
        msMove = Smaller(Larger(msMove, MOVE_MIN_MS), MOVE_MAX_MS);
        // A hidden character, or one already there, is put in place at once with no walk.
        if (!bShown || dDistance < 1) {
            MoveCharacter(xTo, yTo);
            EndPlaying();
        }
        return;
    }
    case REQUEST_GESTURE: {
        bGestureLeft = pPlaying->n1 < xCharacter + CHARACTER_WIDTH / 2;
        POINT ptShoulder = bGestureLeft ? ptLeftShoulder : ptRightShoulder;
        // Measured from the shoulder that will point, not from the window's corner, so that the
        // arm lines up with the target.
        nGestureAngle = AngleTowards(pPlaying->n1 - (xCharacter + ptShoulder.x),
                                     pPlaying->n2 - (yCharacter + ptShoulder.y));
        nGestureEyes = EyesTowards(nGestureAngle);
        break;
    }
    case REQUEST_SPEAK:
    case REQUEST_THINK:
        // TRUE from BeginSpeech means the balloon is up and StepPlaying carries on. A hidden
        // character says nothing, and the request ends unplayed.
        if (bShown && BeginSpeech(pPlaying->szText, pPlaying->nKind == REQUEST_THINK))
            return;
        EndPlaying();
        return;
    }
    // Gestures get here after their setup; animations and menus come directly, as they have no
    // case above.
    if (!bShown)
        EndPlaying();           /* nothing to see on a hidden character */
}

/* The pop-up menu: what a person picks there plays at once. */
static void RunMenu(void)
{
    // Numbered from 1, because TrackPopupMenu answers 0 when nothing was picked.
    enum { MENU_WAVE = 1, MENU_JUMP, MENU_HIDE };
    HMENU hMenu = CreatePopupMenu();
    if (hMenu == NULL) {
        EndPlaying();
        return;
    }
    AppendMenuA(hMenu, MF_STRING, MENU_WAVE, "&Wave");
    AppendMenuA(hMenu, MF_STRING, MENU_JUMP, "&Jump");
    AppendMenuA(hMenu, MF_SEPARATOR, 0, NULL);
    AppendMenuA(hMenu, MF_STRING, MENU_HIDE, "&Hide");

    /* From here on, messages that come in are handled as during the menu.
       Without the foreground a menu would not close on a click elsewhere.
       The foreground goes to a window that is never shown, owned by none of
       ours, never to the character: Wine's X11 driver makes the active window
       a managed one once it is shown or moved again (and with it its owner),
       and a managed window that goes waits up to 2 s for a window manager,
       which a bare X server does not have. */
    int x = pPlaying->n1, y = pPlaying->n2;
    // While this is set, Tick and the window procedure do not end pPlaying, so it is still valid
    // after the menu.
    bInMenu = TRUE;
    msMenuStart = GetTickCount();
    SetForegroundWindow(hMenuOwnerWnd);
    // Does not return until the menu is closed, by a choice, a click elsewhere or an EndMenu call;
    // the timer goes on calling Tick meanwhile.
    int nChoice = (int)TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                      x, y, 0, hMenuOwnerWnd, NULL);
    bInMenu = FALSE;
    DestroyMenu(hMenu);
    // The usual companion of a pop-up menu: an empty message makes the owner run once more,
    // without which the next menu may vanish as soon as it opens.
    PostMessageA(hMenuOwnerWnd, WM_NULL, 0, 0);
    // A close that came during the menu is carried out now that its loop has ended. The request
    // stays in pPlaying, for CharacterThread to free.
    if (bClosePending) {
        DestroyWindow(hCharacterWnd);
        return;
    }

    if (nChoice == MENU_WAVE || nChoice == MENU_JUMP) {
        // The menu's request is turned into an animation and its clock restarted, so it plays from
        // the beginning without going through the queue.
        pPlaying->nKind = REQUEST_ANIMATE;
        pPlaying->n1 = nChoice == MENU_WAVE ? 1 : 5;
        msPlayStart = GetTickCount();
    } else if (nChoice == MENU_HIDE) {
        HideCharacter();
        EndPlaying();
    } else {
        EndPlaying();
    }
}

/* Sets the pose ms into the request; ends the request once it is over. */
static void StepPlaying(DWORD msNow)
{
    // Subtracted as unsigned, so the result stays right when the tick count wraps round to 0.
    int ms = (int)(msNow - msPlayStart);
    BOOL bOver = FALSE;

    RestPose(&pose);
    switch (pPlaying->nKind) {
    case REQUEST_SHOW:
        pose.nEffect = EFFECT_SPARKLES;
        pose.msEffect = ms;
        pose.nEyes = EYES_HAPPY;
        bOver = ms >= APPEAR_MS;
        break;
    case REQUEST_SPEAK:
    case REQUEST_THINK:
        bOver = !StepSpeech(ms);
        break;
    case REQUEST_ANIMATE:
        AnimationPose(pPlaying->n1, ms, &pose);
        bOver = ms >= AnimationLength(pPlaying->n1);
        break;
    case REQUEST_MOVE: {
        double t = Smaller(ms, msMove) / (double)msMove;
        // Starts and stops gently. At t = 0.25 it is 0.0625 * 2.5 = 0.156, so 55 of 350 pixels; at
        // t = 1 it is exactly 1, which lands the character on its target.
        double dEased = t * t * (3 - 2 * t);
        MoveCharacter(xFrom + (int)lround((xTo - xFrom) * dEased), yFrom + (int)lround((yTo - yFrom) * dEased));
        double dSwing = sin(ms / 90.0);
        pose.nLeftArm = ARM_LEFT_REST + (int)(18 * dSwing);
        pose.nRightArm = ARM_RIGHT_REST + (int)(18 * dSwing);
        // Lifts the figure by up to 3 pixels at the far points of the arm swing, for a walking
        // bounce.
        pose.dy = -(int)lround(fabs(dSwing) * 3);
        pose.nEyes = EyesTowards(AngleTowards(xTo - xFrom, yTo - yFrom));
        bOver = ms >= msMove;
        break;
    }
    case REQUEST_GESTURE: {
        int nRest = bGestureLeft ? ARM_LEFT_REST : ARM_RIGHT_REST;
        // The shorter way round, from -180 to 179. From 45 to 315 the difference is 270; 270 + 540
        // = 810 leaves 90, less 180 is -90, so the arm turns 90 degrees back and not 270 on.
        int nTurn = ((nGestureAngle - nRest) % 360 + 540) % 360 - 180;
        // Per cent of the turn: up in 300 ms, held until 1300, back by 1600. Both 150 ms and 1450
        // ms give 50; Larger catches a tick that comes after the end.
        int nShare = ms < GESTURE_RAISE_MS ? ms * 100 / GESTURE_RAISE_MS
                   : ms < GESTURE_HOLD_MS ? 100
                   : Larger(0, (GESTURE_MS - ms) * 100 / (GESTURE_MS - GESTURE_HOLD_MS));
        int nAngle = ((nRest + nTurn * nShare / 100) % 360 + 360) % 360;
        if (bGestureLeft)
            pose.nLeftArm = nAngle;
        else
            pose.nRightArm = nAngle;
        pose.nEyes = nGestureEyes;
        bOver = ms >= GESTURE_MS;
        break;
    }
    case REQUEST_MENU:
        pose.nRightArm = 315;
        pose.nMouth = MOUTH_GRIN;
        // Ticks before this time let the raised arm be painted; RunMenu then holds up this call
        // until the menu closes.
        if (ms >= MENU_RAISE_MS)
            RunMenu();
        // Returns past the check below, since RunMenu has already ended the request, changed it or
        // left it for the closing thread.
        return;
    }
    if (bOver)
        EndPlaying();
}

static void IdlePose(DWORD msNow)
{
    // Eyes are shut for the first 150 ms of every 4 seconds of the tick count.
    RestPose(&pose);
    if (msNow % 4000 < 150)
        pose.nEyes = EYES_CLOSED;       /* a blink now and then */
}

static void Tick(void)
{
    DWORD msNow = GetTickCount();

    if (bDestroyed)
        return;
    // Reached through the menu's message loop, in the middle of an outer Tick, so it may end the
    // menu but must not touch the request.
    if (bInMenu) {
        /* Inside the menu's own loop: end it when it is no longer wanted. */
        if (bClosePending || AgentStopped(pPlaying) ||
            (!AgentQueueEmpty() && msNow - msMenuStart >= MENU_YIELD_MS))
            EndMenu();
        return;
    }
    if (pPlaying != NULL && AgentStopped(pPlaying))
        EndPlaying();
    // Goes on until a request stays to be played or the queue is empty, so several that finish at
    // once are dealt with in one tick. One stopped while it waited is freed without having begun.
    while (pPlaying == NULL && (pPlaying = AgentTakeRequest()) != NULL) {
        msPlayStart = msNow;
        if (AgentStopped(pPlaying))
            EndPlaying();
        else
            BeginPlaying();
    }
    if (pPlaying != NULL)
        StepPlaying(msNow);
    // Checked again, because the menu run by StepPlaying may have destroyed the window.
    if (bDestroyed)
        return;
    if (pPlaying == NULL)
        IdlePose(msNow);
    // An unchanged pose costs no repaint, as when the character stands idle between blinks.
    if (memcmp(&pose, &poseDrawn, sizeof pose) != 0)
        InvalidateRect(hCharacterWnd, NULL, FALSE);
}

static LRESULT CALLBACK CharacterWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_TIMER:
    // Shares the timer's path, so a wake message can start a waiting request without a wait for
    // the next tick.
    case WM_AGENT_WAKE:
        Tick();
        return 0;
    case WM_AGENT_CLOSE:
        if (bInMenu) {
            // Destroying the window here would pull it from under RunMenu, so that is left to
            // RunMenu. Tick repeats EndMenu while the flag is set, in case this call came before
            // the menu was up.
            bClosePending = TRUE;
            EndMenu();
        } else {
            DestroyWindow(hWnd);
        }
        return 0;
    case WM_CLOSE:
        /* Only SPEECH_Close closes the character; asked from elsewhere, it
           hides.  A menu up now ends itself, and with it what plays. */
        if (bInMenu)
            EndMenu();
        else
            EndPlaying();
        // Runs in both cases, so the character goes at once even while the menu is still winding
        // up.
        HideCharacter();
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hWnd, &ps);
        if (hdc != NULL) {
            // Built off the screen and copied in one go, so that half-drawn frames do not flicker.
            DrawCharacter(hdcFrame, &pose);
            BitBlt(hdc, 0, 0, CHARACTER_WIDTH, CHARACTER_HEIGHT, hdcFrame, 0, 0, SRCCOPY);
            // Recorded after the drawing, so Tick keeps asking for a repaint until the pose has
            // really been painted.
            poseDrawn = pose;
            EndPaint(hWnd, &ps);
        }
        return 0;
    }
    case WM_ERASEBKGND:
        // Claims the background is done. WM_PAINT covers the whole window, and erasing first would
        // flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the character does not take the activation from the program in use.
        return MA_NOACTIVATE;
    case WM_DESTROY:
        bDestroyed = TRUE;
        KillTimer(hWnd, ID_TICK);
        // Ends the message loop in CharacterThread, which does the rest of the cleaning up.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static LRESULT CALLBACK BalloonWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT:
        PaintBalloon(hWnd);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static BOOL RegisterClasses(void)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.hInstance = hModule;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpfnWndProc = CharacterWindowProc;
    wc.lpszClassName = szCharacterClass;
    // A class left registered from before is accepted, so that it does not stop a new open.
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return FALSE;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = szMenuOwnerClass;
    if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        return FALSE;
    // Set after the other two classes are registered, so it applies to the balloon alone: the
    // system may keep what lies under it and restore that when it hides.
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = BalloonWindowProc;
    wc.lpszClassName = szBalloonClass;
    return RegisterClassA(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

static BOOL MakeWindows(void)
{
    hCharacterWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED | WS_EX_NOACTIVATE,
                                    szCharacterClass, "", WS_POPUP, xCharacter, yCharacter,
                                    CHARACTER_WIDTH, CHARACTER_HEIGHT, NULL, NULL, hModule, NULL);
    if (hCharacterWnd == NULL)
        return FALSE;
    // A layered window does not show until its attributes are set. With LWA_COLORKEY alone the 255
    // has no effect; key-coloured pixels are see-through and let clicks pass.
    SetLayeredWindowAttributes(hCharacterWnd, KEY_COLOUR, 255, LWA_COLORKEY);
    // Owned by the character, so it stays above it and is destroyed along with it. The menu's
    // owner has no such tie and must be destroyed separately.
    hBalloonWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, szBalloonClass, "",
                                  WS_POPUP, 0, 0, 10, 10, hCharacterWnd, NULL, hModule, NULL);
    hMenuOwnerWnd = CreateWindowExA(WS_EX_TOOLWINDOW, szMenuOwnerClass, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL,
                                    hModule, NULL);
    return hBalloonWnd != NULL && hMenuOwnerWnd != NULL && SetTimer(hCharacterWnd, ID_TICK, TICK_MS, NULL) != 0;
}

/* Everything back as before the first open: a later open starts afresh. */
static void ResetCharacter(void)
{
    // Forgets handles and the request without freeing them, so at the end of the thread it has to
    // come after the cleaning up.
    hCharacterWnd = hBalloonWnd = hMenuOwnerWnd = NULL;
    xCharacter = START_X;
    yCharacter = START_Y;
    bShown = bInMenu = bClosePending = bDestroyed = FALSE;
    pPlaying = NULL;
    RestPose(&pose);
    memset(&poseDrawn, 0, sizeof poseDrawn);
}

DWORD WINAPI CharacterThread(LPVOID pvStart)
{
    struct CharacterStart *pStart = (struct CharacterStart *)pvStart;
    HMODULE hHeld = pStart->hModule;

    hModule = hHeld;
    ResetCharacter();
    // The tools come before the windows, so no paint can arrive without a frame to draw on; a step
    // that fails skips the ones after it.
    BOOL bMade = RegisterClasses() && MakeTools() && MakeWindows();
    if (!bMade && hCharacterWnd != NULL)
        DestroyWindow(hCharacterWnd);
    // NULL tells the opener that the start failed. It has to be written before the event is set.
    pStart->hWnd = bMade ? hCharacterWnd : NULL;
    SetEvent(pStart->hReady);       /* pStart is the opener's, gone from here on */

    if (bMade) {
        MSG msg;
        // GetMessageA answers 0 for the quit message and -1 for an error; testing for more than 0
        // ends the loop on both.
        while (GetMessageA(&msg, NULL, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // After the usual close the window is already gone; this is for a loop that ended with it
    // still there.
    if (IsWindow(hCharacterWnd))
        DestroyWindow(hCharacterWnd);
    /* After the character: going while active, it would hand it the activation. */
    if (hMenuOwnerWnd != NULL)
        DestroyWindow(hMenuOwnerWnd);
    // Frees the request that was playing when the window went, as after a close during the menu.
    EndPlaying();
    FreeSpeech();
    FreeTools();
    UnregisterClassA(szCharacterClass, hModule);
    UnregisterClassA(szBalloonClass, hModule);
    UnregisterClassA(szMenuOwnerClass, hModule);
    ResetCharacter();
    // This code lies in the module being released, so releasing and leaving must be one call:
    // after a plain FreeLibrary there might be no code left to return to. The call does not
    // return.
    FreeLibraryAndExitThread(hHeld, 0);
    return 0;
}
