/*
 * expect.cpp - TOLVANE_EXPECT: the stand-in follows the calls through an
 * expectation file as they come, answers the results it scripts, notes the
 * first call that is not as expected and, at the end, the verdict.  After a
 * mismatch it answers as with no file: what follows could not be matched
 * with any meaning.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "expect.h"
#include "seam.h"
#include "standin_internal.h"

static struct ExpectFile file;
static char *szFile;                /* the setting, as given: what the notes name */
static int bFollowing;              /* a file was read, and no call has missed yet */
static int bMissed;
static int cCalls, cMet;
static int cCallsAtVerdict = -1;    /* the verdict is given once for each state of things */
static char szMismatch[1200];       /* "FILE:N: expected LINE, got CALL" */
static int nLastTicket;             /* each call followed has one, from 1 */
static int nTried, iTriedLine;      /* the call whose Try stands, and the line it met (-2 none) */
static int bVerdictDue;             /* the file's calls are all met: the verdict follows the call's line */

/* The call as the journal writes it, less its result. */
static char *DescribeCall(enum StandinFunction fn, const union StandinWord *aArg)
{
    char *sz = (char *)malloc(JournalLineSize(fn, aArg));
    if (sz == NULL)
        return NULL;
    JournalFormatLine(sz, fn, aArg, 0);
    char *pchResult = strstr(sz, ") = ");
    while (pchResult != NULL && strstr(pchResult + 1, ") = ") != NULL)
        pchResult = strstr(pchResult + 1, ") = ");
    if (pchResult != NULL)
        pchResult[1] = '\0';
    return sz;
}

static void Forget(void)
{
    ExpectFree(&file);
    free(szFile);
    szFile = NULL;
    bFollowing = bMissed = 0;
    cCalls = cMet = 0;
    cCallsAtVerdict = -1;
    szMismatch[0] = '\0';
    nTried = 0;
    bVerdictDue = 0;
}

void ExpectConfigure(const char *szPath)
{
    Forget();
    if (szPath == NULL || szPath[0] == '\0')
        return;

    size_t cb = 0;
    enum SeamReadError nError;
    unsigned long nSystemError;
    char *pb = SeamReadFile(szPath, EXPECT_MAX_FILE, &cb, &nError, &nSystemError);
    if (pb == NULL) {
        char szError[300];
        if (nError == SEAM_TOO_LARGE)
            JournalNote("TOLVANE_EXPECT: ignoring \"%s\": it is larger than %u bytes; no expectations", szPath,
                        EXPECT_MAX_FILE);
        else if (nError == SEAM_NO_MEMORY)
            JournalNote("TOLVANE_EXPECT: ignoring \"%s\": not enough memory to read it; no expectations", szPath);
        else
            JournalNote("TOLVANE_EXPECT: ignoring \"%s\": it cannot be read: %s; no expectations", szPath,
                        SeamErrorText(nSystemError, szError, sizeof szError));
        return;
    }
    int nBadLine;
    char szWhy[300];
    if (!ExpectParse(pb, cb, &file, &nBadLine, szWhy, sizeof szWhy)) {
        JournalNote("TOLVANE_EXPECT: ignoring \"%s\": line %d: %s; no expectations", szPath, nBadLine, szWhy);
        return;
    }
    szFile = (char *)malloc(strlen(szPath) + 1);
    if (szFile == NULL) {
        ExpectFree(&file);
        JournalNote("TOLVANE_EXPECT: ignoring \"%s\": not enough memory; no expectations", szPath);
        return;
    }
    strcpy(szFile, szPath);
    ExpectFollowStart(&file);
    bFollowing = 1;
}

