/*
 * Checks live windows against the tables in tool_window.h, reading their properties back through
 * the Windows API. The checks are EXPECTs, so one run reports every property that differs.
 */
#include "tool_window.h"

#include <gtest/gtest.h>

#include "desktop.h"

void ExpectToolWindow(HWND hWnd)
{
    RECT rc;
    GetWindowRect(hWnd, &rc);
    // The rectangle is in screen coordinates, as the table gives it, and its size includes the
    // frame.
    EXPECT_EQ(toolWindow.szClass, WindowClass(hWnd));
    EXPECT_EQ(toolWindow.szTitle, WindowText(hWnd));
    EXPECT_EQ(toolWindow.x, rc.left);
    EXPECT_EQ(toolWindow.y, rc.top);
    EXPECT_EQ(toolWindow.cx, rc.right - rc.left);
    EXPECT_EQ(toolWindow.cy, rc.bottom - rc.top);
    EXPECT_EQ(toolWindow.lStyle, GetWindowLongA(hWnd, GWL_STYLE));
    EXPECT_EQ(toolWindow.lExStyle, GetWindowLongA(hWnd, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE);
    EXPECT_EQ(toolWindow.uClassStyle, (UINT)GetClassLongA(hWnd, GCL_STYLE));
}

void ExpectToolButton(HWND hMainWnd, HWND hButton, int iButton, const char *szLabel)
{
    // Adds the button's number, counted from 1, to each failure below.
    SCOPED_TRACE(testing::Message() << "button " << iButton + 1);
    /* The button's outer rectangle, in the tool window's client area. */
    RECT rc;
    GetWindowRect(hButton, &rc);
    // NULL stands for the screen; the rectangle is converted as two points, its top left and
    // bottom right corners.
    MapWindowPoints(NULL, hMainWnd, (POINT *)&rc, 2);
    EXPECT_EQ(toolButtons.szClass, WindowClass(hButton));
    EXPECT_EQ(szLabel, WindowText(hButton));
    EXPECT_TRUE(GetParent(hButton) == hMainWnd);
    EXPECT_EQ(toolButtons.x, rc.left);
    EXPECT_EQ(toolButtons.ay[iButton], rc.top);
    EXPECT_EQ(toolButtons.cx, rc.right - rc.left);
    EXPECT_EQ(toolButtons.cy, rc.bottom - rc.top);
    EXPECT_EQ(toolButtons.lStyle, GetWindowLongA(hButton, GWL_STYLE));
    EXPECT_EQ(toolButtons.lExStyle, GetWindowLongA(hButton, GWL_EXSTYLE));
    EXPECT_EQ(toolButtons.nId, GetDlgCtrlID(hButton));
}
