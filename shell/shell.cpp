/*
 * shell.cpp - the part every demo shares: one running demo at a time, an
 * always-on-top tool window with four buttons, and the message loop that hands
 * each click to the demo's DemoCommand.
 */
#include "shell.h"
#include "resource.h"

HINSTANCE hInstance;            /* this program's instance */
HWND hMainWnd;                  /* the tool window */
HDC hMainDC;                    /* taken once at start-up as a check, never drawn on */
HWND hButton1;                  /* the four buttons, top to bottom */
HWND hButton2;
HWND hButton3;
HWND hButton4;                  /* always Quit */
int nResult;                    /* status cell: every result that decides nothing */
int nDocOpen;                   /* result of the latest document open */
int nSpeechOpen;                /* result of the latest agent open */
static BOOL bLoopRunning;       /* the message loop runs: a lost window must still end it */

static const char szAppName[] = "TOLVANE";
static const char szTitle[] = " Tolvane";
static const char szCaption[] = "  Tolvane V1.0";

/* The tool window: outer size, at the screen's top-left corner. */
#define MAIN_WIDTH      160
#define MAIN_HEIGHT     350

/* The button column, in client coordinates: 50 pixels apart, 20 between. */
#define BUTTON_LEFT     6
#define BUTTON_TOP      6
#define BUTTON_PITCH    50
#define BUTTON_WIDTH    100
#define BUTTON_HEIGHT   30

/* The paint fill reaches past the client area on purpose: all of it is filled. */
#define FILL_EXTENT     399

/* The four button handles, top to bottom, in the order they are made. */
static HWND *const aphButtons[4] = { &hButton1, &hButton2, &hButton3, &hButton4 };

/*
 * ShowStartupMessage - tell the user why the program will not start.
 * The only message the shell shows; the caller exits with the 1 returned.
 */
static int ShowStartupMessage(const char *szText)
{
    MessageBoxA(NULL, szText, szCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    return 1;
}

/*
 * AbandonStartup - a start-up step failed after the mutex was ours.
 * Give the mutex back and end quietly with exit code 0.
 */
static int AbandonStartup(HANDLE hMutex)
{
    ReleaseMutex(hMutex);
    return 0;
}

/*
 * WinMain - take the single-instance mutex, make the window and its buttons,
 * run the message loop; the result is the process exit code.
 */
int WINAPI WinMain(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd)
{
    HANDLE hMutex;
    MSG msg;
    BOOL bGot;
    int i;

    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nShowCmd;

    hInstance = hInst;

    hMutex = CreateMutexA(NULL, TRUE, "tolvane");
    if (hMutex == NULL)
        return ShowStartupMessage("Could Not CreateMutex()");
    nResult = (int)GetLastError();
    if (nResult == ERROR_ALREADY_EXISTS)
        return ShowStartupMessage("Tolvane V1.0  -  Already Running!");

    nResult = RegisterMainClass();
    if (nResult != 1)
        return AbandonStartup(hMutex);
    hMainWnd = CreateMainWindow();
    if (hMainWnd == NULL)
        return AbandonStartup(hMutex);
    hMainDC = GetDC(hMainWnd);
    if (hMainDC == NULL)
        return AbandonStartup(hMutex);

    for (i = 0; i < 4; i++) {
        *aphButtons[i] = CreateButton(BUTTON_LEFT, BUTTON_TOP + i * BUTTON_PITCH,
                                      BUTTON_WIDTH, BUTTON_HEIGHT, DemoLabels[i]);
        if (*aphButtons[i] == NULL)
            return AbandonStartup(hMutex);
    }

    /* GetMessageA answers -1 on error: that must end the loop, not spin it. */
    bLoopRunning = TRUE;
    while ((bGot = GetMessageA(&msg, NULL, 0, 0)) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    bLoopRunning = FALSE;

    ReleaseMutex(hMutex);
    if (bGot < 0)
        return 1;
    return (int)msg.wParam;
}

/*
 * RegisterMainClass - register the window class "TOLVANE" with icon 710.
 * Returns 1 when the class is registered, else 0 (WinMain keeps it in nResult).
 */
int RegisterMainClass(void)
{
    WNDCLASSA wc;

    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(IDI_TOLVANE));
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = szAppName;
    return RegisterClassA(&wc) != 0 ? 1 : 0;
}

/*
 * CreateMainWindow - make the always-on-top tool window, visible at once.
 * No system menu: no close box, no sizing, no minimise or maximise.
 */
HWND CreateMainWindow(void)
{
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, szAppName, szTitle,
                           WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION,
                           0, 0, MAIN_WIDTH, MAIN_HEIGHT, NULL, NULL, hInstance, NULL);
}

/*
 * CreateButton - make one push button in the main window.
 * Every button has identifier 0: DemoCommand tells them apart by handle.
 */
HWND CreateButton(int x, int y, int nWidth, int nHeight, const char *szLabel)
{
    return CreateWindowExA(0, "BUTTON", szLabel,
                           WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER | BS_PUSHLIKE | BS_NOTIFY,
                           x, y, nWidth, nHeight, hMainWnd, NULL, NULL, NULL);
}

/*
 * QuitFromOutside - the window went away some other way than Quit.
 * Run the demo's own Quit, so that its document or agent is closed and the
 * loop ends, instead of leaving a windowless process that holds the mutex.
 */
static void QuitFromOutside(void)
{
    if (!bLoopRunning)
        return;
    bLoopRunning = FALSE;
    DemoCommand(hButton4);
}

/*
 * OnPaint - WM_PAINT: fill the whole client area with the inactive-caption
 * colour (WS_CLIPCHILDREN keeps the buttons out of it).
 */
static LRESULT OnPaint(void)
{
    PAINTSTRUCT ps;
    RECT rcFill = { 0, 0, FILL_EXTENT, FILL_EXTENT };
    HDC hdc;

    hdc = BeginPaint(hMainWnd, &ps);
    if (hdc == NULL)
        return 0;
    FillRect(hdc, &rcFill, (HBRUSH)(COLOR_INACTIVECAPTION + 1));
    EndPaint(hMainWnd, &ps);
    return 0;
}

/*
 * OnCommand - WM_COMMAND: a click on a button runs the demo's command for it.
 * Focus and other notifications from the buttons are ignored.
 */
static LRESULT OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (HIWORD(wParam) == BN_CLICKED)
        DemoCommand((HWND)lParam);
    return 0;
}

/*
 * OnEndSession - WM_ENDSESSION: the user is logging off or the system shuts
 * down; when the session really ends, end the demo as Quit would.
 */
static void OnEndSession(BOOL bEnding)
{
    if (bEnding)
        QuitFromOutside();
}

/*
 * OnDestroy - WM_DESTROY: the window is going away (only ever from outside,
 * since Quit leaves it to the platform); end the demo as Quit would.
 */
static void OnDestroy(void)
{
    QuitFromOutside();
}

/*
 * MainWindowProc - the window procedure of the class "TOLVANE".
 * It only dispatches; the default procedure also sees the last two messages.
 */
LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT:
        return OnPaint();
    case WM_COMMAND:
        return OnCommand(wParam, lParam);
    case WM_ENDSESSION:
        OnEndSession((BOOL)wParam);
        break;
    case WM_DESTROY:
        OnDestroy();
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
