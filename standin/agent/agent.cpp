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

/* Live, a call answers whether the character took it: 0 with none open. */
static void AnswerLive(int nLive, int *pnResult, int bScripted)
{
    if (!bScripted)
        *pnResult = nLive;
}

static void AskQuestion(const struct WAGENT_SetUp_Args *pArgs, int *pnResult, int bScripted)
{
    /* A scripted answer stands: no balloon asks for another. */
    const char *const aszItem[5] = { pArgs->szItem1, pArgs->szItem2, pArgs->szItem3, pArgs->szItem4, pArgs->szItem5 };
    char szError[300];
    if (bScripted)
        return;
    SetLastError(0);
    if (QuestionAsk(pArgs->szHeading, pArgs->nIcon, aszItem, pArgs->x, pArgs->y, pnResult))
        return;
    /* Nobody chose: answered as a call that cannot do what it is asked.
       With no display, Wine makes no window and sets no error. */
    DWORD dwError = GetLastError();
    JournalNote("agent: cannot show the question balloon: %s; answering 0",
                dwError == 0 ? "no display to show it on (no window could be made)"
                             : SystemMessage(dwError, szError, sizeof szError));
    *pnResult = 0;
}

static void OpenCharacter(const struct SPEECH_Open_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Open(pArgs->szCharacter), pnResult, bScripted);
}

static void CloseCharacter(const struct SPEECH_Close_Args *pArgs, int *pnResult, int bScripted)
{
    (void)pArgs;
    AnswerLive(Close(), pnResult, bScripted);
}

static void StopAnimation(const struct SPEECH_StopAnimation_Args *pArgs, int *pnResult, int bScripted)
{
    (void)pArgs;
    AnswerLive(Stop(), pnResult, bScripted);
}

static void Speak(const struct AGENT_Speak_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_SPEAK, 0, 0, pArgs->szText != NULL ? pArgs->szText : ""), pnResult, bScripted);
}

static void Think(const struct AGENT_Think_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_THINK, 0, 0, pArgs->szText != NULL ? pArgs->szText : ""), pnResult, bScripted);
}

static void Animate(const struct AGENT_Animate_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_ANIMATE, pArgs->nAnimation, 0, NULL), pnResult, bScripted);
}

static void MoveTo(const struct AGENT_MoveTo_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_MOVE, pArgs->x, pArgs->y, NULL), pnResult, bScripted);
}

static void GestureAt(const struct AGENT_GestureAt_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_GESTURE, pArgs->x, pArgs->y, NULL), pnResult, bScripted);
}

static void ShowPopupMenu(const struct AGENT_ShowPopupMenu_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_MENU, pArgs->x, pArgs->y, NULL), pnResult, bScripted);
}

static void Hide(const struct AGENT_Hide_Args *pArgs, int *pnResult, int bScripted)
{
    AnswerLive(Queue(REQUEST_HIDE, pArgs->n1, pArgs->n2, NULL), pnResult, bScripted);
}

/* A scripted 0 is a call the character did not take, as live with none
   open: it does nothing (an open opens nothing), quiet or not.  The
   question's 0 is an answer, which asks nothing either (AskQuestion). */
static int ScriptedFailure(enum StandinFunction fn, int nResult, int bScripted)
{
    if (!bScripted || nResult != 0 || fn == FN_WAGENT_SetUp)
        return 0;
    if (bScripted == SCRIPTED_NOTED)
        JournalNote("%s: the scripted result 0 stands: the call does nothing", StandinFunctionTable[fn].szName);
    return 1;
}

/* Each agent function's AgentCall_<name>, made from the table: its handler,
   unless quiet or failed by the script. */
#define AGENT_CALL_AGENT(name, handler) \
    void AgentCall_##name(const struct name##_Args *pArgs, int *pnResult, int bScripted) \
    { \
        if (!ScriptedFailure(FN_##name, *pnResult, bScripted) && !bQuiet) \
            handler(pArgs, pnResult, bScripted); \
    }
#define AGENT_CALL_OPEN(name, handler)
#define AGENT_CALL_DOCUMENT(name, handler)
#define AGENT_CALL_EDIT(name, handler)
#define AGENT_CALL(name, result, where, handler, parameters) AGENT_CALL_##where(name, handler)
STANDIN_FUNCTIONS(AGENT_CALL, STANDIN_NOTHING, STANDIN_NOTHING)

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
