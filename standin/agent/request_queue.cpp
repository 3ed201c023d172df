/* request_queue.cpp - see request_queue.h. */
#include <stdlib.h>
#include <string.h>

#include "call_lock.h"
#include "request_queue.h"

/* A demo cannot outrun the character by more than this many requests. */
#define MAX_QUEUED 10000

// Requests wait in a singly linked list, oldest first, under one critical section that QueueInit
// must have made before the list is touched. QueuePut appends at the tail; QueueTake unlinks the
// head and passes ownership to its caller. A request already taken cannot be dropped from the
// list, so QueueStop raises a serial limit that QueueStopped compares with the request in hand.
static INIT_ONCE initQueueLock = INIT_ONCE_STATIC_INIT;
static CRITICAL_SECTION csQueue;        /* guards the list, its count and the serials */
static struct AgentRequest *pQueueHead, *pQueueTail;
static int cQueued;
static LONG nNextSerial;
static volatile LONG nStoppedBelow;     /* requests with a lower serial are stopped */

void QueueInit(void)
{
    LockMakeOnce(&initQueueLock, &csQueue);
}

void QueueFreeRequest(struct AgentRequest *pRequest)
{
    if (pRequest == NULL)
        return;
    free(pRequest->szText);
    free(pRequest);
}

/* With the lock held. */
static void FreeQueued(void)
{
    while (pQueueHead != NULL) {
        struct AgentRequest *pNext = pQueueHead->pNext;
        QueueFreeRequest(pQueueHead);
        pQueueHead = pNext;
    }
    pQueueTail = NULL;
    cQueued = 0;
}

BOOL QueuePut(int nKind, int n1, int n2, const char *szText)
{
    struct AgentRequest *pRequest = (struct AgentRequest *)calloc(1, sizeof *pRequest);
    if (pRequest == NULL)
        return FALSE;
    pRequest->nKind = nKind;
    pRequest->n1 = n1;
    pRequest->n2 = n2;
    // Memory is obtained before the lock is entered, so the other thread never waits on the
    // allocation.
    if (szText != NULL && (pRequest->szText = _strdup(szText)) == NULL) {
        free(pRequest);
        return FALSE;
    }

    EnterCriticalSection(&csQueue);
    BOOL bRoom = cQueued < MAX_QUEUED;
    if (bRoom) {
        // Numbered under the lock, so serials rise in list order; a refused request uses none up.
        pRequest->nSerial = nNextSerial++;
        if (pQueueTail != NULL)
            pQueueTail->pNext = pRequest;
        else
            pQueueHead = pRequest;
        pQueueTail = pRequest;
        cQueued++;
    }
    LeaveCriticalSection(&csQueue);
    if (!bRoom)
        QueueFreeRequest(pRequest);
    return bRoom;
}

void QueueStop(void)
{
    EnterCriticalSection(&csQueue);
    FreeQueued();
    // With serials 0 to 2 given out the limit becomes 3: request 0, already taken, now reads as
    // stopped, while the next one queued gets 3 and plays.
    InterlockedExchange(&nStoppedBelow, nNextSerial);
    LeaveCriticalSection(&csQueue);
}

void QueueClear(void)
{
    EnterCriticalSection(&csQueue);
    FreeQueued();
    LeaveCriticalSection(&csQueue);
}

struct AgentRequest *QueueTake(void)
{
    EnterCriticalSection(&csQueue);
    struct AgentRequest *pRequest = pQueueHead;
    if (pRequest != NULL) {
        pQueueHead = pRequest->pNext;
        // A tail left behind would make the next QueuePut link onto a request its taker may have
        // freed.
        if (pQueueHead == NULL)
            pQueueTail = NULL;
        cQueued--;
        pRequest->pNext = NULL;
    }
    LeaveCriticalSection(&csQueue);
    return pRequest;
}

BOOL QueueStopped(const struct AgentRequest *pRequest)
{
    return pRequest->nSerial < nStoppedBelow;
}

BOOL QueueLooksEmpty(void)
{
    return pQueueHead == NULL;
}
