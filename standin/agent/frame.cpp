/*
 * frame.cpp - the character, one frame: the letter-grid art scaled up, with
 * the face, the arms and the effect of the pose drawn over it.
 */
#include <math.h>

#include "frame.h"
#include "agent_helpers.h"
#include "balloon_look.h"
#include "character_art.h"

#define ART_SCALE 3
#define ART_LEFT 21             /* where the letter grid's top-left cell goes */
#define ART_TOP 44

/* Points of the drawing, in the frame, before a pose shifts them. */
#define ARM_LENGTH 30
#define HAND_RADIUS 5
// The arms turn about these points. DrawArm and DrawEffect both pass them through Hand, so moving
// one moves the arm and whatever its hand holds.
const POINT ptLeftShoulder = { 37, 106 };
const POINT ptRightShoulder = { 95, 106 };
// The face is symmetric about x = 66: the eyes at 58 and 74 lie 8 either side of it, and the mouth
// and light are on it.
static const POINT ptLeftEye = { 58, 71 };
static const POINT ptRightEye = { 74, 71 };
static const POINT ptMouth = { 66, 80 };
static const POINT ptLight = { 66, 47 };
/* Up and to the right of the head, where the signs of the effects go. */
static const POINT ptAboveHead = { 104, 20 };
static const RECT rcPaper = { 36, 126, 96, 152 };       /* what "Write" writes on */
static const RECT rcLeftCheek = { 48, 76, 56, 81 };
static const RECT rcRightCheek = { 77, 76, 85, 81 };

#define EYE_COLOUR RGB(120, 230, 255)
#define FACE_COLOUR RGB(34, 44, 84)
#define OUTLINE_COLOUR RGB(40, 44, 60)
#define ARM_COLOUR RGB(164, 182, 208)
#define HAND_COLOUR RGB(214, 226, 240)
#define WHITE RGB(255, 255, 255)

// MakeArt fills this once, and DrawFrame then copies it whole each frame instead of painting the
// grid cell by cell.
static HDC hdcArt;
static HBITMAP hbmArt;
static HGDIOBJ hbmArtOld;
static HFONT hEffectFont, hSmallFont;   /* "?", "!" and "Z"; "Ha ha" */
// These own the pen and brush last made. There is one pair for all DCs, so PutToolsAway must run
// on one DC before drawing starts on another.
static HPEN hPenInUse;
static HBRUSH hBrushInUse;

/* ---- Drawing tools: one pen and one brush at a time, freed as replaced ---- */

static void UsePen(HDC hdc, COLORREF cr, int cx)
{
    // The new pen is selected before the old is deleted, because GDI won't delete a pen that a DC
    // still holds. If no pen could be made, a stock one stands in and nothing is kept to delete.
    HPEN hPen = CreatePen(PS_SOLID, cx, cr);
    SelectObject(hdc, hPen != NULL ? (HGDIOBJ)hPen : GetStockObject(BLACK_PEN));
    if (hPenInUse != NULL)
        DeleteObject(hPenInUse);
    hPenInUse = hPen;
}

// For shapes that are filled without an outline.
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
    SelectObject(hdc, hBrush != NULL ? (HGDIOBJ)hBrush : GetStockObject(NULL_BRUSH));
    if (hBrushInUse != NULL)
        DeleteObject(hBrushInUse);
    hBrushInUse = hBrush;
}

// Selecting stock tools first frees our own for deletion, and leaves the DC holding nothing that
// must outlive the call.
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

// LineTo leaves out the end point itself, which is why many callers give an end one pixel further
// on.
static void Line(HDC hdc, int x1, int y1, int x2, int y2)
{
    MoveToEx(hdc, x1, y1, NULL);
    LineTo(hdc, x2, y2);
}

static void Disc(HDC hdc, int x, int y, int r)
{
    // Ellipse leaves out its right and bottom edges, so the added 1 keeps the disc centred: r = 5
    // covers x - 5 to x + 5, 11 pixels.
    Ellipse(hdc, x - r, y - r, x + r + 1, y + r + 1);
}

