/*
 * results.cpp - scripted results (TOLVANE_RESULTS): entries separated by
 * ';', each
 *
 *     NAME[(ARGUMENTS)][@CALLS]=V[,V...][+DELAY]
 *
 * ARGUMENTS are an expectation file's (expect_file.cpp reads them,
 * expect_match.cpp matches them): "_", numbers, NULL, quoted texts with "*".
 * CALLS is a window of the function's calls, counted from the library's
 * load, every call of it counted: "7", "3..5" or "3..".  DELAY is "+Nms" or
 * "+Ns", at most 60 s: the call answers that much later.
 *
 * Which entry answers a call: the first, in the order written, that has
 * arguments or calls and fits the call; its values go one a call it
 * answers, the last holding after them.  Else the plain entry (NAME=V...,
 * the last written for NAME): its n-th value for the function's n-th call,
 * the last holding after.  A bad entry is named in one note and ignored.
 * No system calls, so that it is fuzzed on the host too.
 */
#include <ctype.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "expect.h"
#include "standin.h"
#include "standin_internal.h"

#define MAX_VALUES 256
#define MAX_DELAY_MS 60000u

struct Entry {
    enum StandinFunction fn;
    int bArguments;             /* pattern holds the arguments to match */
    struct ExpectLine pattern;
    char *pbTexts;              /* the pattern's texts */
    long long nFrom, nTo;       /* the window of calls, from 1; nFrom 0 for none, nTo 0 for no end */
    int *anValue;
    int cValues;
    int iNext;                  /* the next answer of an entry with a pattern or window */
    unsigned nDelayMs;
    char *szQuoted;             /* the entry as written, quoted as the mark names it */
};

static struct Entry *aEntry;
static int cEntries;
static int aiPlain[FN_COUNT];           /* each function's plain entry, -1 for none */
static int abFitted[FN_COUNT];          /* whether an entry with a pattern or window names it */
static long long acCalls[FN_COUNT];     /* each function's calls since the load */

static const char *TrimStart(const char *pch, const char *pchEnd)
{
    while (pch < pchEnd && isspace((unsigned char)*pch))
        pch++;
    return pch;
}

static const char *TrimEnd(const char *pch, const char *pchEnd)
{
    while (pchEnd > pch && isspace((unsigned char)pchEnd[-1]))
        pchEnd--;
    return pchEnd;
}

/* Digits only, as a number no greater than nMax; 0 when they are not. */
static int ParseDigits(const char *pch, const char *pchEnd, long long nMax, long long *pn)
{
    if (pch == pchEnd)
        return 0;
    long long n = 0;
    for (; pch < pchEnd; pch++) {
        if (*pch < '0' || *pch > '9')
            return 0;
        n = n * 10 + (*pch - '0');
        if (n > nMax)
            return 0;
    }
    *pn = n;
    return 1;
}

/* One value of a list: an optionally signed decimal that fits 32 bits, as
   many leading zeros as it likes. */
static int ParseValue(const char *pch, const char *pchEnd, int *pnValue)
{
    pch = TrimStart(pch, pchEnd);
    pchEnd = TrimEnd(pch, pchEnd);
    int bNegative = pch < pchEnd && *pch == '-';
    if (pch < pchEnd && (*pch == '-' || *pch == '+'))
        pch++;
    long long nValue;
    if (!ParseDigits(pch, pchEnd, 2147483648LL, &nValue))
        return 0;
    if (bNegative)
        nValue = -nValue;
    if (nValue > 2147483647LL)
        return 0;
    *pnValue = (int)nValue;
    return 1;
}

