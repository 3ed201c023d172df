/*
 * forward_bench.cpp - what forwarding (TOLVANE_FORWARD) adds to a call: the
 * tests' own library (forward_target.dll) called directly, and through two
 * copies of the stand-in that forward to it, one journaling to a file and
 * one to NUL.  Beside each, the platform's own cost of appending the
 * journal's line there bare, as journal.cpp appends it (under Wine each
 * system call is a trip to the server, tens of times the call itself):
 * what forwarding adds beyond that is its own.  All are timed in turn,
 * round after round in one run, so that the machine's drift moves them
 * alike; each figure is the median of the rounds.
 *
 *   forward_bench TARGET_DLL STANDIN_DLL FOLDER    (FOLDER gets the copies and the journal)
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bench_clock.h"

typedef int(__cdecl *TextFunction)(const char *);

static const int cRounds = 9, cCallsPerRound = 20000;

/* A copy of the stand-in, loaded forwarding to szTarget and journaling to
   szJournal: its WTEXT_WriteText. */
static TextFunction LoadForwarding(const char *szStandin, const std::string &strCopy, const char *szTarget,
                                   const char *szJournal)
{
    if (!CopyFileA(szStandin, strCopy.c_str(), FALSE))
        return NULL;
    SetEnvironmentVariableA("TOLVANE_FORWARD", szTarget);
    SetEnvironmentVariableA("TOLVANE_JOURNAL", szJournal);
    HMODULE h = LoadLibraryA(strCopy.c_str());
    SetEnvironmentVariableA("TOLVANE_FORWARD", NULL);
    SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
    return h != NULL ? (TextFunction)(void *)GetProcAddress(h, "WTEXT_WriteText") : NULL;
}

/* Seconds per call over one round; 0 when a call was not answered by the
   target (the stand-in answering alone would be timed instead). */
static double Round(TextFunction pfn, int nWanted)
{
    double t = Now();
    int bAll = 1;
    for (int i = 0; i < cCallsPerRound; i++)
        bAll &= pfn("a short text ") == nWanted;
    t = Now() - t;
    return bAll ? t / cCallsPerRound : 0;
}

/* Seconds per append of a journal line to h, bare: locked, written,
   unlocked, as journal.cpp appends each. */
static double BareAppendRound(HANDLE h)
{
    static const char szLine[] = "WTEXT_WriteText(\"a short text \") = 707093672\n";
    double t = Now();
    for (int i = 0; i < cCallsPerRound; i++) {
        OVERLAPPED ov = {};
        ov.Offset = 0xffffffff;
        ov.OffsetHigh = 0x7fffffff;
        BOOL bLocked = LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov);
        DWORD cbWritten;
        WriteFile(h, szLine, sizeof szLine - 1, &cbWritten, NULL);
        if (bLocked)
            UnlockFileEx(h, 0, 1, 0, &ov);
    }
    return (Now() - t) / cCallsPerRound;
}

static HANDLE OpenToAppend(const std::string &strPath)
{
    return CreateFileA(strPath.c_str(), FILE_APPEND_DATA | FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
}

static double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char **argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: forward_bench TARGET_DLL STANDIN_DLL FOLDER\n");
        return 2;
    }
    const char *szTarget = argv[1], *szStandin = argv[2];
    std::string strFolder = argv[3];
    HMODULE hTarget = LoadLibraryA(szTarget);
    TextFunction pfnDirect = hTarget != NULL ? (TextFunction)(void *)GetProcAddress(hTarget, "WTEXT_WriteText") : NULL;
    TextFunction pfnFile = LoadForwarding(szStandin, strFolder + "\\tolvane-file.dll", szTarget,
                                          (strFolder + "\\forward.journal").c_str());
    TextFunction pfnNul = LoadForwarding(szStandin, strFolder + "\\tolvane-nul.dll", szTarget, "NUL");
    if (pfnDirect == NULL || pfnFile == NULL || pfnNul == NULL) {
        fprintf(stderr, "forward_bench: cannot load %s or %s\n", szTarget, szStandin);
        return 1;
    }
    HANDLE hBareFile = OpenToAppend(strFolder + "\\bare.journal"), hBareNul = OpenToAppend("NUL");
    if (hBareFile == INVALID_HANDLE_VALUE || hBareNul == INVALID_HANDLE_VALUE) {
        fprintf(stderr, "forward_bench: cannot open %s\\bare.journal or NUL\n", strFolder.c_str());
        return 1;
    }
    int nWanted = pfnDirect("a short text ");

    std::vector<double> aDirect, aFile, aNul, aBareFile, aBareNul;
    for (int i = 0; i < cRounds; i++) {
        aDirect.push_back(Round(pfnDirect, nWanted));
        aFile.push_back(Round(pfnFile, nWanted));
        aBareFile.push_back(BareAppendRound(hBareFile));
        aNul.push_back(Round(pfnNul, nWanted));
        aBareNul.push_back(BareAppendRound(hBareNul));
    }
    if (std::count(aFile.begin(), aFile.end(), 0.0) + std::count(aNul.begin(), aNul.end(), 0.0) > 0) {
        fprintf(stderr, "forward_bench: a call through the stand-in was not the target's answer\n");
        return 1;
    }
    double tDirect = Median(aDirect);
    /* "A few microseconds": forwarding's own cost at most 5 more than the
       direct call, beyond the line's append, which is the platform's. */
    const double dMaxUs = 5;
    printf("%-44s %10s %10s %s %7s  %s\n", "measurement", "direct", "forwarded", "unit", "ratio", "added");
    const struct { const char *szWhat; double t, tBare; } aLine[] = {
        { "forward: per call, journal to a file", Median(aFile), Median(aBareFile) },
        { "forward: per call, journal to NUL", Median(aNul), Median(aBareNul) },
    };
    for (const auto &line : aLine) {
        double dAddedUs = (line.t - tDirect) * 1e6, dBareUs = line.tBare * 1e6;
        printf("%-44s %10.3f %10.3f us %7.1f  %.2f us\n", line.szWhat, tDirect * 1e6, line.t * 1e6, line.t / tDirect,
               dAddedUs);
        printf("  %-42s %10s %10.3f us %7s  %.2f us, <= %.0f us %s\n", "less a bare append of its line there", "",
               dBareUs, "", dAddedUs - dBareUs, dMaxUs, dAddedUs - dBareUs <= dMaxUs ? "met" : "missed");
    }
    return 0;
}