/* Short strokes out from pt, rInner to rOuter from it, every nStep degrees
   from nFrom up to nTo. */
static void Rays(HDC hdc, POINT pt, int rInner, int rOuter, int nFrom, int nTo, int nStep)
{
    // y grows downwards, so 180 to 360 degrees is the half above pt. nTo is included: 180 to 360
    // by 45 gives five strokes, and a full circle must stop one step short, as 0 to 300 by 60 does
    // for six.
    for (int nAngle = nFrom; nAngle <= nTo; nAngle += nStep)
        Line(hdc, pt.x + (int)(rInner * cos(Radians(nAngle))), pt.y + (int)(rInner * sin(Radians(nAngle))),
             pt.x + (int)(rOuter * cos(Radians(nAngle))), pt.y + (int)(rOuter * sin(Radians(nAngle))));
}

// The old font is put back so that neither of ours is still selected when FrameToolsFree deletes
// them.
static void TextAt(HDC hdc, HFONT hFont, COLORREF cr, int x, int y, const char *sz)
{
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, cr);
    TextOutA(hdc, x, y, sz, (int)strlen(sz));
    SelectObject(hdc, hOld);
}

// Where an arm ends. Angle 0 points right and 90 straight down: the left shoulder at 37, 106 with
// angle 90 and no shift gives 37, 136. Rounding matters, as a cut-off 29.99 would pull the hand in
// by a pixel.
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
    int nMirror = bRight ? -1 : 1;      /* brows slant towards the nose */

    // The cases are complete looks and return; the glancing eyes, and any value with no case, drop
    // through to the plain oval at the end.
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
        // The inner end is higher for sad and lower for angry. For the left eye at 58, 71, the
        // angry brow runs from 54, 64 down to 62, 68; for the right eye nMirror swaps the ends in
        // x.
        int yOuter = nEyes == EYES_SAD ? y - 4 : y - 7;
        int yInner = nEyes == EYES_SAD ? y - 7 : y - 3;
        UsePen(hdc, nEyes == EYES_SAD ? EYE_COLOUR : RGB(255, 90, 90), 2);
        Line(hdc, x - 4 * nMirror, yOuter, x + 4 * nMirror, yInner);
        return;
    }
    }
    // A glance moves the whole oval 2 pixels, as there is no separate pupil. Any value not named
    // here leaves it centred, 7 pixels wide and 9 high.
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
        // Selected directly, so the ring stays hollow. The brush in hBrushInUse is then in no DC
        // but still owned, and the next UseBrush or PutToolsAway deletes it.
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
    // The corners sit 3 pixels below the middle; the default case turns this over into a smile.
    case MOUTH_FROWN: {
        POINT apt[4] = { { x - 5, y + 2 }, { x - 2, y - 1 }, { x + 3, y - 1 }, { x + 6, y + 2 } };
        UsePen(hdc, EYE_COLOUR, 2);
        Polyline(hdc, apt, 4);
        break;
    }
    // Also takes any value without a case, so a mouth is drawn whatever the pose holds.
    default: {
        POINT apt[4] = { { x - 5, y - 1 }, { x - 2, y + 2 }, { x + 3, y + 2 }, { x + 6, y - 1 } };
        UsePen(hdc, EYE_COLOUR, 2);
        Polyline(hdc, apt, 4);
        break;
    }
    }
}

static void DrawArm(HDC hdc, POINT ptShoulder, int nAngle, int dx, int dy)
{
    POINT ptHand = Hand(ptShoulder, nAngle, dx, dy);
    // The same line twice, 9 wide and then 5 wide, leaves an outline of 2 pixels on each side. The
    // hand goes on last and hides the arm's end.
    UsePen(hdc, OUTLINE_COLOUR, 9);
    Line(hdc, ptShoulder.x + dx, ptShoulder.y + dy, ptHand.x, ptHand.y);
    UsePen(hdc, ARM_COLOUR, 5);
    Line(hdc, ptShoulder.x + dx, ptShoulder.y + dy, ptHand.x, ptHand.y);
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, HAND_COLOUR);
    Disc(hdc, ptHand.x, ptHand.y, HAND_RADIUS);
}

