/*
 * agent_helpers.h - the small sums and text tests the live agent's files
 * share, each written once.  Plain C: the parsers use it too.
 */
#ifndef AGENT_HELPERS_H
#define AGENT_HELPERS_H

#include <string.h>

#define AGENT_PI 3.14159265358979

static inline int Smaller(int n1, int n2) { return n1 < n2 ? n1 : n2; }
static inline int Larger(int n1, int n2) { return n1 > n2 ? n1 : n2; }
/* n kept between nLow and nHigh; nLow wins if they cross. */
static inline int Within(int n, int nLow, int nHigh) { return Larger(Smaller(n, nHigh), nLow); }
/* A time in milliseconds, summed from the caller's numbers, kept in an int. */
static inline int CapMilliseconds(long long ms) { return ms > 0x3fffffff ? 0x3fffffff : (int)ms; }

static inline double Radians(double dDegrees) { return dDegrees * AGENT_PI / 180.0; }
/* Any angle in degrees as 0 to 359. */
static inline int WrapDegrees(int nDegrees) { return (nDegrees % 360 + 360) % 360; }
/* The short way round from one angle to another: -180 to 179 degrees. */
static inline int TurnDegrees(int nFrom, int nTo) { return WrapDegrees(nTo - nFrom + 180) - 180; }

/* The blanks that part words. */
static inline int IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
/* pch..+cch is szWord, in any case. */
static inline int SameWord(const char *pch, int cch, const char *szWord)
{
    return (int)strlen(szWord) == cch && _strnicmp(pch, szWord, (size_t)cch) == 0;
}

#endif
