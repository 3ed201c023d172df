/*
 * json_reader.h - a small, strict JSON reader of the tests' own, and a JSON
 * journal line read back with it into what the text journal's reader gives
 * (journal.h), independently of the code that wrote it.  Plain C++ with no
 * system calls, for the tests under Wine and the native fuzz target alike.
 */
#ifndef TEST_JSON_READER_H
#define TEST_JSON_READER_H

#include <stdint.h>
#include <string>
#include <utility>
#include <vector>

#include "journal.h"

struct JsonValue {
    char cKind;                 /* 'z' null, 'b' true or false, 'n' an integer, 's' a string, 'a', 'o' */
    bool b;
    long long n;                /* an integer from -2^63 to 2^63 - 1 */
    unsigned long long u;       /* an integer from 0 to 2^64 - 1 */
    bool bNegative;             /* which of the two it is */
    std::string str;            /* a string, as UTF-8 */
    std::vector<JsonValue> items;
    std::vector<std::pair<std::string, JsonValue>> members;    /* in the order written */
};

/* The whole text one JSON value (numbers: integers only, which is all the
   journal writes), strict UTF-8, no member named twice; false otherwise,
   with *pstrWhy saying where. */
bool ParseJson(const std::string &strText, JsonValue *pValue, std::string *pstrWhy);
/* An object's member, NULL when it has none. */
const JsonValue *JsonMember(const JsonValue &object, const char *szName);
/* A string of characters U+0000-U+00FF as the bytes of the same numbers;
   false when a character is beyond. */
bool JsonBytes(const std::string &strUtf8, std::string *pstrBytes);

/* One line of a JSON journal. */
struct JsonJournalEntry {
    bool bReadable;             /* it is a call or a note as the README describes */
    std::string strWhy;         /* when it is not */
    JournalEntry entry;         /* as the text journal's reader reads a line: bNote, strFunction, kinds, ... */
    std::string strNote;        /* a note's bytes */
    unsigned long long nSeq, nThread, cMicroseconds;
    int nDepth;
    bool bScripted;
    std::vector<std::string> names;     /* the arguments' names, in order */
    bool bCodePage;
    unsigned long long nCodePage;
    std::vector<std::pair<std::string, std::string>> readings;   /* "read": name (empty for a note's) and UTF-8 */
};
JsonJournalEntry ParseJsonJournalLine(const std::string &strLine);

#endif