static void DrawHeart(HDC hdc, int x, int y, int r)
{
    // Two discs make the lobes and a triangle the point. With r = 4 the lobes are centred at x - 4
    // and x + 4, 2 above y, and the triangle spans x - 8 to x + 8 and ends at y + 10.
    POINT apt[3] = { { x - 2 * r, y }, { x + 2 * r, y }, { x, y + 2 * r + r / 2 } };
    Disc(hdc, x - r, y - r / 2, r);
    Disc(hdc, x + r, y - r / 2, r);
    Polygon(hdc, apt, 3);
}

static void DrawStar(HDC hdc, int x, int y, int r)
{
    // An upright cross with a diagonal one of half the reach. The extra 1 at each end makes up for
    // the point LineTo leaves out.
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
    UseBrush(hdc, WHITE);
    Rectangle(hdc, rcPaper.left + pPose->dx, rcPaper.top + pPose->dy, rcPaper.right + pPose->dx,
              rcPaper.bottom + pPose->dy);
    UsePen(hdc, RGB(170, 170, 190), 1);
    // With no shift the lines fall at y = 132, 137, 142 and 147; the bound of 150 keeps them off
    // the lower edge.
    for (int y = rcPaper.top + 6; y < rcPaper.bottom - 2; y += 5)
        Line(hdc, rcPaper.left + 6 + pPose->dx, y + pPose->dy, rcPaper.right - 6 + pPose->dx, y + pPose->dy);
}

/* Where the effects draw, for a pose: its shift and time, and its points
   shifted with it. */
struct EffectSpots {
    int dx, dy;
    // The effects keep nothing between frames and work out all movement from this, so equal poses
    // give equal pictures. The window's check for a changed pose relies on that.
    int ms;                     /* the effect's own time */
    POINT ptAboveHead;
    POINT ptRightHand;
    POINT ptBetweenHands;
};

static void DrawQuestion(HDC hdc, const struct EffectSpots *pSpots)
{
    int ms = pSpots->ms;
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    // Drops 3 pixels for every other quarter second: at ms = 300, 300 / 250 is 1, so the text is
    // at y - 11 instead of y - 14.
    TextAt(hdc, hEffectFont, RGB(240, 150, 20), x - 4, y - 14 + (ms / 250) % 2 * 3, "?");
}

static void DrawExclaim(HDC hdc, const struct EffectSpots *pSpots)
{
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    TextAt(hdc, hEffectFont, RGB(230, 40, 40), x, y - 16, "!");
}

static void DrawBulb(HDC hdc, const struct EffectSpots *pSpots)
{
    int ms = pSpots->ms;
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, RGB(150, 150, 160));
    Rectangle(hdc, x - 5, y + 4, x + 6, y + 12);
    UseBrush(hdc, RGB(255, 232, 80));
    Ellipse(hdc, x - 10, y - 16, x + 11, y + 6);
    // The rays are on for 150 ms and off for 150. Their centre, y - 5, is the middle of the glass,
    // which spans y - 16 to y + 6.
    if ((ms / 150) % 2 == 0) {
        POINT ptBulb = { x, y - 5 };
        UsePen(hdc, RGB(255, 200, 0), 2);
        Rays(hdc, ptBulb, 14, 19, 180, 360, 45);
    }
}

static void DrawZzz(HDC hdc, const struct EffectSpots *pSpots)
{
    int ms = pSpots->ms;
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    // Each letter is 12 right of and 12 above the one before, the last in the larger font. All
    // rise together by 0 to 5 pixels and drop back every 480 ms.
    for (int i = 0; i < 3; i++)
        TextAt(hdc, i == 2 ? hEffectFont : hSmallFont, RGB(80, 120, 230), x - 18 + 12 * i,
               y + 8 - 12 * i - (ms / 80) % 6, "Z");
}

