/*
 * check_report.cpp - the journal followed through the expectation file by
 * the stand-in's own follower; when it does not meet it, the calls side by
 * side up to the first that did not, that one marked with the file's line,
 * each argument that differs named, then what each side held after it.
 */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "standin_internal.h"

// Runs the journal's calls through the shared follower and prints one line of success or a report
// that pairs expected lines with actual calls. CheckReport feeds the calls in order and records
// the line that each one met, up to the first miss or the end of the journal. The follower keeps
// its own position between calls, so ExpectFollowStart has to come first, and the questions about
// the end only make sense after the last call. The other functions turn calls, patterns and lines
// into the text of that report.
std::string QuoteText(const char *sz)
{
    if (sz == NULL)
        return "NULL";
    std::string str(4 * strlen(sz) + 3, '\0');
    str[0] = '"';
    size_t cch = StandinEscapeText(&str[1], sz);
    str.resize(cch + 1);
    return str + "\"";
}

// An argument's pattern holds each wildcard as a zero byte, so the text is taken in pieces between
// zero bytes and a star is put back at each one. For 'a', 0, 'b' (cb 3) the pieces are "a" and
// "b", giving "a*b" in quotes. The loop runs while i <= cb so that an empty piece at the end, or
// an empty pattern, still gets its pass.
std::string QuotePattern(const ExpectArg *pArg)
{
    std::string str = "\"";
    size_t i = 0;
    while (i <= pArg->cb) {
        const char *pchZero = (const char *)memchr(pArg->pch + i, '\0', pArg->cb - i);
        size_t iEnd = pchZero != NULL ? (size_t)(pchZero - pArg->pch) : pArg->cb;
        std::string strPiece = QuoteText(std::string(pArg->pch + i, iEnd - i).c_str());
        // The bounds leave out the two quotes that QuoteText put around the piece. A star found
        // here is part of the text itself, so it gets a backslash to tell it from a wildcard.
        for (size_t j = 1; j + 1 < strPiece.size(); j++) {
            if (strPiece[j] == '*')
                str += '\\';
            str += strPiece[j];
        }
        if (iEnd < pArg->cb)
            str += '*';
        // Steps over the zero byte; after the last piece iEnd is cb, so i becomes cb + 1 and the
        // loop ends.
        i = iEnd + 1;
    }
    return str + "\"";
}

static std::string ExpectedWord(const ExpectArg *pArg)
{
    switch (pArg->cKind) {
    case '_': return "_";
    case 'N': return std::to_string(pArg->n);
    case 'Z': return "NULL";
    default: return QuotePattern(pArg);
    }
}

std::string CallText(const CheckCall &call)
{
    std::string str(JournalLineSize(call.fn, call.aArg), '\0');
    str.resize(JournalFormatLine(&str[0], call.fn, call.aArg, call.nResult));
    // Row and the other callers end their own lines, so the formatter's newline must go.
    while (!str.empty() && str.back() == '\n')
        str.pop_back();
    return str;
}

std::string CallName(const CheckCall &call)
{
    std::string str = CallText(call);
    // The last " = " is the one before the result, so a text argument holding the same characters
    // is not cut: F("a = b") = 3 becomes F("a = b").
    return str.substr(0, str.rfind(" = "));
}

static std::string LineText(const ExpectLine &line)
{
    return std::string(line.pchText, line.cchText);
}

static void Row(const char *szMark, const std::string &strWhere, const std::string &strExpected,
                const std::string &strGot)
{
    printf("%-2s %-14s %-50s | %s\n", szMark, strWhere.c_str(), strExpected.c_str(), strGot.c_str());
}

static std::string Where(const char *szExpect, const ExpectFile *pFile, int iLine)
{
    // Both -1 (nothing pending) and an index past the last line give an empty place, which lets
    // the report ask for rows that have no expected line.
    if (iLine < 0 || iLine >= pFile->cLines)
        return "";
    return std::string(szExpect) + ":" + std::to_string(pFile->aLine[iLine].nLine);
}

