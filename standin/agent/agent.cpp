/*
 * agent.cpp - what the stand-in does with agent and balloon calls.
 *
 * Live (the default), SPEECH_Open puts our character on the screen, run by a
 * thread of its own; the AGENT_ calls queue requests that thread plays in
 * order, so they return at once, as with a real agent service.  WAGENT_SetUp
 * asks its question in a balloon on the calling thread.  Quiet
 * (TOLVANE_QUIET=1, as every automated test runs) does nothing beyond the
 * journal: no window, no delay, results as scripted or the default.
 */
#include <string.h>

#include "standin_internal.h"
#include "settings.h"
#include "character_window.h"
#include "question.h"
#include "request_queue.h"

/* How long a close waits for the character's thread to end. */
#define CLOSE_WAIT_MS 10000

static BOOL bQuiet;

/* The open character, as the demo's thread sees it. */
static HANDLE hCharacterThread;         /* NULL: none open */
static HWND hCharacterWnd;
static BOOL bCharacterStuck;            /* one did not close: no other may start beside it */

/* Waits for a handle without dispatching anything, but answers messages
   sent to this thread's windows, so that the character's thread can never
   be stuck waiting for us. */
static BOOL WaitAnsweringSent(HANDLE h, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    for (;;) {
        DWORD msGone = GetTickCount() - msStart;
        if (msGone >= msTimeout)
            return FALSE;
        DWORD dw = MsgWaitForMultipleObjects(1, &h, FALSE, msTimeout - msGone, QS_SENDMESSAGE);
        if (dw == WAIT_OBJECT_0)
            return TRUE;
        if (dw != WAIT_OBJECT_0 + 1)
            return FALSE;
        MSG msg;
        PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

/* Forgets a character whose thread has ended (or never got going). */
static void ForgetCharacter(void)
{
    CloseHandle(hCharacterThread);
    hCharacterThread = NULL;
    hCharacterWnd = NULL;
    QueueClear();
}

/* Whether a character is open; one whose thread ended is forgotten. */
static BOOL CharacterIsOpen(void)
{
    if (hCharacterThread == NULL)
        return FALSE;
    if (WaitForSingleObject(hCharacterThread, 0) == WAIT_OBJECT_0) {
        ForgetCharacter();
        return FALSE;
    }
    return TRUE;
}

static int Queue(int nKind, int n1, int n2, const char *szText)
{
    if (!CharacterIsOpen() || !QueuePut(nKind, n1, n2, szText))
        return 0;
    PostMessageA(hCharacterWnd, WM_AGENT_WAKE, 0, 0);
    return 1;
}

/* Clears the queue and ends whatever plays now. */
static int Stop(void)
{
    if (!CharacterIsOpen())
        return 0;
    QueueStop();
    PostMessageA(hCharacterWnd, WM_AGENT_WAKE, 0, 0);
    return 1;
}

static int Open(const char *szName)
{
    if (!CharacterIsOpen()) {
        if (bCharacterStuck)
            return 0;
        struct CharacterStart start;
        ZeroMemory(&start, sizeof start);
        /* The thread holds the module, so that the code it runs stays loaded
           until it has ended. */
        if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, (LPCSTR)CharacterThread, &start.hModule))
            return 0;
        start.hReady = CreateEventA(NULL, TRUE, FALSE, NULL);
        HANDLE hThread = start.hReady != NULL ? CreateThread(NULL, 0, CharacterThread, &start, 0, NULL) : NULL;
        if (hThread == NULL) {
            char szError[300];
            JournalNote("agent: cannot start the character: %s", SystemMessage(GetLastError(), szError, sizeof szError));
            if (start.hReady != NULL)
                CloseHandle(start.hReady);
            FreeLibrary(start.hModule);
            return 0;
        }
        HANDLE ahWait[2] = { start.hReady, hThread };
        WaitForMultipleObjects(2, ahWait, FALSE, INFINITE);
        CloseHandle(start.hReady);
        hCharacterThread = hThread;
        hCharacterWnd = start.hWnd;
        if (hCharacterWnd == NULL) {
            JournalNote("agent: cannot show the character");
            WaitForSingleObject(hThread, INFINITE);
            ForgetCharacter();
            return 0;
        }
    }
    return Queue(REQUEST_SHOW, 0, 0, szName != NULL ? szName : "");
}