static void DrawHearts(HDC hdc, const struct EffectSpots *pSpots)
{
    int dx = pSpots->dx, dy = pSpots->dy, ms = pSpots->ms;
    UseNoPen(hdc);
    UseBrush(hdc, RGB(240, 70, 120));
    for (int i = 0; i < 3; i++) {
        // The hearts run a third of the 1200 ms cycle apart, so they don't rise in step. At ms =
        // 500, t is 500, 900 and 100, which puts them at y = 26, 14 and 38 before the shift.
        int t = (ms + i * 400) % 1200;
        DrawHeart(hdc, 22 + 44 * i + dx, 40 - t / 34 + dy, 4 + i % 2);
    }
}

static void DrawNotes(HDC hdc, const struct EffectSpots *pSpots)
{
    int dx = pSpots->dx, dy = pSpots->dy, ms = pSpots->ms;
    for (int i = 0; i < 2; i++) {
        // The two notes are half a cycle apart. Each climbs from 38 to 14 over a second, and its
        // stem reaches 12 higher, to y = 2, still inside the frame when dy is 0.
        int t = (ms + i * 500) % 1000;
        int xNote = 18 + 84 * i + dx, yNote = 38 - t / 40 + dy;
        UseNoPen(hdc);
        UseBrush(hdc, RGB(150, 90, 230));
        Ellipse(hdc, xNote, yNote, xNote + 8, yNote + 6);
        UsePen(hdc, RGB(150, 90, 230), 2);
        Line(hdc, xNote + 7, yNote + 2, xNote + 7, yNote - 12);
        Line(hdc, xNote + 7, yNote - 12, xNote + 12, yNote - 7);
    }
}

static void DrawSparkles(HDC hdc, const struct EffectSpots *pSpots)
{
    int dx = pSpots->dx, dy = pSpots->dy, ms = pSpots->ms;
    static const POINT apt[6] = { { 14, 62 }, { 118, 58 }, { 26, 22 }, { 106, 18 }, { 10, 124 }, { 122, 120 } };
    UsePen(hdc, RGB(255, 210, 40), 2);
    // Sizes run from 3 to 6, and adding i puts neighbours out of step: at ms = 250 the first three
    // stars are 5, 6 and 3.
    for (int i = 0; i < 6; i++)
        DrawStar(hdc, apt[i].x + dx, apt[i].y + dy, 3 + (ms / 100 + i) % 4);
}

static void DrawTear(HDC hdc, const struct EffectSpots *pSpots)
{
    int dx = pSpots->dx, dy = pSpots->dy, ms = pSpots->ms;
    UseNoPen(hdc);
    UseBrush(hdc, RGB(90, 170, 255));
    // Under the left eye only. The drop slides 0 to 11 pixels, one every 30 ms, and starts again
    // after 360 ms.
    Ellipse(hdc, ptLeftEye.x - 3 + dx, ptLeftEye.y + 5 + (ms / 30) % 12 + dy,
            ptLeftEye.x + 2 + dx, ptLeftEye.y + 12 + (ms / 30) % 12 + dy);
}

static void DrawCold(HDC hdc, const struct EffectSpots *pSpots)
{
    (void)pSpots;       /* the shivers keep to the frame's edges, however it moves */
    UsePen(hdc, RGB(110, 200, 255), 2);
    // Three strokes at each side, at y = 90, 104 and 118, whose outer ends are 3 higher, level and
    // 3 lower. The right-hand x values mirror 2 and 11 across the frame's width.
    for (int i = 0; i < 3; i++) {
        int yLine = 90 + 14 * i;
        Line(hdc, 2, yLine + (i - 1) * 3, 11, yLine);
        Line(hdc, CHARACTER_WIDTH - 3, yLine + (i - 1) * 3, CHARACTER_WIDTH - 12, yLine);
    }
}