int CheckReport(const char *szExpect, const ExpectFile *pFile, const char *szJournal, const CheckJournal *pJournal)
{
    const std::vector<CheckCall> &calls = pJournal->calls;
    std::vector<int> met;       /* per call as expected, the line it met */
    ExpectFollowStart(pFile);
    int iPending = -1;
    size_t k = 0;
    // On leaving the loop k is both the number of calls met and the index of the first that was
    // not, so met[i] belongs to calls[i] for every i below k.
    for (; k < calls.size(); k++) {
        int iLine;
        if (!ExpectFollow(calls[k].fn, calls[k].aArg, &iLine)) {
            iPending = iLine;
            break;
        }
        met.push_back(iLine);
    }
    // Calls that all matched can still fall short, when the file requires more of them; the
    // pending line is then the one reported, against "no more calls".
    bool bMissing = k == calls.size() && !ExpectFollowMayEnd();
    if (bMissing)
        iPending = ExpectFollowPending();
    if (k == calls.size() && !bMissing) {
        printf("tolvane-check: %u of %u calls as expected (%s)\n", (unsigned)k, (unsigned)calls.size(), szExpect);
        return 1;
    }

    std::string strExpected = iPending >= 0 ? LineText(pFile->aLine[iPending]) : "no more calls";
    std::string strGot = k < calls.size() ? CallName(calls[k]) + " (" + szJournal + ":" +
                                            std::to_string(calls[k].nLine) + ")" : "no more calls";
    printf("tolvane-check: failed: %u of %u calls as expected; %s%sexpected %s, got %s\n", (unsigned)k,
           (unsigned)calls.size(), Where(szExpect, pFile, iPending).c_str(), iPending >= 0 ? ": " : "",
           strExpected.c_str(), strGot.c_str());
    // Arguments are compared by position, which only means something when both sides name the same
    // function.
    if (iPending >= 0 && k < calls.size() && pFile->aLine[iPending].fn == calls[k].fn) {
        const ExpectLine &line = pFile->aLine[iPending];
        const CheckCall &call = calls[k];
        const char *szKinds = StandinFunctionTable[call.fn].szKinds;
        // Each argument is tested alone, in a line whose other arguments are '_', so
        // ExpectLineMatches applies its own matching rules and only the arguments that fail by
        // themselves are printed.
        for (int i = 0; szKinds[i] != '\0'; i++) {
            const ExpectArg &arg = line.aArg[i];
            ExpectLine one = {};
            one.fn = call.fn;
            for (int j = 0; szKinds[j] != '\0'; j++)
                one.aArg[j].cKind = '_';
            one.aArg[i] = arg;
            if (ExpectLineMatches(&one, call.fn, call.aArg))
                continue;
            std::string strWord = szKinds[i] == 'N' ? std::to_string(call.aArg[i].n) : QuoteText(call.aArg[i].sz);
            printf("  %s %s: %s -> %s\n", StandinFunctionTable[call.fn].szName, StandinParameterNames[call.fn][i],
                   ExpectedWord(&arg).c_str(), strWord.c_str());
        }
    }
    printf("\n");
    Row("", "", "expected", std::string("got (") + szJournal + ")");
    for (size_t i = 0; i < met.size(); i++)
        Row("", Where(szExpect, pFile, met[i]), LineText(pFile->aLine[met[i]]), CallText(calls[i]));
    /* After the first miss the two sides are listed as they stand, row by row. */
    size_t iExpected = iPending >= 0 ? (size_t)iPending : (size_t)pFile->cLines;
    size_t iGot = k;
    for (int nRow = 0; iExpected < (size_t)pFile->cLines || iGot < calls.size(); nRow++) {
        if (nRow == 12) {
            printf("   ... %u more expected, %u more got\n", (unsigned)(pFile->cLines - iExpected),
                   (unsigned)(calls.size() - iGot));
            break;
        }
        std::string strLeft = iExpected < (size_t)pFile->cLines ? LineText(pFile->aLine[iExpected]) : "";
        std::string strRight = iGot < calls.size() ? CallText(calls[iGot]) : "";
        if (nRow == 0) {
            if (strLeft.empty())
                strLeft = "(no more calls)";
            if (strRight.empty())
                strRight = "(no more calls)";
        }
        // Row 0 is where the following stopped, so it alone carries the mark; the rows after it
        // are paired by position, without matching.
        Row(nRow == 0 ? ">>" : "", Where(szExpect, pFile, (int)iExpected), strLeft, strRight);
        iExpected++;
        iGot++;
    }
    return 0;
}
