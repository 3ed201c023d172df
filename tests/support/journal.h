/*
 * journal.h - expected call sequences as data, and the check that walks one
 * against what the stand-in journaled.
 *
 * A sequence is a static const array of ExpectedCall ending in END_OF_CALLS,
 * one per action, named for the action; an array holding only END_OF_CALLS
 * says that the action calls nothing.
 */
#ifndef TEST_JOURNAL_H
#define TEST_JOURNAL_H

#include <stddef.h>
#include <string>
#include <vector>

struct ExpectedArg {
    char cKind;         /* 'N' an int, 'T' a text, 0 past the last argument */
    int n;
    const char *sz;
};

struct ExpectedCall {
    const char *szFunction;     /* NULL ends a sequence */
    ExpectedArg aArg[10];
};

#define NUM(v) { 'N', (v), NULL }
#define TXT(s) { 'T', 0, (s) }
#define END_OF_CALLS { NULL, {} }

/* One journal line, read back independently of the code that wrote it. */
struct JournalEntry {
    std::string strLine;        /* as written, without the line feed */
    bool bNote;                 /* a "# ..." line: a setting's complaint */
    bool bReadable;             /* the line parsed as a call */
    std::string strFunction;
    std::vector<char> kinds;    /* 'N', 'T' or 'Z' (a null text), per argument */
    std::vector<int> numbers;   /* per argument; 0 for texts */
    std::vector<std::string> texts; /* per argument, unescaped; empty for numbers */
    int nResult;
};

JournalEntry ParseJournalLine(const std::string &strLine);

/* A text's lines, each without its line feed and a carriage return before it. */
std::vector<std::string> TextLines(const std::string &strText);

/* Reads a journal file as it grows: each Take returns the lines written since
   the last one. */
struct JournalReader {
    std::string strPath;
    size_t cTaken;
};
void JournalReaderStart(JournalReader *pReader, const std::string &strPath);
std::vector<JournalEntry> JournalTake(JournalReader *pReader);
/* The same lines as written, notes and calls. */
std::vector<std::string> JournalTakeLines(JournalReader *pReader);

/* A path in the temporary folder that names nothing yet; the second one is
   for a journal. */
std::string NewTempPath(const char *szTag, const char *szSuffix);
std::string NewJournalPath(const char *szTag);

/* Fails the running test, naming szContext, unless the calls among the
   entries are exactly the expected ones (notes are the stand-in's own and
   are passed over); on a difference both sequences are listed side by side
   from the first differing call. */
void ExpectCalls(const char *szContext, const ExpectedCall *pExpected,
                 const std::vector<JournalEntry> &actual);

/* How many calls a sequence holds. */
size_t CountCalls(const ExpectedCall *pCalls);

#endif