static void DrawCheeks(HDC hdc, const struct EffectSpots *pSpots)
{
    int dx = pSpots->dx, dy = pSpots->dy;
    UseNoPen(hdc);
    UseBrush(hdc, RGB(255, 120, 160));
    Ellipse(hdc, rcLeftCheek.left + dx, rcLeftCheek.top + dy, rcLeftCheek.right + dx, rcLeftCheek.bottom + dy);
    Ellipse(hdc, rcRightCheek.left + dx, rcRightCheek.top + dy, rcRightCheek.right + dx,
            rcRightCheek.bottom + dy);
}

static void DrawAngry(HDC hdc, const struct EffectSpots *pSpots)
{
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    UsePen(hdc, RGB(220, 30, 30), 3);
    /* Four strokes round a spot just below the point, pointing at it. */
    Line(hdc, x - 4, y - 2, x - 1, y + 4);
    // The strokes mirror each other about x + 1 and y + 6, so that is the empty spot in the
    // middle; move one and the other three must follow.
    Line(hdc, x + 6, y - 2, x + 3, y + 4);
    Line(hdc, x - 4, y + 14, x - 1, y + 8);
    Line(hdc, x + 6, y + 14, x + 3, y + 8);
}

static void DrawBook(HDC hdc, const struct EffectSpots *pSpots)
{
    // Midway between the hands, so the book follows the arms as well as the body's shift.
    POINT ptBetween = pSpots->ptBetweenHands;
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, RGB(150, 70, 40));
    Rectangle(hdc, ptBetween.x - 19, ptBetween.y - 9, ptBetween.x + 20, ptBetween.y + 12);
    UseBrush(hdc, RGB(255, 255, 250));
    // The pages lie 2 pixels inside the cover at the sides and stop 3 short of its lower edge, so
    // the cover shows round them. They share column x, where their outlines form the fold.
    Rectangle(hdc, ptBetween.x - 17, ptBetween.y - 11, ptBetween.x + 1, ptBetween.y + 9);
    Rectangle(hdc, ptBetween.x, ptBetween.y - 11, ptBetween.x + 18, ptBetween.y + 9);
    UsePen(hdc, RGB(160, 160, 180), 1);
    // Rows at -7, -3, 1 and 5 from the middle, four on each page.
    for (int yLine = -7; yLine < 7; yLine += 4) {
        Line(hdc, ptBetween.x - 14, ptBetween.y + yLine, ptBetween.x - 3, ptBetween.y + yLine);
        Line(hdc, ptBetween.x + 3, ptBetween.y + yLine, ptBetween.x + 15, ptBetween.y + yLine);
    }
}

static void DrawPencil(HDC hdc, const struct EffectSpots *pSpots)
{
    POINT ptRight = pSpots->ptRightHand;
    // The corners go round the slanted barrel in order, as Polygon joins them in the order given;
    // the short dark stroke below is the tip, at the lower left end.
    POINT apt[4] = { { ptRight.x - 3, ptRight.y + 8 }, { ptRight.x + 7, ptRight.y - 12 },
                     { ptRight.x + 11, ptRight.y - 10 }, { ptRight.x + 1, ptRight.y + 10 } };
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, RGB(250, 200, 40));
    Polygon(hdc, apt, 4);
    UsePen(hdc, RGB(40, 40, 40), 3);
    Line(hdc, ptRight.x - 1, ptRight.y + 9, ptRight.x - 3, ptRight.y + 13);
}

static void DrawMagnifier(HDC hdc, const struct EffectSpots *pSpots)
{
    POINT ptRight = pSpots->ptRightHand;
    /* The lens on the inner side of the hand, which is near the edge. */
    UsePen(hdc, RGB(120, 70, 30), 4);
    Line(hdc, ptRight.x, ptRight.y, ptRight.x - 5, ptRight.y - 7);
    UsePen(hdc, OUTLINE_COLOUR, 3);
    UseBrush(hdc, RGB(200, 235, 255));
    // Drawn after the handle to cover its end: that end is about 8.6 pixels from the lens's
    // centre, and the rim reaches about 9.5, so the two meet.
    Disc(hdc, ptRight.x - 10, ptRight.y - 14, 8);
}

