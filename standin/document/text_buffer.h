/*
 * text_buffer.h - a growing text in memory (text_buffer.cpp).  Portable:
 * only standard C headers.
 */
#ifndef STANDIN_TEXT_BUFFER_H
#define STANDIN_TEXT_BUFFER_H

#include <stddef.h>
#include <stdint.h>
#include <string.h>

/* bFailed once memory ran out, or the sink did not take what was passed
   on.  With a sink, the text goes on to it a chunk at a time instead of
   growing, so that a text of any size takes little memory; pch holds only
   what is not passed on yet. */
typedef int BufferSink(void *pvSink, const char *pch, size_t cch);     /* 0: not taken */
struct Buffer {
    char *pch;
    size_t cch, cchAlloc;
    int bFailed;
    BufferSink *pfnSink;
    void *pvSink;
};
#define BUFFER_CHUNK (64 * 1024)
void BufferAppend(struct Buffer *pBuf, const char *pch, size_t cch);
void BufferPrintf(struct Buffer *pBuf, const char *szFormat, ...);
/* What is held passed on to the sink (when there is one). */
void BufferFlush(struct Buffer *pBuf);
void BufferFree(struct Buffer *pBuf);
/* memcpy, but a short copy (as most in a reader are) without the call,
   which the platform's makes costly; inline, as it is one for each run. */
static inline void CopyBytes(char *pchTo, const char *pch, size_t cch)
{
    if (cch > 32) {
        memcpy(pchTo, pch, cch);
        return;
    }
    for (; cch >= 4; cch -= 4, pch += 4, pchTo += 4) {
        uint32_t w;
        memcpy(&w, pch, 4);
        memcpy(pchTo, &w, 4);
    }
    switch (cch) {
    case 3: pchTo[2] = pch[2]; /* fall through */
    case 2: pchTo[1] = pch[1]; /* fall through */
    case 1: pchTo[0] = pch[0]; /* fall through */
    default: break;
    }
}
/* Room for cchNeeded bytes at *ppch, growing by doubling: 0 when memory
   ran out.  For a block that holds many texts (a document's runs): the limit
   below is on each text in it, not on the block. */
int GrowBlock(char **ppch, size_t *pcchAlloc, size_t cchNeeded);
/* TOLVANE_MEMORY_LIMIT, as the documents are configured (tests may set it
   themselves): texts (runs, buffers) may not grow beyond this many bytes,
   as if memory ran out there; 0, no limit.  It shows what running out of
   memory does without using it all up.  A buffer with a sink, which never
   holds more than a chunk, is not limited: a document is saved whatever the
   limit. */
extern size_t cbDocTextLimit;

#endif