static void NoteVerdict(void)
{
    if (szFile == NULL || cCallsAtVerdict == cCalls)
        return;
    cCallsAtVerdict = cCalls;
    if (bMissed) {
        JournalNote("expect: failed: %d of %d calls as expected; %s", cMet, cCalls, szMismatch);
        return;
    }
    if (ExpectFollowMayEnd()) {
        JournalNote("expect: %d of %d calls as expected (%s)", cMet, cCalls, szFile);
        return;
    }
    const struct ExpectLine *pLine = &file.aLine[ExpectFollowPending()];
    JournalNote("expect: failed: %d of %d calls as expected; %s:%d: expected %.*s, got no more calls", cMet, cCalls,
                szFile, pLine->nLine, (int)pLine->cchText, pLine->pchText);
}

/* A call met its line: its scripted result, and the verdict due once the
   file expects no more. */
static void Met(int iLine, int *pnResult, int *pbScripted)
{
    cMet++;
    const struct ExpectLine *pLine = &file.aLine[iLine];
    if (pLine->nKind != EXPECT_ANY_CALLS && pLine->bResult) {
        *pnResult = pLine->nResult;
        *pbScripted = 1;
    }
    bVerdictDue = ExpectFollowMustEnd();
}

static void Missed(enum StandinFunction fn, const union StandinWord *aArg, int iLine)
{
    bFollowing = 0;
    bMissed = 1;
    char *szCall = DescribeCall(fn, aArg);
    if (iLine < 0) {
        snprintf(szMismatch, sizeof szMismatch, "%s: expected no more calls, got %s", szFile,
                 szCall != NULL ? szCall : StandinFunctionTable[fn].szName);
    } else {
        const struct ExpectLine *pLine = &file.aLine[iLine];
        snprintf(szMismatch, sizeof szMismatch, "%s:%d: expected %.*s, got %s", szFile, pLine->nLine,
                 (int)pLine->cchText, pLine->pchText, szCall != NULL ? szCall : StandinFunctionTable[fn].szName);
    }
    free(szCall);
    JournalNote("expect: %s; the calls after it are answered as with no expectations", szMismatch);
}

/* Calls are followed in the order the journal writes them, as each ends:
   a call made while a question waits for a person (from the program's own
   window, or from another thread) ends, and is written, before the
   question.  Only a result the file scripts must be known as the call
   begins: when the line the call meets then scripts one, the call takes it
   at once (a scripted question asks nobody, so nothing comes in between);
   else the call is tried again as it ends, unless no other call was tried
   meanwhile. */
int ExpectCallBegins(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int *pbScripted)
{
    if (szFile == NULL)
        return 0;
    if (!bFollowing)
        return ++nLastTicket;
    int iLine;
    int bMet = ExpectFollowTry(fn, aArg, &iLine);
    if (bMet && file.aLine[iLine].nKind != EXPECT_ANY_CALLS && file.aLine[iLine].bResult) {
        ExpectFollowTake();
        nTried = 0;
        cCalls++;
        Met(iLine, pnResult, pbScripted);
        return 0;
    }
    nTried = ++nLastTicket;
    iTriedLine = bMet ? iLine : -2;
    return nTried;
}

void ExpectCallEnds(int nTicket, enum StandinFunction fn, const union StandinWord *aArg, int *pnResult,
                    int *pbScripted)
{
    if (szFile == NULL || nTicket == 0)
        return;
    cCalls++;
    if (!bFollowing)
        return;
    int iLine = iTriedLine;
    int bMet;
    if (nTicket == nTried && iTriedLine != -2) {
        ExpectFollowTake();
        bMet = 1;
    } else {
        bMet = ExpectFollow(fn, aArg, &iLine);
    }
    nTried = 0;
    if (bMet)
        Met(iLine, pnResult, pbScripted);
    else
        Missed(fn, aArg, iLine);
}

void ExpectCallWritten(void)
{
    if (bVerdictDue) {
        bVerdictDue = 0;
        NoteVerdict();
    }
}

int ExpectFinish(void)
{
    NoteVerdict();
    return szFile != NULL && (bMissed || !ExpectFollowMayEnd());
}