static void DrawConfetti(HDC hdc, const struct EffectSpots *pSpots)
{
    int ms = pSpots->ms;
    static const COLORREF acr[5] = { RGB(240, 60, 60), RGB(60, 160, 240), RGB(250, 210, 40),
                                     RGB(80, 200, 90), RGB(200, 90, 220) };
    UseNoPen(hdc);
    for (int i = 0; i < 16; i++) {
        // Each bit keeps a column of its own, between 4 and CHARACTER_WIDTH - 5, scattered by the
        // multiplier without random numbers, so a repaint of the same pose looks the same.
        int xBit = (i * 37 + 11) % (CHARACTER_WIDTH - 8) + 4;
        // Falls a pixel every 12 ms and comes in again at the top. dx and dy are left out, so the
        // bits don't move with the body.
        int yBit = (ms / 12 + i * 23) % CHARACTER_HEIGHT;
        UseBrush(hdc, acr[i % 5]);
        // Without a pen Rectangle comes out a pixel smaller each way, so the bits are 4 by 3 or 5
        // by 2.
        Rectangle(hdc, xBit, yBit, xBit + 5 + i % 2, yBit + 4 - i % 2);
    }
}

static void DrawAlert(HDC hdc, const struct EffectSpots *pSpots)
{
    int dx = pSpots->dx, dy = pSpots->dy, ms = pSpots->ms;
    POINT ptShiftedLight = { ptLight.x + dx, ptLight.y + dy };
    // Changes on the same 150 ms beat as the light in DrawFrame: yellow rays while the light is
    // white, red while it has the pose's colour. Alter both together.
    UsePen(hdc, (ms / 150) % 2 ? RGB(255, 60, 40) : RGB(255, 220, 60), 2);
    Rays(hdc, ptShiftedLight, 9, 16, 180, 360, 45);
}

static void DrawGear(HDC hdc, const struct EffectSpots *pSpots)
{
    int ms = pSpots->ms;
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    UsePen(hdc, RGB(110, 110, 130), 5);
    for (int i = 0; i < 8; i++) {
        // A degree every 8 ms, a full turn in 2880 ms. With teeth 45 degrees apart the picture
        // already repeats every 360 ms.
        double a = Radians(ms / 8 + i * 45);
        Line(hdc, x, y, x + (int)lround(12 * cos(a)), y + (int)lround(12 * sin(a)));
    }
    UseNoPen(hdc);
    UseBrush(hdc, RGB(150, 150, 170));
    // Covers the spokes up to 9 of their 12 pixels, so that only the teeth stand out.
    Disc(hdc, x, y, 9);
    UseBrush(hdc, KEY_COLOUR);      /* a hole the desktop shows through */
    Disc(hdc, x, y, 3);
}

static void DrawLaugh(HDC hdc, const struct EffectSpots *pSpots)
{
    int ms = pSpots->ms;
    int x = pSpots->ptAboveHead.x, y = pSpots->ptAboveHead.y;
    TextAt(hdc, hSmallFont, RGB(240, 140, 20), x - 26, y - 12 - (ms / 150) % 2 * 3, "Ha ha");
}

static void DrawClap(HDC hdc, const struct EffectSpots *pSpots)
{
    POINT ptBetween = pSpots->ptBetweenHands;
    UsePen(hdc, RGB(255, 210, 40), 2);
    Rays(hdc, ptBetween, 9, 15, 0, 300, 60);
}

