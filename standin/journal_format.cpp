/*
 * journal_format.cpp - which format the journal's lines are made in
 * (TOLVANE_JOURNAL_FORMAT), and what a JSON line tells beside its call: its
 * place in the run, its thread, how deep in calls that thread is, when, and
 * its texts read through the code page.  Only the making of lines: their
 * writing is journal.cpp's.
 */
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include "standin.h"
#include "standin_internal.h"

static enum JournalFormat nJournalFormat = JOURNAL_TEXT;
static volatile LONG64 nLastSeq;
static LARGE_INTEGER liStart, liFrequency;
/* How many calls each thread is inside, in a TLS slot (a call made while a
   question balloon waits is one deeper than the call that asked).  A slot
   of our own, not thread_local: the build without a C library has no
   implicit TLS. */
static DWORD iDepthSlot = TLS_OUT_OF_INDEXES;

static int CallDepth(void)
{
    return iDepthSlot == TLS_OUT_OF_INDEXES ? 0 : (int)(INT_PTR)TlsGetValue(iDepthSlot);
}

static void AddCallDepth(int nBy)
{
    if (iDepthSlot != TLS_OUT_OF_INDEXES)
        TlsSetValue(iDepthSlot, (LPVOID)(INT_PTR)(CallDepth() + nBy));
}

/* By shifting and subtracting: the build without a C library has no 64-bit
   division. */
static uint64_t Divide(uint64_t n, uint64_t nBy)
{
    uint64_t nQuotient = 0, nRest = 0;
    for (int i = 63; i >= 0; i--) {
        nRest = nRest << 1 | (n >> i & 1);
        if (nRest >= nBy) {
            nRest -= nBy;
            nQuotient |= (uint64_t)1 << i;
        }
    }
    return nQuotient;
}

/* Configured before any call is made, under the call lock. */
void JournalSetFormat(enum JournalFormat nFormat)
{
    if (iDepthSlot == TLS_OUT_OF_INDEXES)
        iDepthSlot = TlsAlloc();
    nJournalFormat = nFormat;
    nLastSeq = 0;
    QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&liStart);
}

void JournalCallBegins(void)
{
    AddCallDepth(1);
}

static void GetContext(struct JournalContext *pContext)
{
    LARGE_INTEGER liNow;
    QueryPerformanceCounter(&liNow);
    uint64_t cTicks = (uint64_t)(liNow.QuadPart - liStart.QuadPart);
    uint64_t cPerSecond = (uint64_t)liFrequency.QuadPart;

    pContext->nSeq = (uint64_t)InterlockedIncrement64(&nLastSeq);
    pContext->nThread = GetCurrentThreadId();
    pContext->nDepth = CallDepth();
    /* Whole seconds apart, so that the ticks of a long run do not overflow. */
    uint64_t cSeconds = Divide(cTicks, cPerSecond);
    pContext->cMicroseconds = cSeconds * 1000000 + Divide((cTicks - cSeconds * cPerSecond) * 1000000, cPerSecond);
    pContext->nCodePage = GetACP();
}

static int HasHighByte(const char *sz)
{
    for (; *sz != '\0'; sz++)
        if ((unsigned char)*sz >= 0x80)
            return 1;
    return 0;
}

/* sz read through the ANSI code page, as UTF-8, into a malloc'd text; NULL
   for an ASCII text, which reads as it is, or when out of memory
   (*pbFailed set). */
static char *ReadThroughCodePage(const char *sz, int *pbFailed)
{
    if (sz == NULL || !HasHighByte(sz))
        return NULL;
    int cwch = MultiByteToWideChar(CP_ACP, 0, sz, -1, NULL, 0);
    WCHAR *wsz = cwch > 0 ? (WCHAR *)malloc(cwch * sizeof(WCHAR)) : NULL;
    char *szRead = NULL;
    if (wsz != NULL && MultiByteToWideChar(CP_ACP, 0, sz, -1, wsz, cwch) > 0) {
        int cb = WideCharToMultiByte(CP_UTF8, 0, wsz, -1, NULL, 0, NULL, NULL);
        szRead = cb > 0 ? (char *)malloc(cb) : NULL;
        if (szRead != NULL && WideCharToMultiByte(CP_UTF8, 0, wsz, -1, szRead, cb, NULL, NULL) <= 0) {
            free(szRead);
            szRead = NULL;
        }
    }
    free(wsz);
    if (szRead == NULL)
        *pbFailed = 1;
    return szRead;
}

char *JournalCallLine(enum StandinFunction fn, const union StandinWord *aArg, int nResult, int bScripted)
{
    AddCallDepth(-1);
    if (nJournalFormat == JOURNAL_TEXT) {
        char *szLine = (char *)malloc(JournalLineSize(fn, aArg));
        if (szLine != NULL)
            JournalFormatLine(szLine, fn, aArg, nResult);
        return szLine;
    }

    const char *szKinds = StandinFunctionTable[fn].szKinds;
    char *aszRead[STANDIN_MAX_ARGS] = {};
    int bFailed = 0;
    for (int i = 0; szKinds[i] != '\0'; i++)
        if (szKinds[i] == 'T')
            aszRead[i] = ReadThroughCodePage(aArg[i].sz, &bFailed);

    char *szLine = bFailed ? NULL : (char *)malloc(JournalJsonCallSize(fn, aArg, aszRead));
    if (szLine != NULL) {
        struct JournalContext context;
        GetContext(&context);
        JournalJsonFormatCall(szLine, &context, fn, aArg, aszRead, nResult, bScripted);
    }
    for (int i = 0; i < STANDIN_MAX_ARGS; i++)
        free(aszRead[i]);
    return szLine;
}

void JournalNoteLine(char *szLine, const char *szNote)
{
    if (nJournalFormat == JOURNAL_TEXT) {
        JournalFormatNote(szLine, szNote);
        return;
    }
    /* A note is at most JOURNAL_NOTE_MAX - 1 bytes, each read as at most 3
       bytes of UTF-8: the line fits. */
    int bFailed = 0;
    char *szRead = ReadThroughCodePage(szNote, &bFailed);
    struct JournalContext context;
    GetContext(&context);
    JournalJsonFormatNote(szLine, &context, szNote, szRead);
    free(szRead);
}
