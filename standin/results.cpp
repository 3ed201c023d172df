/*
 * results.cpp - scripted results: "NAME=V[,V...]" entries separated by ';'.
 * The n-th call of NAME answers the n-th value; the last value holds for
 * every call after it.  A bad entry is reported in the journal and ignored.
 */
#include <ctype.h>
#include <string.h>

#include "standin.h"
#include "standin_internal.h"

#define MAX_VALUES 256

static struct {
    int anValue[MAX_VALUES];    /* the scripted answers, in call order */
    int cValues;                /* 0: nothing scripted, answer the default */
    int iNext;                  /* index of the next call's answer */
} aScript[FN_COUNT];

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

/* One value of a list: an optionally signed decimal that fits 32 bits, as
   many leading zeros as it likes. */
static int ParseValue(const char *pch, const char *pchEnd, int *pnValue)
{
    pch = TrimStart(pch, pchEnd);
    pchEnd = TrimEnd(pch, pchEnd);
    int bNegative = pch < pchEnd && *pch == '-';
    if (pch < pchEnd && (*pch == '-' || *pch == '+'))
        pch++;
    if (pch == pchEnd)
        return 0;
    long long nValue = 0;
    for (; pch < pchEnd; pch++) {
        if (*pch < '0' || *pch > '9')
            return 0;
        nValue = nValue * 10 + (*pch - '0');
        if (nValue > 2147483648LL)
            return 0;
    }
    if (bNegative)
        nValue = -nValue;
    if (nValue > 2147483647LL)
        return 0;
    *pnValue = (int)nValue;
    return 1;
}

static void ParseEntry(const char *pch, const char *pchEnd)
{
    int anValue[MAX_VALUES];
    int cValues = 0;

    pch = TrimStart(pch, pchEnd);
    pchEnd = TrimEnd(pch, pchEnd);
    if (pch == pchEnd)
        return;     /* empty entries, as in "A=1;;B=2;", are harmless */
    int cch = (int)(pchEnd - pch);

    const char *pchEquals = (const char *)memchr(pch, '=', (size_t)cch);
    if (pchEquals == NULL) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": want NAME=VALUE[,VALUE...]", cch, pch);
        return;
    }
    const char *pchName = pch;
    size_t cchName = (size_t)(TrimEnd(pch, pchEquals) - pch);
    int fn = StandinFindFunction(pchName, cchName);
    if (fn < 0) {
        JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": no function \"%.*s\"",
                    cch, pch, (int)cchName, pchName);
        return;
    }

    const char *pchValue = pchEquals + 1;
    for (;;) {
        const char *pchComma = (const char *)memchr(pchValue, ',', (size_t)(pchEnd - pchValue));
        const char *pchValueEnd = pchComma != NULL ? pchComma : pchEnd;
        if (cValues == MAX_VALUES) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": more than %d values",
                        cch, pch, MAX_VALUES);
            return;
        }
        if (!ParseValue(pchValue, pchValueEnd, &anValue[cValues])) {
            JournalNote("TOLVANE_RESULTS: ignoring \"%.*s\": \"%.*s\" is not a 32-bit whole number",
                        cch, pch, (int)(pchValueEnd - pchValue), pchValue);
            return;
        }
        cValues++;
        if (pchComma == NULL)
            break;
        pchValue = pchComma + 1;
    }

    memcpy(aScript[fn].anValue, anValue, sizeof anValue[0] * (size_t)cValues);
    aScript[fn].cValues = cValues;
    aScript[fn].iNext = 0;
}

void ResultsParse(const char *szResults)
{
    memset(aScript, 0, sizeof aScript);
    if (szResults == NULL)
        return;

    const char *pch = szResults;
    for (;;) {
        const char *pchSemicolon = strchr(pch, ';');
        const char *pchEnd = pchSemicolon != NULL ? pchSemicolon : pch + strlen(pch);
        ParseEntry(pch, pchEnd);
        if (pchSemicolon == NULL)
            break;
        pch = pchSemicolon + 1;
    }
}

int ResultsNext(int fn, int *pnResult)
{
    if (aScript[fn].cValues == 0) {
        *pnResult = StandinFunctionTable[fn].nDefault;
        return 0;
    }
    *pnResult = aScript[fn].anValue[aScript[fn].iNext];
    if (aScript[fn].iNext < aScript[fn].cValues - 1)
        aScript[fn].iNext++;
    return 1;
}
