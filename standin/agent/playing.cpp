/*
 * playing.cpp - the requests played one at a time: each is stepped at every
 * tick until it is over, and then the next is taken from the queue.  The
 * pop-up menu runs its own loop, inside which the ticks go on; what is
 * picked there plays at once.
 */
#include <math.h>
#include <string.h>

#include "playing.h"
#include "agent_helpers.h"
#include "frame.h"
#include "request_queue.h"
#include "speech_balloon.h"

/* How long a move, a gesture, an appearance take. */
#define MOVE_PIXELS_PER_SECOND 700
#define MOVE_MIN_MS 150
#define MOVE_MAX_MS 1500
#define MOVE_SWING_DEGREES 18   /* the arms swing as it glides */
#define MOVE_SWING_RATE 90.0    /* milliseconds per radian of the swing */
#define MOVE_BOB_PIXELS 3
#define GESTURE_RAISE_MS 300
#define GESTURE_HOLD_MS 1300
#define GESTURE_MS 1600
#define APPEAR_MS 600
#define MENU_RAISE_MS 250
/* A menu waits for a person only while nothing else is queued. */
#define MENU_YIELD_MS 1500
#define BLINK_EVERY_MS 4000
#define BLINK_MS 150

enum MenuItem { MENU_WAVE = 1, MENU_JUMP, MENU_HIDE };

static HWND hCharacterWnd, hMenuOwnerWnd;
static int xCharacter, yCharacter;
static BOOL bShown;
static struct Pose pose;

static struct AgentRequest *pPlaying;   /* NULL: idle */
static DWORD msPlayStart;
static int xFrom, yFrom, xTo, yTo, msMove;
static BOOL bGestureLeft;
static int nGestureAngle, nGestureEyes;
static BOOL bInMenu, bClosePending, bDestroyed;
static DWORD msMenuStart;

void PlayingStart(HWND hCharacter, HWND hMenuOwner, int x, int y)
{
    hCharacterWnd = hCharacter;
    hMenuOwnerWnd = hMenuOwner;
    xCharacter = x;
    yCharacter = y;
    bShown = bInMenu = bClosePending = bDestroyed = FALSE;
    pPlaying = NULL;
    RestPose(&pose);
}

const struct Pose *PlayingPose(void)
{
    return &pose;
}

static void MoveCharacter(int x, int y)
{
    xCharacter = x;
    yCharacter = y;
    SetWindowPos(hCharacterWnd, NULL, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

static void EndPlaying(void)
{
    if (pPlaying == NULL)
        return;
    if (pPlaying->nKind == REQUEST_SPEAK || pPlaying->nKind == REQUEST_THINK)
        SpeechBalloonHide();
    QueueFreeRequest(pPlaying);
    pPlaying = NULL;
}

void PlayingEnd(void)
{
    EndPlaying();
    hCharacterWnd = hMenuOwnerWnd = NULL;
}

static void HideCharacter(void)
{
    ShowWindow(hCharacterWnd, SW_HIDE);
    bShown = FALSE;
}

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
    if (dx == 0 && dy == 0)
        return 90;
    return WrapDegrees((int)lround(atan2((double)dy, (double)dx) * 180.0 / AGENT_PI));
}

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
        xTo = Within(pPlaying->n1, 0, Larger(cxScreen - CHARACTER_WIDTH, 0));
        yTo = Within(pPlaying->n2, 0, Larger(cyScreen - CHARACTER_HEIGHT, 0));
        double dDistance = hypot((double)(xTo - xFrom), (double)(yTo - yFrom));
        msMove = Within((int)(dDistance * 1000 / MOVE_PIXELS_PER_SECOND), MOVE_MIN_MS, MOVE_MAX_MS);
        if (!bShown || dDistance < 1) {
            MoveCharacter(xTo, yTo);
            EndPlaying();
        }
        return;
    }
    case REQUEST_GESTURE: {
        bGestureLeft = pPlaying->n1 < xCharacter + CHARACTER_WIDTH / 2;
        POINT ptShoulder = bGestureLeft ? ptLeftShoulder : ptRightShoulder;
        nGestureAngle = AngleTowards(pPlaying->n1 - (xCharacter + ptShoulder.x),
                                     pPlaying->n2 - (yCharacter + ptShoulder.y));
        nGestureEyes = EyesTowards(nGestureAngle);
        break;
    }
    case REQUEST_SPEAK:
    case REQUEST_THINK:
        if (bShown && SpeechBalloonShow(pPlaying->szText, pPlaying->nKind == REQUEST_THINK, xCharacter, yCharacter))
            return;
        EndPlaying();
        return;
    }
    if (!bShown)
        EndPlaying();           /* nothing to see on a hidden character */
}

