/*
 * text_buffer.cpp - texts that grow by doubling, so that a long run of
 * appends costs each the same.  Running out of memory keeps what is there.
 */
#include "text_buffer.h"

#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

// Appends collect in one block that stays zero-terminated, and with a sink the block is emptied
// into it whenever the next piece would pass BUFFER_CHUNK. The first failure sets bFailed, which
// makes later appends do nothing, so a writer can append freely and test the mark once at the end.
// A last BufferFlush is needed to hand on the remainder.
size_t cbDocTextLimit;

static int Grow(char **ppch, size_t *pcchAlloc, size_t cchNeeded, size_t cbLimit)
{
    if (cchNeeded <= *pcchAlloc)
        return 1;
    size_t cchAlloc = *pcchAlloc < 16 ? 16 : *pcchAlloc;
    while (cchAlloc < cchNeeded) {
        if (cchAlloc > (size_t)-1 / 2)
            return 0;
        cchAlloc *= 2;
    }
    // The doubled size is what counts: under a limit of 100, 65 bytes would need 128 and are
    // refused.
    if (cbLimit != 0 && cchAlloc > cbLimit)
        return 0;
    // Kept apart from *ppch, so that a failed realloc leaves the old block with its owner.
    char *pch = (char *)realloc(*ppch, cchAlloc);
    if (pch == NULL)
        return 0;
    *ppch = pch;
    *pcchAlloc = cchAlloc;
    return 1;
}

int GrowBlock(char **ppch, size_t *pcchAlloc, size_t cchNeeded)
{
    return Grow(ppch, pcchAlloc, cchNeeded, 0);
}

void BufferFlush(struct Buffer *pBuf)
{
    if (pBuf->pfnSink == NULL || pBuf->cch == 0 || pBuf->bFailed)
        return;
    if (!pBuf->pfnSink(pBuf->pvSink, pBuf->pch, pBuf->cch))
        pBuf->bFailed = 1;
    pBuf->cch = 0;
    pBuf->pch[0] = '\0';
}

void BufferAppend(struct Buffer *pBuf, const char *pch, size_t cch)
{
    if (pBuf->bFailed)
        return;
    if (pBuf->pfnSink != NULL && pBuf->cch + cch > BUFFER_CHUNK) {
        BufferFlush(pBuf);
        if (cch > BUFFER_CHUNK) {   /* passed on as it is */
            if (!pBuf->bFailed && !pBuf->pfnSink(pBuf->pvSink, pch, cch))
                pBuf->bFailed = 1;
            return;
        }
    }
    // The first test keeps the sum from wrapping; the extra byte is for the terminator.
    if (cch > (size_t)-1 / 2 - pBuf->cch || !Grow(&pBuf->pch, &pBuf->cchAlloc, pBuf->cch + cch + 1,
                                                                         pBuf->pfnSink == NULL ? cbDocTextLimit : 0)) {
        pBuf->bFailed = 1;
        return;
    }
    CopyBytes(pBuf->pch + pBuf->cch, pch, cch);
    pBuf->cch += cch;
    pBuf->pch[pBuf->cch] = '\0';
}

void BufferPrintf(struct Buffer *pBuf, const char *szFormat, ...)
{
    char sz[512];
    va_list args;
    va_start(args, szFormat);
    int cch = vsnprintf(sz, sizeof sz, szFormat, args);
    va_end(args);
    if (cch < 0 || cch >= (int)sizeof sz)
        cch = (int)sizeof sz - 1;     /* only short control words go through here */
    BufferAppend(pBuf, sz, (size_t)cch);
}

void BufferFree(struct Buffer *pBuf)
{
    free(pBuf->pch);
    pBuf->pch = NULL;
    pBuf->cch = pBuf->cchAlloc = 0;
    // The sink stays set.
    pBuf->bFailed = 0;
}