static int Close(void)
{
    if (!CharacterIsOpen())
        return 0;
    Stop();
    PostMessageA(hCharacterWnd, WM_AGENT_CLOSE, 0, 0);
    if (!WaitAnsweringSent(hCharacterThread, CLOSE_WAIT_MS)) {
        /* Left running: it has nothing queued and ends with the process. */
        JournalNote("agent: the character did not close in time");
        bCharacterStuck = TRUE;
        CloseHandle(hCharacterThread);
        hCharacterThread = NULL;
        hCharacterWnd = NULL;
        return 0;
    }
    ForgetCharacter();
    return 1;
}

void AgentConfigure(void)
{
    QueueInit();
    /* Configured again (tests do): the character of before goes. */
    Close();
    bQuiet = QuietSetting();
}

void AgentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted)
{
    int nLive;

    if (bQuiet)
        return;
    switch (fn) {
    case FN_WAGENT_SetUp: {
        /* A scripted answer stands: no balloon asks for another. */
        const char *const aszItem[5] = { aArg[3].sz, aArg[4].sz, aArg[5].sz, aArg[6].sz, aArg[7].sz };
        char szError[300];
        if (!bScripted && !QuestionAsk(aArg[0].sz, aArg[1].n, aszItem, aArg[8].n, aArg[9].n, pnResult))
            JournalNote("agent: cannot show the question balloon: %s",
                        SystemMessage(GetLastError(), szError, sizeof szError));
        return;
    }
    case FN_SPEECH_Open:
        /* An open the script fails opens nothing. */
        if (bScripted && *pnResult == 0)
            return;
        nLive = Open(aArg[0].sz);
        break;
    case FN_SPEECH_Close:
        nLive = Close();
        break;
    case FN_SPEECH_StopAnimation:
        nLive = Stop();
        break;
    case FN_AGENT_Speak:
        nLive = Queue(REQUEST_SPEAK, 0, 0, aArg[0].sz != NULL ? aArg[0].sz : "");
        break;
    case FN_AGENT_Think:
        nLive = Queue(REQUEST_THINK, 0, 0, aArg[0].sz != NULL ? aArg[0].sz : "");
        break;
    case FN_AGENT_Animate:
        nLive = Queue(REQUEST_ANIMATE, aArg[0].n, 0, NULL);
        break;
    case FN_AGENT_MoveTo:
        nLive = Queue(REQUEST_MOVE, aArg[0].n, aArg[1].n, NULL);
        break;
    case FN_AGENT_GestureAt:
        nLive = Queue(REQUEST_GESTURE, aArg[0].n, aArg[1].n, NULL);
        break;
    case FN_AGENT_ShowPopupMenu:
        nLive = Queue(REQUEST_MENU, aArg[0].n, aArg[1].n, NULL);
        break;
    case FN_AGENT_Hide:
        nLive = Queue(REQUEST_HIDE, aArg[0].n, aArg[1].n, NULL);
        break;
    default:
        return;
    }
    /* Live, a call answers whether the character took it: 0 with none open. */
    if (!bScripted)
        *pnResult = nLive;
}

/*
 * The process is ending (DLL_PROCESS_DETACH): its other threads are gone
 * already, the character's with them, perhaps in the middle of the queue's
 * lock, and the loader lock is held.  Nothing may wait or lock here; the
 * system takes back the windows, memory and handles.  (The character's
 * thread holds the module, so no FreeLibrary brings us here while it runs.)
 */
void AgentShutdown(void)
{
    hCharacterThread = NULL;
    hCharacterWnd = NULL;
}
