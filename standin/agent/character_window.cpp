/*
 * character_window.cpp - the character's thread: its windows, their
 * procedures, the timer that steps what plays, and the message loop.  Each
 * procedure only hands its messages to the file they are for.
 */
#include <string.h>

#include "character_window.h"
#include "frame.h"
#include "playing.h"
#include "speech_balloon.h"

static const char szCharacterClass[] = "TolvaneCharacter";
static const char szBalloonClass[] = "TolvaneBalloon";
static const char szMenuOwnerClass[] = "TolvaneMenuOwner";

#define START_X 240
#define START_Y 180
// SetTimer gets 40 ms, so about 25 steps a second at best. WM_TIMER is merged and comes late when
// the thread is busy, so a count of ticks is no measure of time.
#define TICK_MS 40
#define ID_TICK 1

static HINSTANCE hModule;
static HWND hCharacterWnd, hBalloonWnd, hMenuOwnerWnd;
static HDC hdcFrame;                    /* the frame is drawn here, then shown */
static HBITMAP hbmFrame;
static HGDIOBJ hbmFrameOld;
// CharacterOnPaint stores it and CharacterOnTick compares with it, so a pose that stays the same
// costs no repaint.
static struct Pose poseDrawn;           /* drawn last */

// The timer and WM_AGENT_WAKE both end here, so newly queued work starts at once instead of
// waiting for the next tick.
static void CharacterOnTick(HWND hWnd)
{
    PlayingOnTick();
    // The step may have led to the window's destruction, hence IsWindow before the handle is used
    // again.
    if (IsWindow(hWnd) && memcmp(PlayingPose(), &poseDrawn, sizeof poseDrawn) != 0)
        InvalidateRect(hWnd, NULL, FALSE);
}

static void CharacterOnPaint(HWND hWnd)
{
    PAINTSTRUCT ps;
    // BeginPaint also validates the update region; without it Windows would go on sending
    // WM_PAINT.
    HDC hdc = BeginPaint(hWnd, &ps);
    if (hdc == NULL)
        return;
    // The whole frame is built off screen and shown by a single copy, so the key-colour fill and
    // half-drawn limbs never flicker on the desktop.
    DrawFrame(hdcFrame, PlayingPose());
    BitBlt(hdc, 0, 0, CHARACTER_WIDTH, CHARACTER_HEIGHT, hdcFrame, 0, 0, SRCCOPY);
    poseDrawn = *PlayingPose();
    EndPaint(hWnd, &ps);
}

static void CharacterOnDestroy(HWND hWnd)
{
    KillTimer(hWnd, ID_TICK);
    // Puts WM_QUIT in the queue, which makes GetMessageA return 0 and lets CharacterThread go on
    // to its clean-up.
    PostQuitMessage(0);
}

static LRESULT CALLBACK CharacterWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_TIMER:
    case WM_AGENT_WAKE:
        CharacterOnTick(hWnd);
        return 0;
    case WM_AGENT_CLOSE:
        PlayingOnAgentClose();
        return 0;
    // Not passed to DefWindowProcA, which would destroy the window on the spot; the playing code
    // decides what a close does.
    case WM_CLOSE:
        PlayingOnClose();
        return 0;
    case WM_PAINT:
        CharacterOnPaint(hWnd);
        return 0;
    // Claims the erasing is done: the paint covers the whole window, and a background drawn first
    // would flash.
    case WM_ERASEBKGND:
        return 1;
    // A click is still delivered, but the window the user was working in stays active.
    case WM_MOUSEACTIVATE:
        return MA_NOACTIVATE;
    case WM_DESTROY:
        CharacterOnDestroy(hWnd);
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static LRESULT CALLBACK BalloonWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT:
        SpeechBalloonOnPaint(hWnd);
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
    /* Not static: DefWindowProcA's address is only known at load time, and a
       static would need the run time's guard for its first use. */
    const struct { const char *szClass; WNDPROC pfnProc; UINT uStyle; } aClass[] = {
        { szCharacterClass, CharacterWindowProc, 0 },
        { szMenuOwnerClass, DefWindowProcA, 0 },
        { szBalloonClass, BalloonWindowProc, CS_SAVEBITS },
    };
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.hInstance = hModule;
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    for (size_t i = 0; i < sizeof aClass / sizeof aClass[0]; i++) {
        wc.style = aClass[i].uStyle;
        wc.lpfnWndProc = aClass[i].pfnProc;
        wc.lpszClassName = aClass[i].szClass;
        // A class left registered under this name counts as success. GetLastError means something
        // only straight after the failure, so no call may come between the two.
        if (!RegisterClassA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return FALSE;
    }
    return TRUE;
}

// Comes after DestroyWindows, since a class can't be unregistered while a window of it exists.
static void UnregisterClasses(void)
{
    UnregisterClassA(szCharacterClass, hModule);
    UnregisterClassA(szBalloonClass, hModule);
    UnregisterClassA(szMenuOwnerClass, hModule);
}

