/*
 * journal.cpp - one line per call, written straight to the file (or to
 * standard error) before the call returns, so a killed process loses nothing.
 * Each line is appended whole, however many processes share the file.
 */
#include <windows.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin.h"
#include "standin_internal.h"

static HANDLE hJournal = INVALID_HANDLE_VALUE;  /* where the lines go */
static BOOL bJournalIsFile;                     /* notes go to standard error too */

static void WriteAll(HANDLE h, const char *pch, size_t cb)
{
    DWORD cbWritten;

    if (h == NULL || h == INVALID_HANDLE_VALUE)
        return;
    while (cb > 0 && WriteFile(h, pch, (DWORD)cb, &cbWritten, NULL) && cbWritten > 0) {
        pch += cbWritten;
        cb -= cbWritten;
    }
}

/* Under a lock that every writer of the file takes, each line is one
   append: the platform appends at the end it found, which two processes
   find alike (under Wine they write over each other's lines).  The lock
   lies far beyond any line, so readers of the file never meet it. */
static void AppendLine(const char *pch, size_t cb)
{
    OVERLAPPED ov;
    memset(&ov, 0, sizeof ov);
    ov.Offset = 0xffffffff;
    ov.OffsetHigh = 0x7fffffff;
    BOOL bLocked = LockFileEx(hJournal, LOCKFILE_EXCLUSIVE_LOCK, 0, 1, 0, &ov);
    WriteAll(hJournal, pch, cb);
    if (bLocked)
        UnlockFileEx(hJournal, 0, 1, 0, &ov);
}

void JournalOpen(const char *szPath)
{
    if (bJournalIsFile)
        CloseHandle(hJournal);
    bJournalIsFile = FALSE;
    hJournal = GetStdHandle(STD_ERROR_HANDLE);
    if (szPath == NULL || szPath[0] == '\0')
        return;

    /* A lock needs the right to read or write, beyond appending; a file
       that may only be appended to is appended to unlocked. */
    HANDLE hFile = CreateFileA(szPath, FILE_APPEND_DATA | FILE_READ_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED)
        hFile = CreateFileA(szPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        char szError[300];
        JournalNote("TOLVANE_JOURNAL: cannot open \"%s\": %s; journal goes to standard error",
                    szPath, SystemMessage(GetLastError(), szError, sizeof szError));
        return;
    }
    hJournal = hFile;
    bJournalIsFile = TRUE;
}

void JournalWrite(const char *szLine)
{
    if (bJournalIsFile)
        AppendLine(szLine, strlen(szLine));
    else
        WriteAll(hJournal, szLine, strlen(szLine));
}

/* One line, whatever the texts it names hold: their control characters
   (a line feed in a file name, say) and bytes outside printable ASCII are
   written as the journal quotes them; backslashes and quotes stay as they
   are, so paths read as people type them. */
void JournalNote(const char *szFormat, ...)
{
    char szNote[JOURNAL_NOTE_MAX];
    char szLine[JOURNAL_NOTE_LINE_MAX];
    va_list args;

    va_start(args, szFormat);
    int cch = _vsnprintf(szNote, sizeof szNote, szFormat, args);
    va_end(args);
    if (cch < 0 || cch >= (int)sizeof szNote)
        cch = (int)sizeof szNote - 1;
    szNote[cch] = '\0';
    JournalNoteLine(szLine, szNote);

    JournalWrite(szLine);
    if (bJournalIsFile)
        WriteAll(GetStdHandle(STD_ERROR_HANDLE), szLine, strlen(szLine));
}

void JournalCall(enum StandinFunction fn, const union StandinWord *aArg, int nResult, int bScripted)
{
    char *szLine = JournalCallLine(fn, aArg, nResult, bScripted);
    if (szLine == NULL) {
        JournalNote("out of memory journaling %s", StandinFunctionTable[fn].szName);
        return;
    }
    JournalWrite(szLine);
    free(szLine);
}