// Ties each effect to its drawing function. A new effect needs a row here; one without a row draws
// nothing and raises no error.
static const struct {
    int nEffect;
    void (*pfnDraw)(HDC hdc, const struct EffectSpots *pSpots);
} aEffect[] = {
    { EFFECT_QUESTION, DrawQuestion },
    { EFFECT_EXCLAIM, DrawExclaim },
    { EFFECT_BULB, DrawBulb },
    { EFFECT_ZZZ, DrawZzz },
    { EFFECT_HEARTS, DrawHearts },
    { EFFECT_NOTES, DrawNotes },
    { EFFECT_SPARKLES, DrawSparkles },
    { EFFECT_TEAR, DrawTear },
    { EFFECT_COLD, DrawCold },
    { EFFECT_CHEEKS, DrawCheeks },
    { EFFECT_ANGRY, DrawAngry },
    { EFFECT_BOOK, DrawBook },
    { EFFECT_PENCIL, DrawPencil },
    { EFFECT_MAGNIFIER, DrawMagnifier },
    { EFFECT_CONFETTI, DrawConfetti },
    { EFFECT_ALERT, DrawAlert },
    { EFFECT_GEAR, DrawGear },
    { EFFECT_LAUGH, DrawLaugh },
    { EFFECT_CLAP, DrawClap },
};

static void DrawEffect(HDC hdc, const struct Pose *pPose)
{
    struct EffectSpots spots;
    spots.dx = pPose->dx;
    spots.dy = pPose->dy;
    spots.ms = pPose->msEffect;
    // The same sum DrawArm does, from the same shoulder, angle and shift, so held things stay in
    // the hands whatever the pose.
    POINT ptLeft = Hand(ptLeftShoulder, pPose->nLeftArm, spots.dx, spots.dy);
    spots.ptRightHand = Hand(ptRightShoulder, pPose->nRightArm, spots.dx, spots.dy);
    spots.ptBetweenHands.x = (ptLeft.x + spots.ptRightHand.x) / 2;
    spots.ptBetweenHands.y = (ptLeft.y + spots.ptRightHand.y) / 2;
    spots.ptAboveHead.x = ptAboveHead.x + spots.dx;
    spots.ptAboveHead.y = ptAboveHead.y + spots.dy;
    for (size_t i = 0; i < sizeof aEffect / sizeof aEffect[0]; i++)
        if (aEffect[i].nEffect == pPose->nEffect)
            aEffect[i].pfnDraw(hdc, &spots);
}

// Paints from back to front, each step over the ones before. The tools are shared statics, so it
// must run on one thread at a time, and only between FrameToolsMake and FrameToolsFree.
void DrawFrame(HDC hdc, const struct Pose *pPose)
{
    RECT rc = { 0, 0, CHARACTER_WIDTH, CHARACTER_HEIGHT };
    int dx = pPose->dx, dy = pPose->dy;

    UseBrush(hdc, KEY_COLOUR);
    // Wipes the previous frame, since the same bitmap is used each time; whatever is still this
    // colour at the end is see-through on the desktop.
    FillRect(hdc, &rc, hBrushInUse);
    DrawEffectBehind(hdc, pPose);
    BitBlt(hdc, ART_LEFT + dx, ART_TOP + dy, CHARACTER_ART_WIDTH * ART_SCALE, CHARACTER_ART_HEIGHT * ART_SCALE,
           hdcArt, 0, 0, SRCCOPY);

    COLORREF crLight = (COLORREF)pPose->crLight;
    // White for the first 150 ms of each 300, so an alert shows from its first frame.
    if (pPose->nEffect == EFFECT_ALERT && (pPose->msEffect / 150) % 2 == 0)
        crLight = WHITE;
    UsePen(hdc, OUTLINE_COLOUR, 1);
    UseBrush(hdc, crLight);
    Disc(hdc, ptLight.x + dx, ptLight.y + dy, 5);
    UseNoPen(hdc);
    UseBrush(hdc, WHITE);
    // A small glint up and to the left of the light's centre.
    Disc(hdc, ptLight.x - 2 + dx, ptLight.y - 2 + dy, 1);

    POINT ptEye = { ptLeftEye.x + dx, ptLeftEye.y + dy };
    DrawEye(hdc, ptEye, pPose->nEyes, FALSE);
    ptEye.x = ptRightEye.x + dx;
    ptEye.y = ptRightEye.y + dy;
    DrawEye(hdc, ptEye, pPose->nEyes, TRUE);
    DrawMouth(hdc, pPose->nMouth, dx, dy);
    DrawArm(hdc, ptLeftShoulder, pPose->nLeftArm, dx, dy);
    DrawArm(hdc, ptRightShoulder, pPose->nRightArm, dx, dy);
    // After the arms, so that a book, pencil or lens lies over the hands holding it.
    DrawEffect(hdc, pPose);
    PutToolsAway(hdc);
}