/* The bitmap each frame is drawn in before it is shown. */
static BOOL MakeFrameBuffer(void)
{
    HDC hdcScreen = GetDC(NULL);
    if (hdcScreen == NULL)
        return FALSE;
    hdcFrame = CreateCompatibleDC(hdcScreen);
    // Made from the screen's DC, not from hdcFrame: a new memory DC holds a one-pixel monochrome
    // bitmap, and a bitmap compatible with it would have no colours.
    hbmFrame = CreateCompatibleBitmap(hdcScreen, CHARACTER_WIDTH, CHARACTER_HEIGHT);
    ReleaseDC(NULL, hdcScreen);
    if (hdcFrame == NULL || hbmFrame == NULL)
        return FALSE;
    hbmFrameOld = SelectObject(hdcFrame, hbmFrame);
    return hbmFrameOld != NULL;
}

// Copes with a half-made buffer. The old bitmap goes back first because a bitmap can't be deleted
// while a DC holds it.
static void FreeFrameBuffer(void)
{
    if (hdcFrame != NULL) {
        if (hbmFrameOld != NULL)
            SelectObject(hdcFrame, hbmFrameOld);
        DeleteDC(hdcFrame);
    }
    if (hbmFrame != NULL)
        DeleteObject(hbmFrame);
    hdcFrame = NULL;
    hbmFrame = NULL;
    hbmFrameOld = NULL;
}

static BOOL MakeWindows(void)
{
    hCharacterWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_LAYERED | WS_EX_NOACTIVATE,
                                    szCharacterClass, "", WS_POPUP, START_X, START_Y,
                                    CHARACTER_WIDTH, CHARACTER_HEIGHT, NULL, NULL, hModule, NULL);
    // A layered window stays unseen until its attributes are set. With LWA_COLORKEY alone the 255
    // is ignored, and only pixels of exactly KEY_COLOUR vanish.
    if (hCharacterWnd == NULL || !SetLayeredWindowAttributes(hCharacterWnd, KEY_COLOUR, 255, LWA_COLORKEY))
        return FALSE;
    hBalloonWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, szBalloonClass, "",
                                  WS_POPUP, 0, 0, 10, 10, hCharacterWnd, NULL, hModule, NULL);
    /* Owned by none of ours: see the menu in playing.cpp. */
    hMenuOwnerWnd = CreateWindowExA(WS_EX_TOOLWINDOW, szMenuOwnerClass, "", WS_POPUP, 0, 0, 0, 0, NULL, NULL,
                                    hModule, NULL);
    return hBalloonWnd != NULL && hMenuOwnerWnd != NULL && SetTimer(hCharacterWnd, ID_TICK, TICK_MS, NULL) != 0;
}

static void DestroyWindows(void)
{
    // After a normal run the window is already gone while its handle is still set, so the handle
    // alone proves nothing.
    if (hCharacterWnd != NULL && IsWindow(hCharacterWnd))
        DestroyWindow(hCharacterWnd);   /* and the balloon it owns */
    /* After the character: going while active, it would hand it the activation. */
    if (hMenuOwnerWnd != NULL)
        DestroyWindow(hMenuOwnerWnd);
    hCharacterWnd = hBalloonWnd = hMenuOwnerWnd = NULL;
}

DWORD WINAPI CharacterThread(LPVOID pvStart)
{
    struct CharacterStart *pStart = (struct CharacterStart *)pvStart;
    // Copied out now because pStart can't be read once hReady is set, and the module handle is
    // needed at the very end.
    HMODULE hHeld = pStart->hModule;

    hModule = hHeld;
    memset(&poseDrawn, 0, sizeof poseDrawn);
    // The chain stops at the first failure, and the balloon needs the window made just before it.
    // What was made so far is freed below on either path.
    BOOL bMade = RegisterClasses() && FrameToolsMake() && MakeFrameBuffer() && MakeWindows() &&
                 SpeechBalloonStart(hBalloonWnd);
    if (bMade)
        PlayingStart(hCharacterWnd, hMenuOwnerWnd, START_X, START_Y);
    // Written before the event is set, since the opener may read it as soon as its wait ends.
    pStart->hWnd = bMade ? hCharacterWnd : NULL;
    SetEvent(pStart->hReady);       /* pStart is the opener's, gone from here on */

    if (bMade) {
        MSG msg;
        // Greater than 0, as GetMessageA returns -1 on an error as well as 0 for WM_QUIT.
        while (GetMessageA(&msg, NULL, 0, 0) > 0) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // Windows go first, while what their procedures use still exists. PlayingEnd and
    // SpeechBalloonEnd also run when their start was never reached, so both must cope with that.
    DestroyWindows();
    PlayingEnd();
    SpeechBalloonEnd();
    FreeFrameBuffer();
    FrameToolsFree();
    UnregisterClasses();
    // Frees the module and ends the thread in one call inside the system. Freeing it here and then
    // returning could return into code already unloaded, so the next line is never reached.
    FreeLibraryAndExitThread(hHeld, 0);
    return 0;
}
