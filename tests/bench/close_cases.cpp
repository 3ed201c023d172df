/* close_cases.cpp - see close_cases.h. */
#include <windows.h>

#include "close_cases.h"
#include "tolvane.h"

#include "agent_windows.h"

/* Generous: what is awaited comes within a few seconds, or never. */
#define WAIT_MS 15000

/* Waits until this process shows a window of the class (bShown), or shows
   none any more; false if that never came. */
static bool WaitForOwnWindow(const char *szClass, bool bShown)
{
    DWORD msStart = GetTickCount();
    while (GetTickCount() - msStart < WAIT_MS) {
        bool bSeen = false;
        for (HWND h = FindWindowExA(NULL, NULL, szClass, NULL); h != NULL && !bSeen; h = FindWindowExA(NULL, h, szClass, NULL)) {
            DWORD dwProcessId = 0;
            GetWindowThreadProcessId(h, &dwProcessId);
            bSeen = dwProcessId == GetCurrentProcessId() && IsWindowVisible(h);
        }
        if (bSeen == bShown)
            return true;
        Sleep(5);
    }
    return false;
}

static void QueueEveryAnimation(void)
{
    for (int n = 1; n <= 39; n++)
        AGENT_Animate(n);
}

/* The shortest way there: the menu, ended by a later request, which has
   played to its end (the balloon shown and gone again). */
static bool MenuThenSpeak(void)
{
    AGENT_ShowPopupMenu(100, 100);
    bool bMenu = WaitForOwnWindow(MENU_CLASS, true);
    AGENT_Speak("hello", 0);
    return bMenu && WaitForOwnWindow(BALLOON_CLASS, true) && WaitForOwnWindow(BALLOON_CLASS, false);
}

/* Agent Speak's end and then Agent Think: the menu, a hide and a second
   open; closed as it thinks, the animations queued behind. */
static bool MenuThenThink(void)
{
    AGENT_MoveTo(200, 200);
    AGENT_ShowPopupMenu(200, 200);
    bool bMenu = WaitForOwnWindow(MENU_CLASS, true);
    AGENT_Hide(1, 1);
    SPEECH_Open("merlin");
    AGENT_Think("Think about it!....", 1);
    QueueEveryAnimation();
    return bMenu && WaitForOwnWindow(BALLOON_CLASS, true);
}

/* Stop Animation with a full queue, as it speaks. */
static bool StopAFullQueue(void)
{
    AGENT_Speak("One two three four five six seven eight nine ten", 1);
    QueueEveryAnimation();
    return WaitForOwnWindow(BALLOON_CLASS, true) && SPEECH_StopAnimation() == 1;
}

const struct CloseCase aCloseCase[] = {
    { "AfterTheMenu", MenuThenSpeak },
    { "AfterTheMenuAHideAndASecondOpen", MenuThenThink },
    { "AfterStopAnimationWithAFullQueue", StopAFullQueue },
};
const int cCloseCases = sizeof aCloseCase / sizeof aCloseCase[0];
