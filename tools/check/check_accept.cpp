/*
 * check_accept.cpp - --accept: the journal's calls as the new expectation
 * file.  The calls are aligned with the old file's lines at the least cost
 * (a call the old file has no line for, or a call line no call meets, costs
 * two; a call line whose function came with other arguments, one, so that
 * the changed call takes its place rather than a "..." taking it), so that every old line that still meets its call is kept as written,
 * with its wildcards, "?" and "= N"; so are the "..." and "?" lines that take
 * no call, and the comments.  A new call is written as the journal wrote it,
 * its "*" escaped, as the file reads "*" as a wildcard.
 */
#include <stdio.h>
#include <string.h>

#include "check.h"

/* Cells of the alignment at most: 4 bytes each. */
static const size_t cCellsAtMost = 64u * 1024 * 1024;

/* The comments and blank lines before line i (i == cLines: after the last). */
static std::string Before(const ExpectFile *pFile, int i)
{
    const char *pchFile = pFile->pbFile;
    const char *pchStart = pchFile;
    if (i > 0) {
        const ExpectLine &prev = pFile->aLine[i - 1];
        const char *pchNewline = strchr(prev.pchText + prev.cchText, '\n');
        pchStart = pchNewline != NULL ? pchNewline + 1 : prev.pchText + prev.cchText;
    }
    const char *pchEnd = pchStart + strlen(pchStart);
    if (i < pFile->cLines) {
        pchEnd = pFile->aLine[i].pchText;
        while (pchEnd > pchStart && pchEnd[-1] != '\n')
            pchEnd--;
    }
    std::string str;
    for (const char *pch = pchStart; pch < pchEnd; pch++)
        if (*pch != '\r')
            str += *pch;
    return str;
}

static std::string NewLine(const CheckCall &call)
{
    std::string str;
    for (char c : call.strLine) {
        if (c == '*')
            str += '\\';
        str += c;
    }
    return str + "\n";
}

int AcceptJournal(const ExpectFile *pFile, const CheckJournal *pJournal, std::string *pstrOut, char *szWhy,
                  size_t cchWhy)
{
    const std::vector<CheckCall> &calls = pJournal->calls;
    size_t m = (size_t)pFile->cLines, n = calls.size();
    if ((m + 1) * (n + 1) > cCellsAtMost) {
        snprintf(szWhy, cchWhy, "%u lines and %u calls are too many to align", (unsigned)m, (unsigned)n);
        return 0;
    }
    /* aCost[i][k]: the least cost of lines i.. against calls k.. */
    std::vector<int> aCost((m + 1) * (n + 1));
    auto cost = [&](size_t i, size_t k) -> int & { return aCost[i * (n + 1) + k]; };
    auto takes = [&](size_t i, size_t k) {
        return ExpectLineMatches(&pFile->aLine[i], calls[k].fn, calls[k].aArg) != 0;
    };
    auto replaces = [&](size_t i, size_t k) {
        return pFile->aLine[i].nKind != EXPECT_ANY_CALLS && pFile->aLine[i].fn == calls[k].fn;
    };
    for (size_t i = m + 1; i-- > 0;)
        for (size_t k = n + 1; k-- > 0;) {
            int nBest = i == m && k == n ? 0 : 1 << 30;
            if (k < n)
                nBest = std::min(nBest, 2 + cost(i, k + 1));
            if (i < m)
                nBest = std::min(nBest, 2 * (pFile->aLine[i].nKind == EXPECT_CALL) + cost(i + 1, k));
            if (i < m && k < n && replaces(i, k))
                nBest = std::min(nBest, 1 + cost(i + 1, k + 1));
            if (i < m && k < n && takes(i, k))
                nBest = std::min(nBest, pFile->aLine[i].nKind == EXPECT_ANY_CALLS ? cost(i, k + 1) : cost(i + 1, k + 1));
            cost(i, k) = nBest;
        }

    std::string &str = *pstrOut;
    str.clear();
    size_t i = 0, k = 0;
    bool bWritten = false;      /* line i is in the new file already (a "..." that took a call) */
    while (i < m || k < n) {
        const ExpectLine *pLine = i < m ? &pFile->aLine[i] : NULL;
        std::string strOld = pLine != NULL ? Before(pFile, (int)i) + std::string(pLine->pchText, pLine->cchText) + "\n"
                                           : "";
        if (pLine != NULL && k < n && takes(i, k)) {
            bool bAny = pLine->nKind == EXPECT_ANY_CALLS;
            if (cost(i, k) == (bAny ? cost(i, k + 1) : cost(i + 1, k + 1))) {
                if (!bWritten)
                    str += strOld;
                bWritten = bAny;
                i += !bAny;
                k++;
                continue;
            }
        }
        if (pLine != NULL && k < n && replaces(i, k) && cost(i, k) == 1 + cost(i + 1, k + 1)) {
            if (!bWritten)
                str += Before(pFile, (int)i);
            str += NewLine(calls[k]);
            bWritten = false;
            i++;
            k++;
            continue;
        }
        if (pLine != NULL && cost(i, k) == 2 * (pLine->nKind == EXPECT_CALL) + cost(i + 1, k)) {
            /* A line that takes no call: "..." and "?" still fit; a call's line goes, its comments stay. */
            if (!bWritten)
                str += pLine->nKind == EXPECT_CALL ? Before(pFile, (int)i) : strOld;
            bWritten = false;
            i++;
            continue;
        }
        str += NewLine(calls[k]);
        k++;
    }
    str += Before(pFile, (int)m);
    return 1;
}
