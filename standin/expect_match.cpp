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
/* The places the calls so far may have reached (line indexes, cLines for
   the end), listed in order and flagged per line to list each once: a call
   then costs what the few live places do, not the file's length. */
static unsigned char *abAt;
static unsigned char *abNext;
static int *aiAt, *aiNext;
static int ciAt, ciNext;
static int bTried;              /* abNext holds the places the last tried call moves on to */

/* Lists place i and each place it also stands before: the "..." and "?"
   lines that may take no call.  Places come in order, so the list stays
   sorted: a later one at or below the last listed is already flagged. */
static void AddPlace(unsigned char *ab, int *ai, int *pci, int i)
{
    for (; !ab[i]; i++) {
        ab[i] = 1;
        ai[(*pci)++] = i;
        if (i == pFollowed->cLines || pFollowed->aLine[i].nKind == EXPECT_CALL)
            break;
    }
}

void ExpectFollowStart(const struct ExpectFile *pFile)
{
    free(abAt);
    free(abNext);
    free(aiAt);
    free(aiNext);
    pFollowed = pFile;
    size_t c = (size_t)pFile->cLines + 1;
    abAt = (unsigned char *)calloc(c, 1);
    abNext = (unsigned char *)calloc(c, 1);
    aiAt = (int *)malloc(c * sizeof *aiAt);
    aiNext = (int *)malloc(c * sizeof *aiNext);
    ciAt = ciNext = 0;
    bTried = 0;
    if (abAt == NULL || abNext == NULL || aiAt == NULL || aiNext == NULL) {
        free(abAt);
        free(abNext);
        free(aiAt);
        free(aiNext);
        abAt = abNext = NULL;
        aiAt = aiNext = NULL;
        return;
    }
    AddPlace(abAt, aiAt, &ciAt, 0);
}

static void DropTried(void)
{
    for (int k = 0; k < ciNext; k++)
        abNext[aiNext[k]] = 0;
    ciNext = 0;
    bTried = 0;
}

int ExpectFollowTry(enum StandinFunction fn, const union StandinWord *aArg, int *piLine)
{
    if (abAt == NULL) {
        *piLine = -1;
        return 0;
    }
    DropTried();
    int cLines = pFollowed->cLines;
    int iMet = -1, iAny = -1;
    for (int k = 0; k < ciAt; k++) {
        int i = aiAt[k];
        if (i == cLines || !ExpectLineMatches(&pFollowed->aLine[i], fn, aArg))
            continue;
        if (pFollowed->aLine[i].nKind == EXPECT_ANY_CALLS) {
            AddPlace(abNext, aiNext, &ciNext, i);
            if (iAny < 0)
                iAny = i;
        } else {
            AddPlace(abNext, aiNext, &ciNext, i + 1);
            if (iMet < 0)
                iMet = i;
        }
    }
    if (iMet < 0 && iAny < 0) {
        DropTried();
        *piLine = ExpectFollowPending();
        return 0;
    }
    *piLine = iMet >= 0 ? iMet : iAny;
    bTried = 1;
    return 1;
}

void ExpectFollowTake(void)
{
    if (!bTried)
        return;
    for (int k = 0; k < ciAt; k++)
        abAt[aiAt[k]] = 0;
    unsigned char *ab = abAt;
    abAt = abNext;
    abNext = ab;
    int *ai = aiAt;
    aiAt = aiNext;
    aiNext = ai;
    ciAt = ciNext;
    ciNext = 0;
    bTried = 0;
}

int ExpectFollow(enum StandinFunction fn, const union StandinWord *aArg, int *piLine)
{
    if (!ExpectFollowTry(fn, aArg, piLine))
        return 0;
    ExpectFollowTake();
    return 1;
}

int ExpectFollowMayEnd(void)
{
    return abAt != NULL && abAt[pFollowed->cLines];
}

int ExpectFollowMustEnd(void)
{
    /* The end, when listed, is the last place. */
    return abAt == NULL || ciAt == 0 || (ciAt == 1 && aiAt[0] == pFollowed->cLines);
}

int ExpectFollowPending(void)
{
    if (abAt == NULL)
        return -1;
    int iOptional = -1;
    for (int k = 0; k < ciAt && aiAt[k] < pFollowed->cLines; k++) {
        int i = aiAt[k];
        if (pFollowed->aLine[i].nKind == EXPECT_CALL)
            return i;
        if (pFollowed->aLine[i].nKind == EXPECT_OPTIONAL && iOptional < 0)
            iOptional = i;
    }
    return iOptional;
}
