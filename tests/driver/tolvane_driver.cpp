/*
 * tolvane_driver.cpp - presses a running demo's buttons as a person would,
 * for scripts that show a demo on a display without anybody at it.
 *
 *   tolvane_driver running         says whether a demo runs (its single-instance
 *                                  mutex exists) and its window title, at once
 *   tolvane_driver wait            waits until a demo's tool window shows on
 *                                  the screen, painted (and its buttons);
 *                                  again after a press, until it has redrawn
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

/* The screen's pixels in the rectangle, row by row from the top, as 0xRRGGBB;
   false when they could not be read. */
static bool ReadScreen(const RECT &rc, std::vector<DWORD> *pPixels)
{
    int cx = rc.right - rc.left, cy = rc.bottom - rc.top;
    if (cx <= 0 || cy <= 0)
        return false;
    BITMAPINFO bi;
    ZeroMemory(&bi, sizeof bi);
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = cx;
    bi.bmiHeader.biHeight = -cy;    /* top-down */
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    HDC hdcScreen = GetDC(NULL);
    HDC hdc = CreateCompatibleDC(hdcScreen);
    void *pvBits = NULL;
    HBITMAP hbm = CreateDIBSection(hdc, &bi, DIB_RGB_COLORS, &pvBits, NULL, 0);
    bool bRead = false;
    if (hbm != NULL) {
        HGDIOBJ hOld = SelectObject(hdc, hbm);
        bRead = BitBlt(hdc, 0, 0, cx, cy, hdcScreen, rc.left, rc.top, SRCCOPY) != FALSE;
        GdiFlush();
        if (bRead) {
            const DWORD *pdw = (const DWORD *)pvBits;
            pPixels->assign(pdw, pdw + (size_t)cx * cy);
            for (size_t i = 0; i < pPixels->size(); i++)
                (*pPixels)[i] &= 0xffffff;
        }
        SelectObject(hdc, hOld);
        DeleteObject(hbm);
    }
    DeleteDC(hdc);
    ReleaseDC(NULL, hdcScreen);
    return bRead;
}

/* The screen as a 24-bit BMP file; false when it could not be taken. */
static bool SaveScreen(const char *szPath)
{
    RECT rc = { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    std::vector<DWORD> pixels;
    if (!ReadScreen(rc, &pixels))
        return false;
    int cx = rc.right, cy = rc.bottom;

    BITMAPINFOHEADER bih;
    ZeroMemory(&bih, sizeof bih);
    bih.biSize = sizeof bih;
    bih.biWidth = cx;
    bih.biHeight = cy;      /* bottom-up, as BMP files mostly are */
    bih.biPlanes = 1;
    bih.biBitCount = 24;
    bih.biCompression = BI_RGB;
    DWORD cbRow = ((DWORD)cx * 3 + 3) & ~3u;
    std::vector<char> bits((size_t)cbRow * cy);
    for (int y = 0; y < cy; y++) {
        char *pch = &bits[(size_t)(cy - 1 - y) * cbRow];
        for (int x = 0; x < cx; x++) {
            DWORD dw = pixels[(size_t)y * cx + x];
            *pch++ = (char)(dw & 0xff);
            *pch++ = (char)((dw >> 8) & 0xff);
            *pch++ = (char)((dw >> 16) & 0xff);
        }
    }

    BITMAPFILEHEADER bfh;
    ZeroMemory(&bfh, sizeof bfh);
    bfh.bfType = 0x4d42;    /* "BM" */
    bfh.bfOffBits = sizeof bfh + sizeof bih;
    bfh.bfSize = bfh.bfOffBits + (DWORD)bits.size();
    FILE *pf = fopen(szPath, "wb");
    if (pf == NULL)
        return false;
    bool bWritten = fwrite(&bfh, sizeof bfh, 1, pf) == 1 && fwrite(&bih, sizeof bih, 1, pf) == 1 &&
                    fwrite(&bits[0], bits.size(), 1, pf) == 1;
    return fclose(pf) == 0 && bWritten;
}

/* A window's area of the screen as read once; what windows above it cover is
   marked, as it shows them rather than the window. */
struct Area {
    RECT rc;
    std::vector<DWORD> pixels;
    std::vector<char> covered;
};

static bool ReadArea(HWND hWnd, Area *pArea)
{
    RECT rcWindow, rcScreen = { 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN) };
    if (!GetWindowRect(hWnd, &rcWindow) || !IntersectRect(&pArea->rc, &rcWindow, &rcScreen) ||
        !ReadScreen(pArea->rc, &pArea->pixels))
        return false;
    int cx = pArea->rc.right - pArea->rc.left;
    pArea->covered.assign(pArea->pixels.size(), 0);
    for (HWND hAbove = GetWindow(hWnd, GW_HWNDPREV); hAbove != NULL; hAbove = GetWindow(hAbove, GW_HWNDPREV)) {
        RECT rcAbove, rc;
        if (!IsWindowVisible(hAbove) || !GetWindowRect(hAbove, &rcAbove) || !IntersectRect(&rc, &rcAbove, &pArea->rc))
            continue;
        for (int y = rc.top; y < rc.bottom; y++)
            memset(&pArea->covered[(size_t)(y - pArea->rc.top) * cx + (rc.left - pArea->rc.left)], 1,
                   rc.right - rc.left);
    }
    return true;
}