/* "7", "3..5" or "3..": calls from 1, the end not before the start. */
static int ParseWindow(const char *pch, const char *pchEnd, long long *pnFrom, long long *pnTo)
{
    pch = TrimStart(pch, pchEnd);
    pchEnd = TrimEnd(pch, pchEnd);
    const char *pchDots = pch;
    while (pchDots + 1 < pchEnd && !(pchDots[0] == '.' && pchDots[1] == '.'))
        pchDots++;
    if (pchDots + 1 >= pchEnd) {
        if (!ParseDigits(pch, pchEnd, 2147483647LL, pnFrom) || *pnFrom == 0)
            return 0;
        *pnTo = *pnFrom;
        return 1;
    }
    if (!ParseDigits(pch, pchDots, 2147483647LL, pnFrom) || *pnFrom == 0)
        return 0;
    *pnTo = 0;
    if (pchDots + 2 == pchEnd)
        return 1;
    return ParseDigits(pchDots + 2, pchEnd, 2147483647LL, pnTo) && *pnTo >= *pnFrom;
}

/* "500ms" or "2s" (after the "+"), at most MAX_DELAY_MS. */
static int ParseDelay(const char *pch, const char *pchEnd, unsigned *pnMs)
{
    long long n;
    if (pchEnd - pch >= 2 && pchEnd[-2] == 'm' && pchEnd[-1] == 's') {
        if (!ParseDigits(pch, pchEnd - 2, MAX_DELAY_MS, &n))
            return 0;
    } else if (pchEnd - pch >= 1 && pchEnd[-1] == 's') {
        if (!ParseDigits(pch, pchEnd - 1, MAX_DELAY_MS / 1000, &n))
            return 0;
        n *= 1000;
    } else {
        return 0;
    }
    *pnMs = (unsigned)n;
    return 1;
}

/* Past a quoted text at pch (its quote), or pchEnd when it does not end. */
static const char *SkipQuoted(const char *pch, const char *pchEnd)
{
    for (pch++; pch < pchEnd; pch++) {
        if (*pch == '\\' && pch + 1 < pchEnd)
            pch++;
        else if (*pch == '"')
            return pch + 1;
    }
    return pchEnd;
}

/* The first c outside quoted texts, or NULL. */
static const char *FindOutsideQuotes(const char *pch, const char *pchEnd, char c)
{
    while (pch < pchEnd) {
        if (*pch == c)
            return pch;
        pch = *pch == '"' ? SkipQuoted(pch, pchEnd) : pch + 1;
    }
    return NULL;
}

/* The entry as the mark names it, in quotes, its quotes and backslashes
   escaped. */
static char *Quoted(const char *pch, int cch)
{
    char *sz = (char *)malloc(2 * (size_t)cch + 3);
    if (sz == NULL)
        return NULL;
    char *pchOut = sz;
    *pchOut++ = '"';
    for (int i = 0; i < cch; i++) {
        if (pch[i] == '"' || pch[i] == '\\')
            *pchOut++ = '\\';
        *pchOut++ = pch[i];
    }
    *pchOut++ = '"';
    *pchOut = '\0';
    return sz;
}

static void FreeEntry(struct Entry *pEntry)
{
    free(pEntry->pbTexts);
    free(pEntry->anValue);
    free(pEntry->szQuoted);
    memset(pEntry, 0, sizeof *pEntry);
}

