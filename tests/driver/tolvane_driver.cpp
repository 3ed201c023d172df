/*
 * tolvane_driver.cpp - presses a running demo's buttons as a person would,
 * for scripts that show a demo on a display without anybody at it.
 *
 *   tolvane_driver wait            waits for a demo's tool window
 *   tolvane_driver press N [N...]  presses buttons 1 to 4 (top to bottom) in
 *                                  turn, answering each message box with OK
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "desktop.h"

static const DWORD msTimeout = 30000;

/* The demo's window: the one of class "TOLVANE", whichever demo runs. */
static HWND WaitForAnyDemo(std::vector<HWND> *pButtons)
{
    DWORD msStart = GetTickCount();
    do {
        HWND hWnd = FindWindowA("TOLVANE", NULL);
        if (hWnd != NULL && IsWindowVisible(hWnd)) {
            *pButtons = FindButtons(hWnd);
            if (pButtons->size() == 4)
                return hWnd;
        }
        Sleep(20);
    } while (GetTickCount() - msStart < msTimeout);
    return NULL;
}

static int Press(HWND hWnd, const std::vector<HWND> &buttons, int nButton)
{
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    printf("pressing button %d \"%s\"\n", nButton, WindowText(buttons[nButton - 1]).c_str());
    fflush(stdout);

    BoxWatcherStart(dwProcessId);
    bool bHandled = PressButton(buttons[nButton - 1], msTimeout);
    std::vector<BoxSeen> boxes = BoxWatcherStop();
    for (size_t i = 0; i < boxes.size(); i++)
        printf("  message box \"%s\": \"%s\" (answered OK)\n", boxes[i].strCaption.c_str(), boxes[i].strText.c_str());
    fflush(stdout);
    if (!bHandled) {
        fprintf(stderr, "tolvane_driver: button %d was not handled in time\n", nButton);
        return 0;
    }
    return 1;
}

int main(int argc, char **argv)
{
    std::vector<HWND> buttons;

    if (argc < 2 || (strcmp(argv[1], "wait") != 0 && strcmp(argv[1], "press") != 0)) {
        fprintf(stderr, "usage: tolvane_driver wait | press N [N...]\n");
        return 2;
    }
    HWND hWnd = WaitForAnyDemo(&buttons);
    if (hWnd == NULL) {
        fprintf(stderr, "tolvane_driver: no demo window appeared\n");
        return 1;
    }
    if (strcmp(argv[1], "wait") == 0) {
        printf("demo window \"%s\" is shown\n", WindowText(hWnd).c_str());
        return 0;
    }
    for (int i = 2; i < argc; i++) {
        int nButton = atoi(argv[i]);
        if (nButton < 1 || nButton > 4) {
            fprintf(stderr, "tolvane_driver: no button \"%s\" (1 to 4)\n", argv[i]);
            return 2;
        }
        if (!Press(hWnd, buttons, nButton))
            return 1;
    }
    return 0;
}
