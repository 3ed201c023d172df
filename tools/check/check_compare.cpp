/*
 * check_compare.cpp - --compare RECORDED REPLAYED: the journal of a run
 * forwarded to the real library (TOLVANE_FORWARD) against that of a run
 * that replayed it, the calls paired in order: each pair whose answers
 * differ, each pair that is not the same call, and the calls that only one
 * of the two has, each with its lines in both files.
 */
#include <stdio.h>

#include "check.h"

int CompareJournals(const char *szRecorded, const CheckJournal *pRecorded, const char *szReplayed,
                    const CheckJournal *pReplayed)
{
    const std::vector<CheckCall> &recorded = pRecorded->calls, &replayed = pReplayed->calls;
    size_t cBoth = recorded.size() < replayed.size() ? recorded.size() : replayed.size();
    std::string strReport;
    unsigned cAnswers = 0, cCalls = 0;
    char sz[160];
    for (size_t k = 0; k < cBoth; k++) {
        const CheckCall &a = recorded[k], &b = replayed[k];
        std::string strA = CallName(a), strB = CallName(b);
        snprintf(sz, sizeof sz, "%s:%d %s:%d: ", szRecorded, a.nLine, szReplayed, b.nLine);
        if (strA != strB) {
            cCalls++;
            strReport += sz + strA + " recorded, " + strB + " replayed: not the same call\n";
        } else if (a.nResult != b.nResult) {
            cAnswers++;
            strReport += sz + strA + " answered " + std::to_string(a.nResult) + " recorded, " +
                         std::to_string(b.nResult) + " replayed\n";
        }
    }
    for (size_t k = cBoth; k < recorded.size(); k++)
        strReport += std::string(szRecorded) + ":" + std::to_string(recorded[k].nLine) + ": " +
                     CallText(recorded[k]) + ": only in the recording\n";
    for (size_t k = cBoth; k < replayed.size(); k++)
        strReport += std::string(szReplayed) + ":" + std::to_string(replayed[k].nLine) + ": " +
                     CallText(replayed[k]) + ": only in the replay\n";
    if (strReport.empty()) {
        printf("tolvane-check: the %u calls answered alike (%s, %s)\n", (unsigned)cBoth, szRecorded, szReplayed);
        return 1;
    }
    printf("tolvane-check: the answers differ: of %u calls paired, %u answered otherwise and %u not the same "
           "call; %u only in the recording, %u only in the replay\n", (unsigned)cBoth, cAnswers, cCalls,
           (unsigned)(recorded.size() - cBoth), (unsigned)(replayed.size() - cBoth));
    fputs(strReport.c_str(), stdout);
    return 0;
}
