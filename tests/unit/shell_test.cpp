/* shell_test.cpp - the shell's class, windows and dispatch, in process, with a
   demo that only records which handles it was given. */
#include <windows.h>

#include <gtest/gtest.h>

#include "shell.h"
#include "tool_window.h"

const char *const DemoLabels[4] = { "One", "Two", "", "Four" };
static std::vector<HWND> commands;  /* each DemoCommand call's handle */

void DemoCommand(HWND hButton)
{
    commands.push_back(hButton);
}

class ShellTest : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        hInstance = GetModuleHandleA(NULL);
        ASSERT_EQ(1, RegisterMainClass());
        hMainWnd = CreateMainWindow();
        ASSERT_TRUE(hMainWnd != NULL);
    }
    void SetUp() override { commands.clear(); }
};

TEST_F(ShellTest, RegistersTheClassOnce)
{
    WNDCLASSA wc;
    /* The class's style is checked with the window (ExpectToolWindow). */
    ASSERT_TRUE(GetClassInfoA(hInstance, toolWindow.szClass, &wc));
    EXPECT_TRUE(wc.lpfnWndProc == MainWindowProc);
    EXPECT_EQ(0, wc.cbClsExtra);
    EXPECT_EQ(0, wc.cbWndExtra);
    EXPECT_TRUE(wc.hIcon != NULL) << "icon 710";
    EXPECT_TRUE(wc.hCursor == LoadCursorA(NULL, IDC_ARROW));
    EXPECT_EQ((HBRUSH)6, wc.hbrBackground);
    EXPECT_TRUE(wc.lpszMenuName == NULL);
    EXPECT_EQ(0, RegisterMainClass()) << "a second registration fails";
}

/* WinMain places the four buttons, so only the real programs show where
   (e2e_tests); here one is made at its place. */
TEST_F(ShellTest, CreatesTheToolWindowAndButtons)
{
    ExpectToolWindow(hMainWnd);

    HWND hButton = CreateButton(toolButtons.x, toolButtons.ay[2], toolButtons.cx, toolButtons.cy, "");
    ASSERT_TRUE(hButton != NULL);
    ExpectToolButton(hMainWnd, hButton, 2, "");
    DestroyWindow(hButton);
}

TEST_F(ShellTest, HandsOnlyClicksToTheDemo)
{
    static const struct { WORD wCode; bool bDemoCalled; } cases[] = {
        { BN_CLICKED, true },           /* 0 */
        { BN_PAINT, false },
        { BN_HILITE, false },
        { BN_UNHILITE, false },
        { BN_DISABLE, false },
        { BN_DOUBLECLICKED, false },
        { BN_SETFOCUS, false },
        { BN_KILLFOCUS, false },
        { 0x8000, false },
        { 0xffff, false },
    };
    HWND hButton = (HWND)(UINT_PTR)0x4321;
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        commands.clear();
        LRESULT lr = MainWindowProc(hMainWnd, WM_COMMAND, MAKEWPARAM(0, cases[i].wCode), (LPARAM)hButton);
        EXPECT_EQ(0, lr) << "code " << cases[i].wCode;
        ASSERT_EQ(cases[i].bDemoCalled ? 1u : 0u, commands.size()) << "code " << cases[i].wCode;
        if (cases[i].bDemoCalled)
            EXPECT_TRUE(commands[0] == hButton);
    }
}

TEST_F(ShellTest, LeavesOtherMessagesToTheDefault)
{
    EXPECT_EQ(DefWindowProcA(hMainWnd, WM_GETTEXTLENGTH, 0, 0),
              MainWindowProc(hMainWnd, WM_GETTEXTLENGTH, 0, 0));
    EXPECT_TRUE(commands.empty());
}

/* Before the message loop runs (a failed start-up), a window that goes away
   must not run the demo's Quit: the button handles may not even exist. */
TEST_F(ShellTest, RunsNoQuitForAWindowLostOutsideTheLoop)
{
    HWND hWnd = CreateMainWindow();
    ASSERT_TRUE(hWnd != NULL);
    DestroyWindow(hWnd);
    MainWindowProc(hMainWnd, WM_ENDSESSION, TRUE, 0);
    EXPECT_TRUE(commands.empty());
}
