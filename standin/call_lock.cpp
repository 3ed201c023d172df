/*
 * call_lock.cpp - calls may come from any thread: one lock makes them take
 * turns, each whole.  It is the thread's own while it holds it, so a call
 * made from inside another on the same thread (a demo's button pressed
 * while a question is asked, through the balloon's message loop) goes
 * through; and a call that waits for a person lets go of it meanwhile
 * (CallLockSuspend), so that other threads go on.
 */
#include <windows.h>

#include "call_lock.h"

static INIT_ONCE initCallLock = INIT_ONCE_STATIC_INIT;
static CRITICAL_SECTION csCall;
static int cCallsHeld;      /* how many times the owner holds it; changed only by the owner */

static BOOL CALLBACK MakeLock(PINIT_ONCE pInitOnce, PVOID pvLock, PVOID *ppvContext)
{
    (void)pInitOnce;
    (void)ppvContext;
    InitializeCriticalSection((CRITICAL_SECTION *)pvLock);
    return TRUE;
}

void LockMakeOnce(INIT_ONCE *pInitOnce, CRITICAL_SECTION *pcs)
{
    InitOnceExecuteOnce(pInitOnce, MakeLock, pcs, NULL);
}

void CallLockEnter(void)
{
    LockMakeOnce(&initCallLock, &csCall);
    EnterCriticalSection(&csCall);
    cCallsHeld++;
}

void CallLockLeave(void)
{
    cCallsHeld--;
    LeaveCriticalSection(&csCall);
}

int CallLockSuspend(void)
{
    int cHeld = cCallsHeld;
    cCallsHeld = 0;
    for (int i = 0; i < cHeld; i++)
        LeaveCriticalSection(&csCall);
    return cHeld;
}

void CallLockResume(int cHeld)
{
    for (int i = 0; i < cHeld; i++)
        EnterCriticalSection(&csCall);
    cCallsHeld = cHeld;
}

void (*pfnCallLockTestWait)(unsigned nMs);

void CallLockWait(unsigned nMs)
{
    int cHeld = CallLockSuspend();
    if (pfnCallLockTestWait != NULL)
        pfnCallLockTestWait(nMs);
    else
        Sleep(nMs);
    CallLockResume(cHeld);
}
