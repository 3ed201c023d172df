/*
 * tool_window.h - the tool window and its four buttons as every demo must
 * show them: one table, against which the shell's tests check the windows
 * they make in process and the end-to-end tests each real program's.
 *
 * Styles are written as numbers, so that they check the shell's names.
 */
#ifndef TEST_TOOL_WINDOW_H
#define TEST_TOOL_WINDOW_H

#include <windows.h>

struct ToolWindowShape {
    const char *szClass;
    const char *szTitle;
    int x, y, cx, cy;           /* its outer rectangle on the screen */
    LONG lStyle;
    LONG lExStyle;              /* less WS_EX_WINDOWEDGE, which the platform adds
                                   to any window with a dialog frame */
    UINT uClassStyle;
};

struct ToolButtonShape {
    const char *szClass;
    int x, ay[4], cx, cy;       /* in the tool window's client area, top to bottom */
    LONG lStyle;
    LONG lExStyle;
    int nId;                    /* the same for all: DemoCommand tells them apart by handle */
};

static const ToolWindowShape toolWindow = {
    "TOLVANE", " Tolvane", 0, 0, 160, 350,
    0x16c00000,                 /* WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CAPTION */
    0x88,                       /* WS_EX_TOOLWINDOW | WS_EX_TOPMOST */
    0x300b,                     /* CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW */
};

static const ToolButtonShape toolButtons = {
    "Button", 6, { 6, 56, 106, 156 }, 100, 30,
    0x50005f00,                 /* WS_CHILD | WS_VISIBLE | BS_CENTER | BS_VCENTER | BS_PUSHLIKE | BS_NOTIFY */
    0, 0,
};

/* Fail the running test where hWnd is not the tool window of the table. */
void ExpectToolWindow(HWND hWnd);

/* Fail the running test where hButton is not button iButton (0 to 3, top to
   bottom) of the tool window hMainWnd, labelled szLabel. */
void ExpectToolButton(HWND hMainWnd, HWND hButton, int iButton, const char *szLabel);

#endif
