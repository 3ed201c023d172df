/*
 * tolvane_driver.cpp - presses a running demo's buttons as a person would,
 * for scripts that show a demo on a display without anybody at it.
 *
 *   tolvane_driver running         says whether a demo runs (its single-instance
 *                                  mutex exists) and its window title, at once
 *   tolvane_driver wait            waits for a demo's tool window
 *   tolvane_driver press [--pictures PREFIX] N [N...]
 *                                  presses buttons 1 to 4 (top to bottom) in
 *                                  turn, answering each message box with OK
 *                                  and each question balloon with its first item;
 *                                  with --pictures, the screen as each was shown
 *                                  is saved first, as PREFIX-1.bmp, PREFIX-2.bmp...
 *
 * and, for tours that take pictures along the way:
 *   tolvane_driver post N          clicks button N without waiting for its script
 *   tolvane_driver await CLASS [TEXT]  waits until the demo shows a window of
 *                                  that class (with that text), e.g. the agent's
 *                                  balloon saying something
 *   tolvane_driver choose ITEM     answers the question balloon with that item
 *   tolvane_driver ok              answers the message box with OK
 *
 * Every line it prints starts with "presser: ", so that it stands apart from
 * the journal lines it is shown among; each question and message box is
 * reported as it is answered, in its place among the calls.
 */
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "agent_windows.h"
#include "desktop.h"

static const DWORD msTimeout = 30000;

/* One line on standard output (bError: standard error), marked as ours. */
static void Say(bool bError, const char *szFormat, ...)
{
    FILE *pOut = bError ? stderr : stdout;
    va_list args;

    fputs("presser: ", pOut);
    va_start(args, szFormat);
    vfprintf(pOut, szFormat, args);
    va_end(args);
    fputc('\n', pOut);
    fflush(pOut);
}

static const char szUsage[] =
    "usage: tolvane_driver running | wait | press [--pictures PREFIX] N [N...] | post N | await CLASS [TEXT] | "
    "choose ITEM | ok";

static const char *szPictures;      /* press --pictures: where the screens go */
static volatile LONG cPictures;

/* The screen as a 24-bit BMP file; false when it could not be taken. */
static bool SaveScreen(const char *szPath)
{
    int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    HDC hdcScreen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    HBITMAP hbm = CreateCompatibleBitmap(hdcScreen, cx, cy);
    HGDIOBJ hOld = SelectObject(hdc, hbm);
    bool bTaken = BitBlt(hdc, 0, 0, cx, cy, hdcScreen, 0, 0, SRCCOPY) != FALSE;
    SelectObject(hdc, hOld);

    BITMAPINFOHEADER bih;
    ZeroMemory(&bih, sizeof bih);
    bih.biSize = sizeof bih;
    bih.biWidth = cx;
    bih.biHeight = cy;
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    DWORD cbRow = ((DWORD)cx * 3 + 3) & ~3u;
    std::vector<char> bits((size_t)cbRow * cy);
    bTaken = bTaken && GetDIBits(hdc, hbm, 0, cy, &bits[0], (BITMAPINFO *)&bih, DIB_RGB_COLORS) == cy;
    DeleteObject(hbm);
    DeleteDC(hdc);
    ReleaseDC(NULL, hdcScreen);

    BITMAPFILEHEADER bfh;
    ZeroMemory(&bfh, sizeof bfh);
    bfh.bfType = 0x4d42;    /* "BM" */
    bfh.bfOffBits = sizeof bfh + sizeof bih;
    bfh.bfSize = bfh.bfOffBits + (DWORD)bits.size();
    FILE *pf = bTaken ? fopen(szPath, "wb") : NULL;
    if (pf == NULL)
        return false;
    bTaken = fwrite(&bfh, sizeof bfh, 1, pf) == 1 && fwrite(&bih, sizeof bih, 1, pf) == 1 &&
             fwrite(&bits[0], bits.size(), 1, pf) == 1;
    return fclose(pf) == 0 && bTaken;
}

/* With --pictures, the screen with the window on it, once it has painted. */
static void Picture(HWND hWnd)
{
    if (szPictures == NULL)
        return;
    RedrawWindow(hWnd, NULL, NULL, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Sleep(300);
    char szPath[MAX_PATH];
    snprintf(szPath, sizeof szPath, "%s-%ld.bmp", szPictures, InterlockedIncrement(&cPictures));
    const char *pchName = strrchr(szPath, '\\');
    if (SaveScreen(szPath))
        Say(false, "  (the screen as it was shown: %s)", pchName != NULL ? pchName + 1 : szPath);
    else
        Say(true, "cannot save the screen to %s", szPath);
}

/* What the press's watchers see, reported at once. */
static void ReportBox(HWND hBox)
{
    BoxSeen box = ReadBox(hBox);
    Picture(hBox);
    Say(false, "  message box \"%s\": \"%s\" (answered OK)", box.strCaption.c_str(), box.strText.c_str());
    DismissBox(hBox);
}

static void ReportQuestion(HWND hQuestion)
{
    QuestionSeen question = ReadQuestion(hQuestion);
    Picture(hQuestion);
    std::string strItems;
    for (size_t j = 0; j < question.items.size(); j++)
        strItems += " \"" + question.items[j] + "\"";
    if (question.items.empty())
        Say(false, "  question \"%s\": (closed)", question.strHeading.c_str());
    else
        Say(false, "  question \"%s\":%s (answered \"%s\")", question.strHeading.c_str(), strItems.c_str(),
            question.items[0].c_str());
    AnswerFirstItem(hQuestion, question);
}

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
    Say(false, "pressing button %d \"%s\"", nButton, WindowText(buttons[nButton - 1]).c_str());

    WindowWatcher boxes, questions;
    WindowWatcherStart(&boxes, dwProcessId, "#32770", ReportBox);
    WindowWatcherStart(&questions, dwProcessId, QUESTION_CLASS, ReportQuestion);
    bool bHandled = PressButton(buttons[nButton - 1], msTimeout);
    WindowWatcherStop(&questions);
    WindowWatcherStop(&boxes);
    if (!bHandled) {
        Say(true, "button %d was not handled in time", nButton);
        return 0;
    }
    return 1;
}

