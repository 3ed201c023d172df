/*
 * journal_json.cpp - the journal's lines as JSON Lines (TOLVANE_JOURNAL_FORMAT
 * =jsonl): one object a call or a note.  A text's bytes are kept exactly:
 * each byte is the character of the same number (0x80-0xFF written \u0080-
 * \u00FF), so that a reader gets them back whatever the code page; its
 * reading through the code page comes beside it, for people and tools that
 * want characters.  No system calls, so that it is fuzzed on the host too.
 */
#include <inttypes.h>
#include <stdio.h>
#include <string.h>

#include "standin.h"
#include "standin_internal.h"

static const char szHex[] = "0123456789abcdef";

static char *PutEscape(char *pch, unsigned char c)
{
    *pch++ = '\\';
    switch (c) {
    case '"': case '\\': *pch++ = (char)c; return pch;
    case '\n': *pch++ = 'n'; return pch;
    case '\r': *pch++ = 'r'; return pch;
    case '\t': *pch++ = 't'; return pch;
    }
    memcpy(pch, "u00", 3);
    pch[3] = szHex[c >> 4];
    pch[4] = szHex[c & 15];
    return pch + 5;
}

/* A text's bytes, each one character U+0000-U+00FF: at most 6 bytes a byte. */
static char *PutBytes(char *pch, const char *sz)
{
    *pch++ = '"';
    for (; *sz != '\0'; sz++) {
        unsigned char c = (unsigned char)*sz;
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f)
            pch = PutEscape(pch, c);
        else
            *pch++ = (char)c;
    }
    *pch++ = '"';
    return pch;
}

/* UTF-8 as it is, but for what JSON wants escaped (and DEL, which nobody
   should have to see raw): at most 6 bytes a byte. */
static char *PutUtf8(char *pch, const char *sz)
{
    *pch++ = '"';
    for (; *sz != '\0'; sz++) {
        unsigned char c = (unsigned char)*sz;
        if (c == '"' || c == '\\' || c < 0x20 || c == 0x7f)
            pch = PutEscape(pch, c);
        else
            *pch++ = (char)c;
    }
    *pch++ = '"';
    return pch;
}

static char *PutName(char *pch, const char *szName)
{
    pch += sprintf(pch, "\"%s\":", szName);
    return pch;
}

/* seq, thread, depth and us, with the brace before them. */
static char *PutContext(char *pch, const struct JournalContext *pContext)
{
    return pch + sprintf(pch, "{\"seq\":%" PRIu64 ",\"thread\":%lu,\"depth\":%d,\"us\":%" PRIu64, pContext->nSeq,
                         pContext->nThread, pContext->nDepth, pContext->cMicroseconds);
}

/* The context at its longest, both 64-bit numbers and the 32-bit ones, with
   the code page's field and room to spare. */
#define CONTEXT_ROOM 160

size_t JournalJsonCallSize(enum StandinFunction fn, const union StandinWord *aArg, const char *const *aszRead)
{
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    size_t cb = CONTEXT_ROOM + strlen(StandinFunctionTable[fn].szName) + 64;

    for (int i = 0; szKinds[i] != '\0'; i++) {
        size_t cbName = strlen(StandinParameterNames[fn][i]) + 4;
        if (szKinds[i] == 'N')
            cb += cbName + 11;
        else
            cb += cbName + (aArg[i].sz != NULL ? 6 * strlen(aArg[i].sz) + 2 : 4);
        if (szKinds[i] == 'T' && aszRead[i] != NULL)
            cb += cbName + 6 * strlen(aszRead[i]) + 2;
    }
    return cb;
}

size_t JournalJsonFormatCall(char *szLine, const struct JournalContext *pContext, enum StandinFunction fn,
                             const union StandinWord *aArg, const char *const *aszRead, int nResult, int bScripted)
{
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    char *pch = PutContext(szLine, pContext);
    int bRead = 0;

    pch += sprintf(pch, ",\"call\":\"%s\",\"args\":{", StandinFunctionTable[fn].szName);
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (i > 0)
            *pch++ = ',';
        pch = PutName(pch, StandinParameterNames[fn][i]);
        if (szKinds[i] == 'N')
            pch += sprintf(pch, "%d", aArg[i].n);
        else if (aArg[i].sz == NULL)
            pch += sprintf(pch, "null");
        else
            pch = PutBytes(pch, aArg[i].sz);
        if (szKinds[i] == 'T' && aszRead[i] != NULL)
            bRead = 1;
    }
    pch += sprintf(pch, "},\"result\":%d,\"scripted\":%s", nResult, bScripted ? "true" : "false");
    if (bRead) {
        pch += sprintf(pch, ",\"cp\":%u,\"read\":{", pContext->nCodePage);
        int bFirst = 1;
        for (int i = 0; szKinds[i] != '\0'; i++) {
            if (szKinds[i] != 'T' || aszRead[i] == NULL)
                continue;
            if (!bFirst)
                *pch++ = ',';
            bFirst = 0;
            pch = PutName(pch, StandinParameterNames[fn][i]);
            pch = PutUtf8(pch, aszRead[i]);
        }
        *pch++ = '}';
    }
    *pch++ = '}';
    *pch++ = '\n';
    *pch = '\0';
    return (size_t)(pch - szLine);
}

size_t JournalJsonNoteSize(const char *szNote, const char *szRead)
{
    return CONTEXT_ROOM + 6 * strlen(szNote) + (szRead != NULL ? 6 * strlen(szRead) : 0) + 32;
}

size_t JournalJsonFormatNote(char *szLine, const struct JournalContext *pContext, const char *szNote,
                             const char *szRead)
{
    char *pch = PutContext(szLine, pContext);
    pch += sprintf(pch, ",\"note\":");
    pch = PutBytes(pch, szNote);
    if (szRead != NULL) {
        pch += sprintf(pch, ",\"cp\":%u,\"read\":", pContext->nCodePage);
        pch = PutUtf8(pch, szRead);
    }
    *pch++ = '}';
    *pch++ = '\n';
    *pch = '\0';
    return (size_t)(pch - szLine);
}
