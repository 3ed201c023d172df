/*
 * journal.cpp - one line per call, written straight to the file (or to
 * standard error) before the call returns, so a killed process loses nothing.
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

void JournalOpen(const char *szPath)
{
    if (bJournalIsFile)
        CloseHandle(hJournal);
    bJournalIsFile = FALSE;
    hJournal = GetStdHandle(STD_ERROR_HANDLE);
    if (szPath == NULL || szPath[0] == '\0')
        return;

    HANDLE hFile = CreateFileA(szPath, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               NULL, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        JournalNote("TOLVANE_JOURNAL: cannot open \"%s\" (error %lu); journal goes to standard error",
                    szPath, GetLastError());
        return;
    }
    hJournal = hFile;
    bJournalIsFile = TRUE;
}

void JournalWrite(const char *szLine)
{
    WriteAll(hJournal, szLine, strlen(szLine));
}

void JournalNote(const char *szFormat, ...)
{
    char szLine[1024];
    va_list args;
    int cch;

    szLine[0] = '#';
    szLine[1] = ' ';
    va_start(args, szFormat);
    cch = _vsnprintf(szLine + 2, sizeof szLine - 3, szFormat, args);
    va_end(args);
    if (cch < 0 || cch > (int)sizeof szLine - 4)
        cch = (int)sizeof szLine - 4;
    szLine[2 + cch] = '\n';
    szLine[3 + cch] = '\0';

    JournalWrite(szLine);
    if (bJournalIsFile)
        WriteAll(GetStdHandle(STD_ERROR_HANDLE), szLine, strlen(szLine));
}

size_t StandinEscapeText(char *szOut, const char *sz)
{
    static const char szHex[] = "0123456789abcdef";
    char *pch = szOut;

    for (; *sz != '\0'; sz++) {
        unsigned char c = (unsigned char)*sz;
        if (c == '\\' || c == '"') {
            *pch++ = '\\';
            *pch++ = (char)c;
        } else if (c == '\n') {
            *pch++ = '\\';
            *pch++ = 'n';
        } else if (c == '\r') {
            *pch++ = '\\';
            *pch++ = 'r';
        } else if (c == '\t') {
            *pch++ = '\\';
            *pch++ = 't';
        } else if (c < 0x20 || c > 0x7e) {
            *pch++ = '\\';
            *pch++ = 'x';
            *pch++ = szHex[c >> 4];
            *pch++ = szHex[c & 15];
        } else {
            *pch++ = (char)c;
        }
    }
    *pch = '\0';
    return (size_t)(pch - szOut);
}

/* Room for the line of one call: name, every argument at its longest, result. */
static size_t LineSize(const char *szName, const char *szKinds, const union StandinWord *aArg)
{
    size_t cb = strlen(szName) + 32;

    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (szKinds[i] == 'T')
            cb += 4 + (aArg[i].sz != NULL ? 4 * strlen(aArg[i].sz) : 4);
        else
            cb += 14;
    }
    return cb;
}

void JournalCall(enum StandinFunction fn, const union StandinWord *aArg, int nResult)
{
    const char *szName = StandinFunctionTable[fn].szName;
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    char *szLine = (char *)malloc(LineSize(szName, szKinds, aArg));
    if (szLine == NULL) {
        JournalNote("out of memory journaling %s", szName);
        return;
    }

    char *pch = szLine + sprintf(szLine, "%s(", szName);
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (i > 0) {
            *pch++ = ',';
            *pch++ = ' ';
        }
        if (szKinds[i] == 'N') {
            pch += sprintf(pch, "%d", aArg[i].n);
        } else if (aArg[i].sz == NULL) {
            pch += sprintf(pch, "NULL");
        } else {
            *pch++ = '"';
            pch += StandinEscapeText(pch, aArg[i].sz);
            *pch++ = '"';
        }
    }
    sprintf(pch, ") = %d\n", nResult);

    JournalWrite(szLine);
    free(szLine);
}