/* Waits for a window of the demo's: of the class, and with the text unless NULL. */
static HWND Await(DWORD dwProcessId, const char *szClass, const char *szText)
{
    DWORD msStart = GetTickCount();
    do {
        std::vector<HWND> windows = FindTopWindows(dwProcessId, szClass);
        for (size_t i = 0; i < windows.size(); i++)
            if (szText == NULL || WindowText(windows[i]) == szText)
                return windows[i];
        Sleep(10);
    } while (GetTickCount() - msStart < msTimeout);
    Say(true, "no window \"%s\" %s%s%s appeared", szClass,
            szText != NULL ? "saying \"" : "", szText != NULL ? szText : "", szText != NULL ? "\"" : "");
    return NULL;
}

/* The steps of a tour: each returns as soon as its effect is under way. */
static int TourStep(HWND hWnd, const std::vector<HWND> &buttons, int argc, char **argv)
{
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    if (strcmp(argv[1], "post") == 0 && argc == 3 && atoi(argv[2]) >= 1 && atoi(argv[2]) <= 4)
        return PostMessageA(buttons[atoi(argv[2]) - 1], BM_CLICK, 0, 0) ? 0 : 1;
    if (strcmp(argv[1], "await") == 0 && (argc == 3 || argc == 4))
        return Await(dwProcessId, argv[2], argc == 4 ? argv[3] : NULL) != NULL ? 0 : 1;
    if (strcmp(argv[1], "choose") == 0 && argc == 3) {
        HWND hQuestion = Await(dwProcessId, QUESTION_CLASS, NULL);
        if (hQuestion == NULL || !ChooseItem(hQuestion, argv[2])) {
            Say(true, "no item \"%s\" to choose", argv[2]);
            return 1;
        }
        return 0;
    }
    if (strcmp(argv[1], "ok") == 0 && argc == 2) {
        HWND hBox = WaitForBox(dwProcessId, msTimeout);
        if (hBox == NULL)
            return 1;
        ReportBox(hBox);
        while (IsWindow(hBox))
            Sleep(10);
        return 0;
    }
    fprintf(stderr, "%s\n", szUsage);
    return 2;
}

int main(int argc, char **argv)
{
    std::vector<HWND> buttons;

    static const char *const aszCommand[] = { "running", "wait", "press", "post", "await", "choose", "ok" };
    size_t iCommand = 0;
    while (argc >= 2 && iCommand < sizeof aszCommand / sizeof aszCommand[0] && strcmp(argv[1], aszCommand[iCommand]) != 0)
        iCommand++;
    if (argc < 2 || iCommand == sizeof aszCommand / sizeof aszCommand[0]) {
        fprintf(stderr, "%s\n", szUsage);
        return 2;
    }
    if (strcmp(argv[1], "running") == 0) {
        /* The demos' single-instance mutex: held from start-up to the end. */
        HANDLE hMutex = OpenMutexA(SYNCHRONIZE, FALSE, "tolvane");
        if (hMutex == NULL)
            return 1;
        CloseHandle(hMutex);
        HWND hDemo = FindWindowA("TOLVANE", NULL);
        if (hDemo != NULL)
            Say(false, "the demo \"%s\"", WindowText(hDemo).c_str());
        else
            Say(false, "a demo");
        return 0;
    }
    HWND hWnd = WaitForAnyDemo(&buttons);
    if (hWnd == NULL) {
        Say(true, "no demo window appeared");
        return 1;
    }
    if (strcmp(argv[1], "wait") == 0) {
        Say(false, "demo window \"%s\" is shown", WindowText(hWnd).c_str());
        return 0;
    }
    if (strcmp(argv[1], "press") != 0)
        return TourStep(hWnd, buttons, argc, argv);
    int iFirst = 2;
    if (argc >= 4 && strcmp(argv[2], "--pictures") == 0) {
        szPictures = argv[3];
        iFirst = 4;
    }
    for (int i = iFirst; i < argc; i++) {
        int nButton = atoi(argv[i]);
        if (nButton < 1 || nButton > 4) {
            Say(true, "no button \"%s\" (1 to 4)", argv[i]);
            return 2;
        }
        if (!Press(hWnd, buttons, nButton))
            return 1;
    }
    return 0;
}
