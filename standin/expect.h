/*
 * expect.h - expectation files: the calls a run should make, one a line,
 * written as the journal writes them, with wildcards.  The file's reader
 * (expect_file.cpp) and the follower of calls against it (expect_match.cpp)
 * make no system calls, so the checker on the host and the fuzzers use them
 * as the stand-in does; expect.cpp is the stand-in's side.
 */
#ifndef STANDIN_EXPECT_H
#define STANDIN_EXPECT_H

#include <stddef.h>

#include "function_table.h"

/* Larger files are refused whole rather than read in part. */
#define EXPECT_MAX_FILE (16u * 1024 * 1024)

enum ExpectLineKind {
    EXPECT_CALL,        /* NAME(ARGS) [= RESULT] */
    EXPECT_OPTIONAL,    /* ? NAME(ARGS) [= RESULT] */
    EXPECT_ANY_CALLS    /* ...: any number of calls, none included */
};

struct ExpectArg {
    char cKind;         /* '_' any value, 'N' a number, 'T' a text, 'Z' NULL */
    int n;
    const char *pch;    /* a text's bytes, each 0 byte a "*" (no text holds a 0 byte) */
    size_t cb;
};

struct ExpectLine {
    int nLine;                  /* in the file, from 1 */
    enum ExpectLineKind nKind;
    enum StandinFunction fn;
    struct ExpectArg aArg[STANDIN_MAX_ARGS];
    int bResult;                /* "= N" given: the result the call answers */
    int nResult;
    const char *pchText;        /* the line as written, for notes */
    size_t cchText;
};

struct ExpectFile {
    struct ExpectLine *aLine;   /* the calls and "...", comments and blank lines left out */
    int cLines;
    char *pbFile;               /* the file's bytes, which pchText points into */
    char *pbTexts;              /* the texts' bytes, unescaped */
};

/* Reads a whole file of cb bytes at pbFile (malloc'd; the ExpectFile owns it
   from now on, whatever the answer).  1 when every line reads; else 0, with
   the first line that does not and why, and nothing kept. */
int ExpectParse(char *pbFile, size_t cb, struct ExpectFile *pFile, int *pnBadLine, char *szWhy, size_t cchWhy);
void ExpectFree(struct ExpectFile *pFile);

/* One line alone, as ExpectParse reads it, its texts unescaped into pbTexts
   (room for cch bytes): 1 a call or "...", 0 a comment or blank, -1 a line
   that does not read (szWhy says why). */
int ExpectParseLine(const char *pch, size_t cch, char *pbTexts, struct ExpectLine *pLine, char *szWhy,
                    size_t cchWhy);

/* Whether a call is one the line describes, its result left aside. */
int ExpectLineMatches(const struct ExpectLine *pLine, enum StandinFunction fn, const union StandinWord *aArg);

/* ---- Following calls through a file, as they come (expect_match.cpp) ---- */

/* Starts at the file's first line; the file must outlive the following. */
void ExpectFollowStart(const struct ExpectFile *pFile);
/* The next call.  1: it is as expected, and *piLine is the line it met (an
   index into aLine: a call's line when one is met, else the "..." that took
   it).  0: it is not; *piLine is the first line still expected, or -1 when
   the file expects no more calls.  After a 0 the following stays where it
   was. */
int ExpectFollow(enum StandinFunction fn, const union StandinWord *aArg, int *piLine);
/* ExpectFollow in two steps: Try answers as it does but stays where it was;
   Take then moves on as the last Try's call would have (nothing after a
   failed Try).  A Try forgets the Try before it. */
int ExpectFollowTry(enum StandinFunction fn, const union StandinWord *aArg, int *piLine);
void ExpectFollowTake(void);
/* Whether the calls so far may be all the file expects. */
int ExpectFollowMayEnd(void);
/* Whether the file expects no more calls at all. */
int ExpectFollowMustEnd(void);
/* The first line still expected (an index into aLine): a call that must
   come, else one that may; -1 when none is. */
int ExpectFollowPending(void);

#endif
