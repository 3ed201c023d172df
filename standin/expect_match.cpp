/*
 * expect_match.cpp - calls followed through an expectation file as they
 * come.  "..." and "?" lines let more than one place in the file fit the
 * calls so far, so the follower keeps every place that does (one flag a
 * line) rather than guessing and having to go back: a call is as expected
 * when it moves any of them on.  Where several lines could take a call, the
 * earliest call line is the one it met: an optional call is taken when it
 * comes, and "..." takes only what the lines after it do not.
 */
#include <stdlib.h>
#include <string.h>

#include "expect.h"

/* Any run of bytes for each 0 byte of the pattern. */
static int TextMatches(const char *pchPattern, size_t cbPattern, const char *sz)
{
    size_t iPattern = 0;
    size_t iStar = (size_t)-1;
    const char *pchAfterStar = NULL;
    while (*sz != '\0') {
        if (iPattern < cbPattern && pchPattern[iPattern] == '\0') {
            iStar = iPattern++;
            pchAfterStar = sz;
        } else if (iPattern < cbPattern && pchPattern[iPattern] == *sz) {
            iPattern++;
            sz++;
        } else if (iStar != (size_t)-1) {
            iPattern = iStar + 1;
            sz = ++pchAfterStar;
        } else {
            return 0;
        }
    }
    while (iPattern < cbPattern && pchPattern[iPattern] == '\0')
        iPattern++;
    return iPattern == cbPattern;
}

int ExpectLineMatches(const struct ExpectLine *pLine, enum StandinFunction fn, const union StandinWord *aArg)
{
    if (pLine->nKind == EXPECT_ANY_CALLS)
        return 1;
    if (pLine->fn != fn)
        return 0;
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    for (int i = 0; szKinds[i] != '\0'; i++) {
        const struct ExpectArg *pArg = &pLine->aArg[i];
        switch (pArg->cKind) {
        case '_':
            break;
        case 'N':
            if (aArg[i].n != pArg->n)
                return 0;
            break;
        case 'Z':
            if (aArg[i].sz != NULL)
                return 0;
            break;
        default:
            if (aArg[i].sz == NULL || !TextMatches(pArg->pch, pArg->cb, aArg[i].sz))
                return 0;
            break;
        }
    }
    return 1;
}

static const struct ExpectFile *pFollowed;
static unsigned char *abAt;         /* per line, and one past the last: a place the calls so far may have reached */
static unsigned char *abNext;

/* Each place also stands before every line that it may pass over: "..." and
   "?" lines, which may take no call. */
static void Widen(unsigned char *ab)
{
    for (int i = 0; i < pFollowed->cLines; i++)
        if (ab[i] && pFollowed->aLine[i].nKind != EXPECT_CALL)
            ab[i + 1] = 1;
}

void ExpectFollowStart(const struct ExpectFile *pFile)
{
    free(abAt);
    free(abNext);
    pFollowed = pFile;
    abAt = (unsigned char *)calloc((size_t)pFile->cLines + 1, 1);
    abNext = (unsigned char *)calloc((size_t)pFile->cLines + 1, 1);
    if (abAt == NULL || abNext == NULL) {
        free(abAt);
        free(abNext);
        abAt = abNext = NULL;
        return;
    }
    abAt[0] = 1;
    Widen(abAt);
}

int ExpectFollow(enum StandinFunction fn, const union StandinWord *aArg, int *piLine)
{
    if (abAt == NULL) {
        *piLine = -1;
        return 0;
    }
    int cLines = pFollowed->cLines;
    int iMet = -1, iAny = -1;
    memset(abNext, 0, (size_t)cLines + 1);
    for (int i = 0; i < cLines; i++) {
        if (!abAt[i] || !ExpectLineMatches(&pFollowed->aLine[i], fn, aArg))
            continue;
        if (pFollowed->aLine[i].nKind == EXPECT_ANY_CALLS) {
            abNext[i] = 1;
            if (iAny < 0)
                iAny = i;
        } else {
            abNext[i + 1] = 1;
            if (iMet < 0)
                iMet = i;
        }
    }
    if (iMet < 0 && iAny < 0) {
        *piLine = ExpectFollowPending();
        return 0;
    }
    *piLine = iMet >= 0 ? iMet : iAny;
    unsigned char *ab = abAt;
    abAt = abNext;
    abNext = ab;
    Widen(abAt);
    return 1;
}

int ExpectFollowMayEnd(void)
{
    return abAt != NULL && abAt[pFollowed->cLines];
}

int ExpectFollowMustEnd(void)
{
    if (abAt == NULL)
        return 1;
    for (int i = 0; i < pFollowed->cLines; i++)
        if (abAt[i])
            return 0;
    return 1;
}

int ExpectFollowPending(void)
{
    if (abAt == NULL)
        return -1;
    int iOptional = -1;
    for (int i = 0; i < pFollowed->cLines; i++) {
        if (abAt[i] && pFollowed->aLine[i].nKind == EXPECT_CALL)
            return i;
        if (abAt[i] && pFollowed->aLine[i].nKind == EXPECT_OPTIONAL && iOptional < 0)
            iOptional = i;
    }
    return iOptional;
}
