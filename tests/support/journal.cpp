/*
 * Turns a journal file into entries and holds them against a list of expected calls.
 * JournalReaderStart must run first: it sets the count of lines already taken, which the two Take
 * functions share and move on. A Take rereads the file from its start, passes over the lines
 * counted before and has ParseJournalLine split the rest. ExpectCalls then drops the notes, finds
 * the first call that differs and builds its report from both sequences. The path helpers stand
 * apart and only make up names for files to be written.
 */
#include "journal.h"

#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "standin.h"

void JournalReaderStart(JournalReader *pReader, const std::string &strPath)
{
    pReader->strPath = strPath;
    pReader->cTaken = 0;
}

// A file that can't be opened gives no lines, so a reader may be started before the journal
// exists. Binary mode leaves a carriage return in the line as it was written.
static std::vector<std::string> ReadLines(const std::string &strPath)
{
    std::vector<std::string> lines;
    FILE *pf = fopen(strPath.c_str(), "rb");
    if (pf == NULL)
        return lines;
    std::string strLine;
    int c;
    while ((c = fgetc(pf)) != EOF) {
        if (c == '\n') {
            lines.push_back(strLine);
            strLine.clear();
        } else {
            strLine.push_back((char)c);
        }
    }
    if (!strLine.empty())
        lines.push_back(strLine);   /* an unfinished line still shows up in a failure */
    fclose(pf);
    return lines;
}

std::vector<JournalEntry> JournalTake(JournalReader *pReader)
{
    std::vector<std::string> lines = ReadLines(pReader->strPath);
    std::vector<JournalEntry> entries;
    for (size_t i = pReader->cTaken; i < lines.size(); i++)
        entries.push_back(ParseJournalLine(lines[i]));
    // The count only grows: if the file is missing or shorter this time, nothing is returned and
    // the place is kept.
    if (lines.size() > pReader->cTaken)
        pReader->cTaken = lines.size();
    return entries;
}

// It moves the same count as JournalTake, so lines fetched through one are not seen by the other.
std::vector<std::string> JournalTakeLines(JournalReader *pReader)
{
    std::vector<std::string> lines;
    for (const JournalEntry &entry : JournalTake(pReader))
        lines.push_back(entry.strLine);
    return lines;
}

std::string NewTempPath(const char *szTag, const char *szSuffix)
{
    static LONG nSerial;
    char szDir[MAX_PATH];
    char szPath[MAX_PATH];

    /* Wine hands out the same few process ids again and again, so an id
       alone does not keep this name clear of what an earlier test process
       left behind: skip every name already taken. */
    GetTempPathA(sizeof szDir, szDir);
    // The serial goes up on every try, so a taken name is followed by a new one: tag "box" in
    // process 40 tries tolvane-box-40-1, then tolvane-box-40-2. The interlocked step keeps two
    // threads from drawing the same number. The file is not created here.
    do
        snprintf(szPath, sizeof szPath, "%stolvane-%s-%lu-%ld%s", szDir, szTag,
                 GetCurrentProcessId(), InterlockedIncrement(&nSerial), szSuffix);
    while (GetFileAttributesA(szPath) != INVALID_FILE_ATTRIBUTES);
    return szPath;
}

std::string NewJournalPath(const char *szTag)
{
    return NewTempPath(szTag, ".journal");
}

// The array must end in END_OF_CALLS, as nothing else stops the walk.
size_t CountCalls(const ExpectedCall *pCalls)
{
    size_t c = 0;
    while (pCalls[c].szFunction != NULL)
        c++;
    return c;
}

static size_t CountArgs(const ExpectedCall &call)
{
    size_t c = 0;
    // The bound comes first because a call that uses all ten arguments has no zero kind after
    // them.
    while (c < sizeof call.aArg / sizeof call.aArg[0] && call.aArg[c].cKind != 0)
        c++;
    return c;
}

