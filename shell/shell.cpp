/*
 * shell.cpp - the part every demo shares: one running demo at a time, an
 * always-on-top tool window with four buttons, and the message loop that hands
 * each click to the demo's DemoCommand.
 */
#include "shell.h"

HINSTANCE hInstance;            /* this program's instance */
HWND hMainWnd;                  /* the tool window */
HDC hMainDC;                    /* taken once at start-up as a check, never drawn on */
HWND hButton1;                  /* the four buttons, top to bottom */
HWND hButton2;
HWND hButton3;
HWND hButton4;
int nResult;                    /* status cell: every result that decides nothing */
int nDocOpen;                   /* result of the latest document open */
int nSpeechOpen;                /* result of the latest agent open */
static BOOL bLoopRunning;       /* the message loop runs: a lost window must still end it */

static const char szAppName[] = "TOLVANE";
static const char szCaption[] = "  Tolvane V1.0";

static int ShowStartupMessage(const char *szText)
{
    MessageBoxA(NULL, szText, szCaption, MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
    return 1;
}

/* A start-up step failed after the mutex was ours: give it back, end quietly. */
static int AbandonStartup(HANDLE hMutex)
{
    ReleaseMutex(hMutex);
    return 0;
}

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd)
{
    HANDLE hMutex;
    MSG msg;
    BOOL bGot;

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

    hButton1 = CreateButton(6, 6, 100, 30, DemoLabels[0]);
    if (hButton1 == NULL)
        return AbandonStartup(hMutex);
    hButton2 = CreateButton(6, 56, 100, 30, DemoLabels[1]);
    if (hButton2 == NULL)
        return AbandonStartup(hMutex);
    hButton3 = CreateButton(6, 106, 100, 30, DemoLabels[2]);
    if (hButton3 == NULL)
        return AbandonStartup(hMutex);
    hButton4 = CreateButton(6, 156, 100, 30, DemoLabels[3]);
    if (hButton4 == NULL)
        return AbandonStartup(hMutex);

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

int RegisterMainClass(void)
{
    WNDCLASSA wc;

    ZeroMemory(&wc, sizeof wc);
    wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
    wc.lpfnWndProc = MainWindowProc;
    wc.hInstance = hInstance;
    wc.hIcon = LoadIconA(hInstance, MAKEINTRESOURCEA(710));
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)(COLOR_WINDOW + 1);
    wc.lpszClassName = szAppName;
    return RegisterClassA(&wc) != 0 ? 1 : 0;
}

HWND CreateMainWindow(void)
{
    return CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, szAppName, " Tolvane",
                           WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION,
                           0, 0, 160, 350, NULL, NULL, hInstance, NULL);
}

HWND CreateButton(int x, int y, int nWidth, int nHeight, const char *szLabel)
{
    /* Every button has identifier 0: DemoCommand tells them apart by handle. */
    return CreateWindowExA(0, "BUTTON", szLabel,
                           WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER | BS_PUSHLIKE | BS_NOTIFY,
                           x, y, nWidth, nHeight, hMainWnd, NULL, NULL, NULL);
}

static void PaintMainWindow(void)
{
    PAINTSTRUCT ps;
    RECT rcFill = { 0, 0, 399, 399 };   /* larger than the client area on purpose */
    HDC hdc;

    hdc = BeginPaint(hMainWnd, &ps);
    if (hdc == NULL)
        return;
    FillRect(hdc, &rcFill, (HBRUSH)(COLOR_INACTIVECAPTION + 1));
    EndPaint(hMainWnd, &ps);
}

/*
 * The window went away some other way than Quit (a close request, the session
 * ending): run the demo's own Quit so its document or agent is closed and the
 * loop ends, instead of leaving a windowless process that holds the mutex.
 */
static void QuitFromOutside(void)
{
    if (!bLoopRunning)
        return;
    bLoopRunning = FALSE;
    DemoCommand(hButton4);
}

LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    switch (uMsg) {
    case WM_PAINT:
        PaintMainWindow();
        return 0;
    case WM_COMMAND:
        if (HIWORD(wParam) == 0)
            DemoCommand((HWND)lParam);
        return 0;
    case WM_ENDSESSION:
        if (wParam)
            QuitFromOutside();
        break;
    case WM_DESTROY:
        QuitFromOutside();
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}
