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

/* A note's text is escaped as a call line's texts are (but for backslashes
   and quotes, which its paths and names keep): a caller's text with a line
   break in it can never pass for a line of its own. */
void JournalNote(const char *szFormat, ...)
{
    char szText[1024], szLine[4 * sizeof szText + 4];
    va_list args;

    va_start(args, szFormat);
    int cch = _vsnprintf(szText, sizeof szText, szFormat, args);
    va_end(args);
    if (cch < 0 || cch >= (int)sizeof szText)
        szText[sizeof szText - 1] = '\0';

    char *pch = szLine;
    *pch++ = '#';
    *pch++ = ' ';
    for (const char *pchText = szText; *pchText != '\0'; pchText++) {
        char ach[2] = { *pchText, '\0' };
        if (*pchText == '\\' || *pchText == '"')
            *pch++ = *pchText;
        else
            pch += StandinEscapeText(pch, ach);
    }
    *pch++ = '\n';
    *pch = '\0';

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
