/*
 * call_lock.h - the lock that makes calls from several threads take turns,
 * each whole, and the one way the stand-in makes a lock: on first use.
 */
#ifndef STANDIN_CALL_LOCK_H
#define STANDIN_CALL_LOCK_H

#include <windows.h>

/* Makes the lock the first time any thread asks, once per process, however
   many threads ask at once; later calls do nothing. */
void LockMakeOnce(INIT_ONCE *pInitOnce, CRITICAL_SECTION *pcs);

/* Around each call.  The thread that holds it may take it again, so a call
   made from inside another on the same thread goes through. */
void CallLockEnter(void);
void CallLockLeave(void);

/* Inside a call, before waiting for a person: lets other threads' calls go
   on.  Answers what CallLockResume needs to take the lock back as it was. */
int CallLockSuspend(void);
void CallLockResume(int cHeld);

/* Inside a call, a scripted delay: nMs ms with the lock let go.  Tests set
   pfnCallLockTestWait to wait as they choose instead. */
void CallLockWait(unsigned nMs);
extern void (*pfnCallLockTestWait)(unsigned nMs);

#endif