/* Reads an entry into *pEntry: 1, or 0 after its note. */
static int ReadEntry(const char *pch, const char *pchEnd, struct Entry *pEntry)
{
    int cch = (int)(pchEnd - pch);
    char szWhy[300];

    const char *pchStop = pch;
    while (pchStop < pchEnd && *pchStop != '(' && *pchStop != '@' && *pchStop != '=')
        pchStop++;
    if (pchStop == pchEnd) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": want NAME=VALUE[,VALUE...]", cch, pch);
        return 0;
    }
    size_t cchName = (size_t)(TrimEnd(pch, pchStop) - pch);
    int fn = StandinFindFunction(pch, cchName);
    if (fn < 0) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": no function \"%.*s\"", cch, pch, (int)cchName, pch);
        return 0;
    }
    pEntry->fn = (enum StandinFunction)fn;

    const char *pchAt = pchStop;
    if (*pchAt == '(') {
        const char *pchClose = FindOutsideQuotes(pchAt, pchEnd, ')');
        const char *pchPatternEnd = pchClose != NULL ? pchClose + 1 : pchEnd;
        pEntry->pbTexts = (char *)malloc((size_t)(pchPatternEnd - pch) + 1);
        if (pEntry->pbTexts == NULL) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": not enough memory", cch, pch);
            return 0;
        }
        if (ExpectParseLine(pch, (size_t)(pchPatternEnd - pch), pEntry->pbTexts, &pEntry->pattern, szWhy,
                            sizeof szWhy) <= 0) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": %s", cch, pch, szWhy);
            return 0;
        }
        pEntry->bArguments = 1;
        pEntry->pattern.pchText = NULL;     /* it would point into the setting, which goes */
        pEntry->pattern.cchText = 0;
        pchAt = TrimStart(pchPatternEnd, pchEnd);
    }
    const char *pchEquals = FindOutsideQuotes(pchAt, pchEnd, '=');
    if (pchEquals == NULL) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": want NAME=VALUE[,VALUE...]", cch, pch);
        return 0;
    }
    if (*pchAt == '@') {
        if (!ParseWindow(pchAt + 1, pchEquals, &pEntry->nFrom, &pEntry->nTo)) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": \"@%.*s\" is not @N, @N..M or @N.. (calls from 1)", cch,
                        pch, (int)(pchEquals - pchAt - 1), pchAt + 1);
            return 0;
        }
        pchAt = pchEquals;
    }
    if (pchAt != pchEquals) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": \"%.*s\" before the \"=\" (want NAME(ARGUMENTS)@CALLS=VALUES)",
                    cch, pch, (int)(pchEquals - pchAt), pchAt);
        return 0;
    }

    const char *pchValues = pchEquals + 1;
    const char *pchValuesEnd = pchEnd;
    /* A delay is a "+" after a value's digits, ending in "s": "2+500ms";
       "+5" alone is a value. */
    const char *pchPlus = pchEnd;
    while (pchPlus > pchValues && pchPlus[-1] != '+' && pchPlus[-1] != ',')
        pchPlus--;
    const char *pchBeforePlus = pchPlus > pchValues ? TrimEnd(pchValues, pchPlus - 1) : pchValues;
    if (pchPlus > pchValues && pchPlus[-1] == '+' && pchEnd[-1] == 's' && pchBeforePlus > pchValues &&
        isdigit((unsigned char)pchBeforePlus[-1])) {
        const char *pchDelay = TrimStart(pchPlus, pchEnd);
        if (!ParseDelay(pchDelay, pchEnd, &pEntry->nDelayMs)) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": the delay \"+%.*s\" is not a whole number of ms or s, "
                        "at most 60 s", cch, pch, (int)(pchEnd - pchDelay), pchDelay);
            return 0;
        }
        pchValuesEnd = pchPlus - 1;
    }

    pEntry->anValue = (int *)malloc(sizeof pEntry->anValue[0] * MAX_VALUES);
    if (pEntry->anValue == NULL) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": not enough memory", cch, pch);
        return 0;
    }
    const char *pchValue = pchValues;
    for (;;) {
        const char *pchComma = (const char *)memchr(pchValue, ',', (size_t)(pchValuesEnd - pchValue));
        const char *pchValueEnd = pchComma != NULL ? pchComma : pchValuesEnd;
        if (pEntry->cValues == MAX_VALUES) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": more than %d values", cch, pch, MAX_VALUES);
            return 0;
        }
        if (!ParseValue(pchValue, pchValueEnd, &pEntry->anValue[pEntry->cValues])) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": \"%.*s\" is not a 32-bit whole number", cch, pch,
                        (int)(pchValueEnd - pchValue), pchValue);
            return 0;
        }
        pEntry->cValues++;
        if (pchComma == NULL)
            break;
        pchValue = pchComma + 1;
    }

    pEntry->szQuoted = Quoted(pch, cch);
    if (pEntry->szQuoted == NULL) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": not enough memory", cch, pch);
        return 0;
    }
    return 1;
}

