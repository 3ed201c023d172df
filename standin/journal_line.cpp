/*
 * journal_line.cpp - the journal's line for one call: the function's name,
 * every argument (texts quoted, every byte a person could misread escaped)
 * and the result.  No system calls, so that it is fuzzed on the host too.
 */
#include <stdio.h>
#include <string.h>

#include "standin.h"
#include "standin_internal.h"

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

size_t JournalFormatNote(char *szLine, const char *szNote)
{
    char *pch = szLine;
    *pch++ = '#';
    *pch++ = ' ';
    for (const char *pchNote = szNote; *pchNote != '\0'; pchNote++) {
        char ach[2] = { *pchNote, '\0' };
        if (*pchNote == '\\' || *pchNote == '"')
            *pch++ = *pchNote;
        else
            pch += StandinEscapeText(pch, ach);
    }
    *pch++ = '\n';
    *pch = '\0';
    return (size_t)(pch - szLine);
}

/* Every argument at its longest: a text 4 bytes a byte and its quotes, a
   number "-2147483648", each after ", "; then ") = " and the result. */
size_t JournalLineSize(enum StandinFunction fn, const union StandinWord *aArg)
{
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    size_t cb = strlen(StandinFunctionTable[fn].szName) + 32;

    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (szKinds[i] == 'T')
            cb += 4 + (aArg[i].sz != NULL ? 4 * strlen(aArg[i].sz) : 4);
        else
            cb += 14;
    }
    return cb;
}

size_t JournalFormatLine(char *szLine, enum StandinFunction fn, const union StandinWord *aArg, int nResult)
{
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    char *pch = szLine + sprintf(szLine, "%s(", StandinFunctionTable[fn].szName);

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
    pch += sprintf(pch, ") = %d\n", nResult);
    return (size_t)(pch - szLine);
}