/* Whether the part of rc that shows is one colour all over (or none of it shows). */
static bool OneColour(const Area &area, const RECT &rc)
{
    RECT rcShown;
    if (!IntersectRect(&rcShown, &rc, &area.rc))
        return true;
    int cx = area.rc.right - area.rc.left;
    bool bSeen = false;
    DWORD dwFirst = 0;
    for (int y = rcShown.top; y < rcShown.bottom; y++)
        for (int x = rcShown.left; x < rcShown.right; x++) {
            size_t i = (size_t)(y - area.rc.top) * cx + (x - area.rc.left);
            if (area.covered[i])
                continue;
            if (!bSeen)
                dwFirst = area.pixels[i];
            else if (area.pixels[i] != dwFirst)
                return false;
            bSeen = true;
        }
    return true;
}

/* Drawn: the window is not one colour (before it paints, the screen shows
   what was there, one colour on a bare display), nor is any of its buttons
   (a button not yet drawn shows the window's background, one colour). */
static bool Drawn(HWND hWnd, const Area &area)
{
    bool bAnyShows = false;
    for (size_t i = 0; i < area.covered.size() && !bAnyShows; i++)
        bAnyShows = !area.covered[i];
    if (!bAnyShows)
        return true;    /* all of it covered: nothing to wait for */
    if (OneColour(area, area.rc))
        return false;
    for (HWND hChild = GetWindow(hWnd, GW_CHILD); hChild != NULL; hChild = GetWindow(hChild, GW_HWNDNEXT)) {
        RECT rc;
        if (IsWindowVisible(hChild) && _stricmp(WindowClass(hChild).c_str(), "Button") == 0 &&
            GetWindowRect(hChild, &rc) && OneColour(area, rc))
            return false;
    }
    return true;
}

/* The same on the screen in both, where both show the window. */
static bool SameArea(const Area &a, const Area &b)
{
    if (!EqualRect(&a.rc, &b.rc) || a.pixels.size() != b.pixels.size())
        return false;
    for (size_t i = 0; i < a.pixels.size(); i++)
        if (!a.covered[i] && !b.covered[i] && a.pixels[i] != b.pixels[i])
            return false;
    return true;
}

/* Waits until the screen shows the window painted: drawn, and the same in
   three readings 50 ms apart, so that a part painted later (Wine hands a
   window's drawing to the X server in pieces) has come too.  False when the
   window went, or after msTimeout. */
static bool WaitPainted(HWND hWnd, DWORD msTimeout)
{
    const int cSameNeeded = 2;
    Area last;
    int cSame = -1;     /* no reading yet */
    DWORD msStart = GetTickCount();
    for (;;) {
        Area area;
        if (!IsWindow(hWnd))
            return false;
        if (ReadArea(hWnd, &area) && Drawn(hWnd, area)) {
            cSame = cSame >= 0 && SameArea(area, last) ? cSame + 1 : 0;
            if (cSame == cSameNeeded)
                return true;
            last = area;
        } else {
            cSame = -1;
        }
        if (GetTickCount() - msStart >= msTimeout)
            return false;
        Sleep(50);
    }
}

/* With --pictures, the screen with the window on it, once it shows painted. */
static void Picture(HWND hWnd)
{
    if (szPictures == NULL)
        return;
    RedrawWindow(hWnd, NULL, NULL, RDW_UPDATENOW | RDW_ALLCHILDREN);
    if (!WaitPainted(hWnd, msTimeout))
        Say(true, "the window \"%s\" did not show painted in time", WindowText(hWnd).c_str());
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
        if (!WaitPainted(hWnd, msTimeout)) {
            Say(true, "demo window \"%s\" did not show painted in time", WindowText(hWnd).c_str());
            return 1;
        }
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
