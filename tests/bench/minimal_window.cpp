/* minimal_window.cpp - the least window program: the benchmark's yardstick. */
#include <windows.h>

static LRESULT CALLBACK MinimalWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

int WINAPI WinMain(HINSTANCE hInst, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nShowCmd)
{
    WNDCLASSA wc;
    MSG msg;

    (void)hPrevInstance;
    (void)lpCmdLine;
    (void)nShowCmd;
    // Unset fields must be zero, not stack garbage: no style, icon, cursor or background brush.
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = MinimalWindowProc;
    wc.hInstance = hInst;
    wc.lpszClassName = "MINIMAL";
    if (!RegisterClassA(&wc))
        return 0;
    // WS_VISIBLE shows the window on creation, so no ShowWindow call follows.
    if (!CreateWindowExA(0, "MINIMAL", "Minimal", WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                         0, 0, 160, 350, NULL, NULL, hInst, NULL))
        return 0;
    // GetMessageA returns 0 for WM_QUIT but -1 on error, which a plain truth test would take for a
    // message.
    while (GetMessageA(&msg, NULL, 0, 0) > 0)
        DispatchMessageA(&msg);
    return (int)msg.wParam;
}