static void AddEntry(const char *pch, const char *pchEnd)
{
    pch = TrimStart(pch, pchEnd);
    pchEnd = TrimEnd(pch, pchEnd);
    if (pch == pchEnd)
        return;     /* empty entries, as in "A=1;;B=2;", are harmless */
    struct Entry entry;
    memset(&entry, 0, sizeof entry);
    if (!ReadEntry(pch, pchEnd, &entry)) {
        FreeEntry(&entry);
        return;
    }
    struct Entry *aGrown = (struct Entry *)realloc(aEntry, sizeof aEntry[0] * ((size_t)cEntries + 1));
    if (aGrown == NULL) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": not enough memory", (int)(pchEnd - pch), pch);
        FreeEntry(&entry);
        return;
    }
    aEntry = aGrown;
    if (entry.bArguments || entry.nFrom != 0) {
        abFitted[entry.fn] = 1;
    } else {
        /* A later plain entry stands for the earlier one. */
        if (aiPlain[entry.fn] >= 0)
            FreeEntry(&aEntry[aiPlain[entry.fn]]);
        aiPlain[entry.fn] = cEntries;
    }
    aEntry[cEntries++] = entry;
}

void ResultsParse(const char *szResults)
{
    for (int i = 0; i < cEntries; i++)
        FreeEntry(&aEntry[i]);
    free(aEntry);
    aEntry = NULL;
    cEntries = 0;
    for (int fn = 0; fn < FN_COUNT; fn++) {
        aiPlain[fn] = -1;
        abFitted[fn] = 0;
        acCalls[fn] = 0;
    }
    if (szResults == NULL)
        return;

    const char *pch = szResults;
    const char *pchEnd = pch + strlen(pch);
    for (;;) {
        const char *pchSemicolon = FindOutsideQuotes(pch, pchEnd, ';');
        AddEntry(pch, pchSemicolon != NULL ? pchSemicolon : pchEnd);
        if (pchSemicolon == NULL)
            break;
        pch = pchSemicolon + 1;
    }
}

/* The entry that answers the nCall-th call of fn, NULL for none. */
static struct Entry *EntryFor(enum StandinFunction fn, const union StandinWord *aArg, long long nCall)
{
    if (abFitted[fn]) {
        for (int i = 0; i < cEntries; i++) {
            struct Entry *pEntry = &aEntry[i];
            if (pEntry->fn != fn || pEntry->cValues == 0 || i == aiPlain[fn])
                continue;
            if (pEntry->nFrom != 0 && (nCall < pEntry->nFrom || (pEntry->nTo != 0 && nCall > pEntry->nTo)))
                continue;
            if (pEntry->bArguments && !ExpectLineMatches(&pEntry->pattern, fn, aArg))
                continue;
            return pEntry;
        }
    }
    return aiPlain[fn] >= 0 ? &aEntry[aiPlain[fn]] : NULL;
}

unsigned ResultsNext(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int *pbScripted)
{
    long long nCall = ++acCalls[fn];
    struct Entry *pEntry = EntryFor(fn, aArg, nCall);
    if (pEntry == NULL) {
        if (!*pbScripted)
            *pnResult = StandinFunctionTable[fn].nDefault;
        return 0;
    }
    int bPlain = aiPlain[fn] >= 0 && pEntry == &aEntry[aiPlain[fn]];
    int nValue;
    if (bPlain) {
        nValue = pEntry->anValue[nCall < pEntry->cValues ? nCall - 1 : pEntry->cValues - 1];
    } else {
        nValue = pEntry->anValue[pEntry->iNext];
        if (pEntry->iNext < pEntry->cValues - 1)
            pEntry->iNext++;
    }
    if (*pbScripted)
        return 0;   /* an expectation's "= N" answers it */
    *pnResult = nValue;
    if (bPlain && pEntry->nDelayMs == 0) {
        *pbScripted = SCRIPTED;     /* the text journal as it was before entries could say more */
        return 0;
    }
    *pbScripted = SCRIPTED_NOTED;
    if (pEntry->nDelayMs != 0)
        JournalNote("%s: answered %d after %u ms by TOLVANE_RESULTS %s", StandinFunctionTable[fn].szName, nValue,
                    pEntry->nDelayMs, pEntry->szQuoted);
    else
        JournalNote("%s: answered %d by TOLVANE_RESULTS %s", StandinFunctionTable[fn].szName, nValue,
                    pEntry->szQuoted);
    return pEntry->nDelayMs;
}
