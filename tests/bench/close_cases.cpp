/* close_cases.cpp - see close_cases.h. */
#include <windows.h>

#include "close_cases.h"
#include "tolvane.h"

#define MENU_WAIT_MS 5000

/* Waits until this process shows the pop-up menu; false if it never came. */
static bool WaitForMenu(void)
{
    DWORD msStart = GetTickCount();
    while (GetTickCount() - msStart < MENU_WAIT_MS) {
        for (HWND h = FindWindowExA(NULL, NULL, "#32768", NULL); h != NULL; h = FindWindowExA(NULL, h, "#32768", NULL)) {
            DWORD dwProcessId = 0;
            GetWindowThreadProcessId(h, &dwProcessId);
            if (dwProcessId == GetCurrentProcessId() && IsWindowVisible(h))
                return true;
        }
        Sleep(5);
    }
    return false;
}

static void QueueEveryAnimation(void)
{
    for (int n = 1; n <= 39; n++)
        AGENT_Animate(n);
}

/* The shortest way there: the menu, ended by a later request. */
static bool MenuThenSpeak(void)
{
    AGENT_ShowPopupMenu(100, 100);
    bool bMenu = WaitForMenu();
    AGENT_Speak("hello", 0);
    Sleep(2000);
    return bMenu;
}

/* Agent Speak's end and then Agent Think: the menu, a hide and a second open. */
static bool MenuThenThink(void)
{
    AGENT_MoveTo(200, 200);
    AGENT_ShowPopupMenu(200, 200);
    bool bMenu = WaitForMenu();
    AGENT_Hide(1, 1);
    SPEECH_Open("merlin");
    AGENT_Think("Think about it!....", 1);
    QueueEveryAnimation();
    Sleep(2000);
    return bMenu;
}

/* Stop Animation with a full queue. */
static bool StopAFullQueue(void)
{
    AGENT_Speak("One two three four five six seven eight nine ten", 1);
    QueueEveryAnimation();
    Sleep(1000);
    return SPEECH_StopAnimation() == 1;
}

const struct CloseCase aCloseCase[] = {
    { "AfterTheMenu", MenuThenSpeak },
    { "AfterTheMenuAHideAndASecondOpen", MenuThenThink },
    { "AfterStopAnimationWithAFullQueue", StopAFullQueue },
};
const int cCloseCases = sizeof aCloseCase / sizeof aCloseCase[0];
