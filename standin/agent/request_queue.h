/*
 * request_queue.h - the requests the demo's thread makes of the character,
 * in the order made: the one thing the two threads share.  The calls put
 * requests in (QueuePut, QueueStop); the character's thread takes them out
 * (QueueTake) and asks whether a stop came since (QueueStopped).  Every
 * function may be called from either thread once QueueInit has run.
 */
#ifndef REQUEST_QUEUE_H
#define REQUEST_QUEUE_H

#include <windows.h>

enum AgentRequestKind {
    REQUEST_SHOW,       /* open, or bring forward: szText is the character's name */
    REQUEST_SPEAK,      /* szText */
    REQUEST_THINK,      /* szText */
    REQUEST_ANIMATE,    /* n1: the animation's number */
    REQUEST_MOVE,       /* n1, n2: the screen position of its top-left corner */
    REQUEST_GESTURE,    /* n1, n2: the screen point it points at */
    REQUEST_MENU,       /* n1, n2: the screen point of the menu */
    REQUEST_HIDE
};

struct AgentRequest {
    struct AgentRequest *pNext;
    int nKind;
    LONG nSerial;       /* in the order queued: a stop ends every one before it */
    int n1, n2;
    char *szText;       /* our own copy, or NULL */
};

/* Makes the lock, once per process; later calls do nothing. */
void QueueInit(void);

/* Queues a copy of the request; FALSE if there is no room or no memory. */
BOOL QueuePut(int nKind, int n1, int n2, const char *szText);
/* Drops everything queued, and marks whatever was taken before as stopped. */
void QueueStop(void);
/* Drops everything queued, stopping nothing (the character is gone). */
void QueueClear(void);

/* The next request to play, now the caller's to free, or NULL. */
struct AgentRequest *QueueTake(void);
void QueueFreeRequest(struct AgentRequest *pRequest);
/* A stop came after the request was queued. */
BOOL QueueStopped(const struct AgentRequest *pRequest);
/* Nothing queued at a glance: a request may come a moment later. */
BOOL QueueLooksEmpty(void);

#endif
