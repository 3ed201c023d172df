/*
 * journal_source.cpp - a journal file's calls.  Each format is a row of
 * the table below: whether a file is in it, and how one of its lines reads;
 * each format reads with the tests' own reader of its lines, so the checker
 * takes the journal as every test does.
 */
#include <stdio.h>
#include <string.h>

#include "check.h"
#include "journal.h"
#include "json_reader.h"
#include "standin_internal.h"

/* 1 a call, 0 a line that holds none (a note, a blank), -1 unreadable. */
typedef int (*ReadLineFn)(const std::string &strLine, CheckCall *pCall, char *szWhy, size_t cchWhy);

/* A line read by either format's reader as a call of the table, its
   arguments of the kinds the function takes. */
static int EntryToCall(const JournalEntry &entry, CheckCall *pCall, char *szWhy, size_t cchWhy)
{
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
    pCall->strLine = strLine;
    return EntryToCall(entry, pCall, szWhy, cchWhy);
}

static int ReadJsonLine(const std::string &strLine, CheckCall *pCall, char *szWhy, size_t cchWhy)
{
    if (strLine.empty())
        return 0;
    JsonJournalEntry json = ParseJsonJournalLine(strLine);
    if (!json.bReadable) {
        snprintf(szWhy, cchWhy, "not a call or a note as the JSON journal writes one: %.120s", json.strWhy.c_str());
        return -1;
    }
    if (json.entry.bNote)
        return 0;
    if (EntryToCall(json.entry, pCall, szWhy, cchWhy) < 0)
        return -1;
    /* The arguments are named, so a name out of place is a journal of
       another table, whose values would be compared with the wrong ones. */
    for (size_t i = 0; i < json.names.size(); i++)
        if (json.names[i] != StandinParameterNames[pCall->fn][i]) {
            snprintf(szWhy, cchWhy, "%s: argument %u is %s, not \"%.60s\"", StandinFunctionTable[pCall->fn].szName,
                     (unsigned)i + 1, StandinParameterNames[pCall->fn][i], json.names[i].c_str());
            return -1;
        }
    /* --accept writes a call's line into an expectation file, which holds
       calls as the text journal writes them. */
    PointAtTexts(pCall);
    pCall->strLine.assign(JournalLineSize(pCall->fn, pCall->aArg), '\0');
    pCall->strLine.resize(JournalFormatLine(&pCall->strLine[0], pCall->fn, pCall->aArg, pCall->nResult));
    if (!pCall->strLine.empty() && pCall->strLine.back() == '\n')
        pCall->strLine.pop_back();
    return 1;
}

static int IsTextJournal(const std::string &)
{
    return 1;   /* the one every other format is told apart from */
}

/* A text journal's line is a call or a "# " note, never a JSON object. */
static int IsJsonJournal(const std::string &strBytes)
{
    std::string strFirst = strBytes.substr(0, strBytes.find('\n'));
    if (!strFirst.empty() && strFirst.back() == '\r')
        strFirst.pop_back();
    JsonValue value;
    std::string strWhy;
    return ParseJson(strFirst, &value, &strWhy) && value.cKind == 'o';
}

struct JournalKind {
    const char *szName;
    int (*pfnIs)(const std::string &strBytes);
    ReadLineFn pfnReadLine;
};

/* The first format a file is in is the one it is read as. */
static const JournalKind aFormats[] = {
    { "jsonl", IsJsonJournal, ReadJsonLine },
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
    const JournalKind *pFormat = &aFormats[0];
    for (const JournalKind &format : aFormats)
        if (format.pfnIs(strBytes)) {
            pFormat = &format;
            break;
        }
    pJournal->calls.clear();
    std::vector<std::string> lines = TextLines(strBytes);
    for (int nLine = 1; nLine <= (int)lines.size(); nLine++) {
        const std::string &strLine = lines[nLine - 1];
        CheckCall call = {};
        int nRead = pFormat->pfnReadLine(strLine, &call, szWhy, cchWhy);
        if (nRead < 0) {
            *pnBadLine = nLine;
            return 0;
        }
        if (nRead == 0)
            continue;
        call.nLine = nLine;
        pJournal->calls.push_back(call);
    }
    /* The texts have their places now that the list has stopped growing. */
    for (CheckCall &call : pJournal->calls)
        PointAtTexts(&call);
    return 1;
}