/* The letter grid, each cell ART_SCALE pixels square, the rest key colour. */
static BOOL MakeArt(HDC hdcScreen)
{
    if (hdcScreen == NULL)
        return FALSE;
    hdcArt = CreateCompatibleDC(hdcScreen);
    hbmArt = CreateCompatibleBitmap(hdcScreen, CHARACTER_ART_WIDTH * ART_SCALE, CHARACTER_ART_HEIGHT * ART_SCALE);
    // Whatever was made before a failure stays in the statics, where FrameToolsFree finds it.
    if (hdcArt == NULL || hbmArt == NULL)
        return FALSE;
    hbmArtOld = SelectObject(hdcArt, hbmArt);
    for (int y = 0; y < CHARACTER_ART_HEIGHT; y++) {
        for (int x = 0; x < CHARACTER_ART_WIDTH; x++) {
            // The cell is an index into the palette, so each value in the grid other than
            // CHARACTER_TRANSPARENT must have an entry there.
            unsigned char b = abCharacterArt[y][x];
            // FillRect leaves out the right and bottom edges, so cells meet without overlapping: x
            // = 2, y = 1 fills 6 to 8 across and 3 to 5 down.
            RECT rc = { x * ART_SCALE, y * ART_SCALE, (x + 1) * ART_SCALE, (y + 1) * ART_SCALE };
            UseBrush(hdcArt, b == CHARACTER_TRANSPARENT ? KEY_COLOUR : (COLORREF)aCharacterPalette[b]);
            FillRect(hdcArt, &rc, hBrushInUse);
        }
    }
    // Needed before DrawFrame first runs: it would otherwise delete a brush that hdcArt still
    // holds.
    PutToolsAway(hdcArt);
    return TRUE;
}

BOOL FrameToolsMake(void)
{
    HDC hdcScreen = GetDC(NULL);
    BOOL bMade = MakeArt(hdcScreen);
    if (hdcScreen != NULL)
        ReleaseDC(NULL, hdcScreen);
    /* Drawn on the key colour, so never smoothed into it. */
    hEffectFont = CreateAgentFont(28, FONT_BOLD | FONT_SHARP);
    hSmallFont = CreateAgentFont(16, FONT_BOLD | FONT_SHARP);
    // The fonts are tried even when the art failed, and the results judged together. On FALSE the
    // caller still has to call FrameToolsFree.
    return bMade && hEffectFont != NULL && hSmallFont != NULL;
}

// Works after a partial FrameToolsMake, as each handle is checked. The DC goes before its bitmap,
// which can't be deleted while selected.
void FrameToolsFree(void)
{
    if (hdcArt != NULL) {
        if (hbmArtOld != NULL)
            SelectObject(hdcArt, hbmArtOld);
        DeleteDC(hdcArt);
    }
    HGDIOBJ ahObject[] = { hbmArt, hEffectFont, hSmallFont };
    for (size_t i = 0; i < sizeof ahObject / sizeof ahObject[0]; i++)
        if (ahObject[i] != NULL)
            DeleteObject(ahObject[i]);
    // Cleared so that a second call, or another FrameToolsMake, meets no stale handles.
    hdcArt = NULL;
    hbmArt = NULL;
    hbmArtOld = NULL;
    hEffectFont = hSmallFont = NULL;
}
