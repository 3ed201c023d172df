/*
 * check.h - tolvane-check: a journal checked against an expectation file
 * after the run, with the stand-in's own reader and follower of the file
 * (standin/expect.h), so that its verdict is the one TOLVANE_EXPECT gives.
 */
#ifndef CHECK_H
#define CHECK_H

#include <stddef.h>
#include <string>
#include <vector>

#include "expect.h"

/* One call of the journal, in the stand-in's own words. */
struct CheckCall {
    enum StandinFunction fn;
    union StandinWord aArg[STANDIN_MAX_ARGS];  /* texts point into texts below */
    int nResult;
    int nLine;                  /* in the journal, from 1 */
    std::string strLine;        /* as written */
    std::string texts[STANDIN_MAX_ARGS];
    bool abNull[STANDIN_MAX_ARGS];  /* a NULL text */
};

struct CheckJournal {
    std::vector<CheckCall> calls;
};

/* journal_source.cpp: a journal file's calls, in whichever format it is;
   0 with the line that does not read and why. */
int ReadJournal(const std::string &strBytes, CheckJournal *pJournal, int *pnBadLine, char *szWhy, size_t cchWhy);
/* Points each call's text words at its texts (after they are changed). */
void PointAtTexts(CheckCall *pCall);

/* mask_paths.cpp: each Windows or Linux path in cb bytes at pch with its
   folders replaced by "<dir>/", its file name kept.  A 0 byte (a "*" of a
   pattern) ends a path. */
std::string MaskPaths(const char *pch, size_t cb);
void MaskJournalPaths(CheckJournal *pJournal);
/* The file's texts masked; the masked bytes are kept in *pStore. */
void MaskExpectPaths(ExpectFile *pFile, std::vector<std::string> *pStore);

/* check_report.cpp: the journal followed through the file; 1 when it meets
   it, with a line saying so, else 0 with the report; on standard output. */
int CheckReport(const char *szExpect, const ExpectFile *pFile, const char *szJournal, const CheckJournal *pJournal);

/* A call as the text journal writes it, and as the stand-in's notes name
   it: without its result. */
std::string CallText(const CheckCall &call);
std::string CallName(const CheckCall &call);

/* check_compare.cpp: a recording against its replay, call by call; 1 when
   every call is answered alike, with a line saying so, else 0 with the
   report; on standard output. */
int CompareJournals(const char *szRecorded, const CheckJournal *pRecorded, const char *szReplayed,
                    const CheckJournal *pReplayed);

/* Texts as written in files: a journal's word, and an expectation's pattern
   (each 0 byte a "*", a "*" escaped). */
std::string QuoteText(const char *sz);
std::string QuotePattern(const ExpectArg *pArg);

/* check_accept.cpp: the journal as the new expectation file's text, the
   old file's lines kept where they still meet the calls; 0 with why when
   the two are too large to align. */
int AcceptJournal(const ExpectFile *pFile, const CheckJournal *pJournal, std::string *pstrOut, char *szWhy,
                  size_t cchWhy);

#endif
