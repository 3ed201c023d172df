/*
 * journal_source.cpp - a journal file's calls.  Each format is a row of
 * the table below: whether a file is in it, and how one of its lines reads;
 * the text journal reads with the tests' own journal line reader, so the
 * checker takes the journal as every test does.
 */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "journal.h"

/* 1 a call, 0 a line that holds none (a note, a blank), -1 unreadable. */
typedef int (*ReadLineFn)(const std::string &strLine, CheckCall *pCall, char *szWhy, size_t cchWhy);

static int ReadTextLine(const std::string &strLine, CheckCall *pCall, char *szWhy, size_t cchWhy)
{
    if (strLine.empty())
        return 0;
    JournalEntry entry = ParseJournalLine(strLine);
    if (entry.bNote)
        return 0;
    if (!entry.bReadable) {
        snprintf(szWhy, cchWhy, "not a call as the journal writes one: NAME(ARGUMENTS) = RESULT");
        return -1;
    }
    int fn = StandinFindFunction(entry.strFunction.data(), entry.strFunction.size());
    if (fn < 0) {
        snprintf(szWhy, cchWhy, "no function \"%.60s\"", entry.strFunction.c_str());
        return -1;
    }
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    if (entry.kinds.size() != strlen(szKinds)) {
        snprintf(szWhy, cchWhy, "%s takes %u arguments, not %u", StandinFunctionTable[fn].szName,
                 (unsigned)strlen(szKinds), (unsigned)entry.kinds.size());
        return -1;
    }
    pCall->fn = (enum StandinFunction)fn;
    pCall->nResult = entry.nResult;
    for (size_t i = 0; i < entry.kinds.size(); i++) {
        char cWant = szKinds[i] == 'T' ? 'T' : 'N';
        char cGot = entry.kinds[i] == 'Z' ? 'T' : entry.kinds[i];
        if (cGot != cWant) {
            snprintf(szWhy, cchWhy, "%s: argument %u, %s, is %s", StandinFunctionTable[fn].szName, (unsigned)i + 1,
                     StandinParameterNames[fn][i], cWant == 'T' ? "a number, not a text" : "a text, not a number");
            return -1;
        }
        pCall->aArg[i].n = entry.numbers[i];
        pCall->texts[i] = entry.texts[i];
        pCall->abNull[i] = entry.kinds[i] == 'Z';
    }
    return 1;
}

static int IsTextJournal(const std::string &)
{
    return 1;   /* the one every other format is told apart from */
}

struct JournalFormat {
    const char *szName;
    int (*pfnIs)(const std::string &strBytes);
    ReadLineFn pfnReadLine;
};

/* The first format a file is in is the one it is read as. */
static const JournalFormat aFormats[] = {
    { "text", IsTextJournal, ReadTextLine },
};

void PointAtTexts(CheckCall *pCall)
{
    const char *szKinds = StandinFunctionTable[pCall->fn].szKinds;
    for (int i = 0; szKinds[i] != '\0'; i++)
        if (szKinds[i] == 'T')
            pCall->aArg[i].sz = pCall->abNull[i] ? NULL : pCall->texts[i].c_str();
}

int ReadJournal(const std::string &strBytes, CheckJournal *pJournal, int *pnBadLine, char *szWhy, size_t cchWhy)
{
    const JournalFormat *pFormat = &aFormats[0];
    for (const JournalFormat &format : aFormats)
        if (format.pfnIs(strBytes)) {
            pFormat = &format;
            break;
        }
    pJournal->calls.clear();
    size_t i = 0;
    for (int nLine = 1; i < strBytes.size(); nLine++) {
        size_t iEnd = strBytes.find('\n', i);
        if (iEnd == std::string::npos)
            iEnd = strBytes.size();
        std::string strLine = strBytes.substr(i, iEnd - i);
        if (!strLine.empty() && strLine.back() == '\r')
            strLine.pop_back();
        i = iEnd + 1;
        CheckCall call = {};
        int nRead = pFormat->pfnReadLine(strLine, &call, szWhy, cchWhy);
        if (nRead < 0) {
            *pnBadLine = nLine;
            return 0;
        }
        if (nRead == 0)
            continue;
        call.nLine = nLine;
        call.strLine = strLine;
        pJournal->calls.push_back(call);
    }
    /* The texts have their places now that the list has stopped growing. */
    for (CheckCall &call : pJournal->calls)
        PointAtTexts(&call);
    return 1;
}