// The result is not compared. An unreadable line matches nothing, so it shows up as a difference
// rather than being passed over.
static bool Matches(const ExpectedCall &call, const JournalEntry &entry)
{
    if (!entry.bReadable || entry.strFunction != call.szFunction)
        return false;
    size_t cArgs = CountArgs(call);
    if (entry.kinds.size() != cArgs)
        return false;
    for (size_t i = 0; i < cArgs; i++) {
        const ExpectedArg &arg = call.aArg[i];
        if (entry.kinds[i] != arg.cKind)
            return false;
        if (arg.cKind == 'N' && entry.numbers[i] != arg.n)
            return false;
        if (arg.cKind == 'T' && entry.texts[i] != arg.sz)
            return false;
    }
    return true;
}

/* An expected call as the journal would show it, less the result. */
static std::string Describe(const ExpectedCall &call)
{
    std::string str = std::string(call.szFunction) + "(";
    for (size_t i = 0; i < CountArgs(call); i++) {
        const ExpectedArg &arg = call.aArg[i];
        char szNumber[16];
        if (i > 0)
            str += ", ";
        if (arg.cKind == 'N') {
            snprintf(szNumber, sizeof szNumber, "%d", arg.n);
            str += szNumber;
        } else {
            // Four characters per byte leave room for a text escaped throughout as \xHH, plus the
            // terminator.
            std::vector<char> escaped(4 * strlen(arg.sz) + 1);
            StandinEscapeText(&escaped[0], arg.sz);
            str += "\"" + std::string(&escaped[0]) + "\"";
        }
    }
    return str + ")";
}

static std::string Describe(const JournalEntry &entry)
{
    if (!entry.bReadable)
        return entry.strLine;
    // The search runs from the end because a text may hold " = " itself: f("a = b") = 3 becomes
    // f("a = b").
    size_t ich = entry.strLine.rfind(" = ");
    return entry.strLine.substr(0, ich);
}

void ExpectCalls(const char *szContext, const ExpectedCall *pExpected,
                 const std::vector<JournalEntry> &entries)
{
    std::vector<JournalEntry> actual;
    for (size_t i = 0; i < entries.size(); i++)
        if (!entries[i].bNote)
            actual.push_back(entries[i]);

    size_t cExpected = CountCalls(pExpected);
    size_t iFirst = 0;
    while (iFirst < cExpected && iFirst < actual.size() && Matches(pExpected[iFirst], actual[iFirst]))
        iFirst++;
    // Both lengths must be reached: with three calls expected and five made, three matches leave
    // iFirst at 3 and call 4 is reported against "(nothing)".
    if (iFirst == cExpected && iFirst == actual.size())
        return;

    const size_t cShown = 12;
    std::vector<std::string> left, right;
    // Starting from the heading's width keeps the paddings below, cchLeft - 8 among them, from
    // going under zero.
    size_t cchLeft = strlen("expected");
    for (size_t i = iFirst; i < iFirst + cShown && (i < cExpected || i < actual.size()); i++) {
        left.push_back(i < cExpected ? Describe(pExpected[i]) : std::string("(nothing)"));
        right.push_back(i < actual.size() ? Describe(actual[i]) : std::string("(nothing)"));
        if (left.back().size() > cchLeft)
            cchLeft = left.back().size();
    }

    char szLine[64];
    snprintf(szLine, sizeof szLine, "%u expected, %u made; first difference at call %u\n",
             (unsigned)cExpected, (unsigned)actual.size(), (unsigned)(iFirst + 1));
    std::string strReport = std::string(szContext) + ": " + szLine;
    strReport += "   #  " + std::string("expected") + std::string(cchLeft - 8, ' ') + " | made\n";
    for (size_t i = 0; i < left.size(); i++) {
        snprintf(szLine, sizeof szLine, "%4u%s ", (unsigned)(iFirst + i + 1),
                 left[i] == right[i] ? " " : "*");
        strReport += szLine + left[i] + std::string(cchLeft - left[i].size(), ' ') + " | " + right[i] + "\n";
    }
    ADD_FAILURE() << strReport;
}