/* The pop-up menu: what a person picks there plays at once. */
static void RunMenu(void)
{
    static const struct { int nItem; const char *szText; } aItem[] = {
        { MENU_WAVE, "&Wave" }, { MENU_JUMP, "&Jump" }, { 0, NULL }, { MENU_HIDE, "&Hide" },
    };
    HMENU hMenu = CreatePopupMenu();
    BOOL bMade = hMenu != NULL;
    for (size_t i = 0; bMade && i < sizeof aItem / sizeof aItem[0]; i++)
        bMade = AppendMenuA(hMenu, aItem[i].szText != NULL ? MF_STRING : MF_SEPARATOR, aItem[i].nItem, aItem[i].szText);
    if (!bMade) {
        if (hMenu != NULL)
            DestroyMenu(hMenu);
        EndPlaying();
        return;
    }

    /* From here on, messages that come in are handled as during the menu.
       Without the foreground a menu would not close on a click elsewhere.
       The foreground goes to a window that is never shown, owned by none of
       ours, never to the character: Wine's X11 driver makes the active window
       a managed one once it is shown or moved again (and with it its owner),
       and a managed window that goes waits up to 2 s for a window manager,
       which a bare X server does not have. */
    int x = pPlaying->n1, y = pPlaying->n2;
    bInMenu = TRUE;
    msMenuStart = GetTickCount();
    SetForegroundWindow(hMenuOwnerWnd);
    int nChoice = (int)TrackPopupMenu(hMenu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                      x, y, 0, hMenuOwnerWnd, NULL);
    bInMenu = FALSE;
    DestroyMenu(hMenu);
    PostMessageA(hMenuOwnerWnd, WM_NULL, 0, 0);
    if (bClosePending) {
        bDestroyed = TRUE;
        DestroyWindow(hCharacterWnd);
        return;
    }

    if (nChoice == MENU_WAVE || nChoice == MENU_JUMP) {
        pPlaying->nKind = REQUEST_ANIMATE;
        pPlaying->n1 = nChoice == MENU_WAVE ? ANIMATION_WAVE : ANIMATION_JUMP;
        msPlayStart = GetTickCount();
    } else if (nChoice == MENU_HIDE) {
        HideCharacter();
        EndPlaying();
    } else {
        EndPlaying();
    }
}

/* A gesture's arm, ms into it: raised towards the point, held, lowered. */
static int GestureArm(int ms)
{
    int nRest = bGestureLeft ? ARM_LEFT_REST : ARM_RIGHT_REST;
    int nShare = ms < GESTURE_RAISE_MS ? ms * 100 / GESTURE_RAISE_MS
               : ms < GESTURE_HOLD_MS ? 100
               : Larger(0, (GESTURE_MS - ms) * 100 / (GESTURE_MS - GESTURE_HOLD_MS));
    return WrapDegrees(nRest + TurnDegrees(nRest, nGestureAngle) * nShare / 100);
}

/* Sets the pose ms into the request; ends the request once it is over. */
static void StepPlaying(DWORD msNow)
{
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
        bOver = !SpeechBalloonStep(ms, &pose);
        break;
    case REQUEST_ANIMATE:
        AnimationPose(pPlaying->n1, ms, &pose);
        bOver = ms >= AnimationLength(pPlaying->n1);
        break;
    case REQUEST_MOVE: {
        double t = Smaller(ms, msMove) / (double)msMove;
        double dEased = t * t * (3 - 2 * t);
        MoveCharacter(xFrom + (int)lround((xTo - xFrom) * dEased), yFrom + (int)lround((yTo - yFrom) * dEased));
        double dSwing = sin(ms / MOVE_SWING_RATE);
        pose.nLeftArm = ARM_LEFT_REST + (int)(MOVE_SWING_DEGREES * dSwing);
        pose.nRightArm = ARM_RIGHT_REST + (int)(MOVE_SWING_DEGREES * dSwing);
        pose.dy = -(int)lround(fabs(dSwing) * MOVE_BOB_PIXELS);
        pose.nEyes = EyesTowards(AngleTowards(xTo - xFrom, yTo - yFrom));
        bOver = ms >= msMove;
        break;
    }
    case REQUEST_GESTURE:
        if (bGestureLeft)
            pose.nLeftArm = GestureArm(ms);
        else
            pose.nRightArm = GestureArm(ms);
        pose.nEyes = nGestureEyes;
        bOver = ms >= GESTURE_MS;
        break;
    case REQUEST_MENU:
        pose.nRightArm = ARM_RIGHT_RAISED;
        pose.nMouth = MOUTH_GRIN;
        if (ms >= MENU_RAISE_MS)
            RunMenu();
        return;
    }
    if (bOver)
        EndPlaying();
}

static void IdlePose(DWORD msNow)
{
    RestPose(&pose);
    if (msNow % BLINK_EVERY_MS < BLINK_MS)
        pose.nEyes = EYES_CLOSED;
}

void PlayingOnTick(void)
{
    DWORD msNow = GetTickCount();

    if (bDestroyed)
        return;
    if (bInMenu) {
        /* Inside the menu's own loop: end it when it is no longer wanted. */
        if (bClosePending || QueueStopped(pPlaying) ||
            (!QueueLooksEmpty() && msNow - msMenuStart >= MENU_YIELD_MS))
            EndMenu();
        return;
    }
    if (pPlaying != NULL && QueueStopped(pPlaying))
        EndPlaying();
    while (pPlaying == NULL && (pPlaying = QueueTake()) != NULL) {
        msPlayStart = msNow;
        if (QueueStopped(pPlaying))
            EndPlaying();
        else
            BeginPlaying();
    }
    if (pPlaying != NULL)
        StepPlaying(msNow);
    if (!bDestroyed && pPlaying == NULL)
        IdlePose(msNow);
}

void PlayingOnAgentClose(void)
{
    if (bInMenu) {
        bClosePending = TRUE;
        EndMenu();
    } else {
        bDestroyed = TRUE;
        DestroyWindow(hCharacterWnd);
    }
}

void PlayingOnClose(void)
{
    /* Only SPEECH_Close closes the character; asked from elsewhere, it
       hides.  A menu up now ends itself, and with it what plays. */
    if (bInMenu)
        EndMenu();
    else
        EndPlaying();
    HideCharacter();
}
