/*
 * fuzz_journal_json.cpp - a call with any arguments, and a note of any
 * bytes, through the journal's JSON line: it fits the room stated, it is one
 * line, it is valid JSON (strict UTF-8 included), and read back by the
 * tests' own JSON reader, which shares nothing with the writer, it gives its
 * place, thread, depth and time, the function, every argument by its name
 * from the table, every byte of every text and of the note, their readings,
 * the result and whether it was scripted.
 *
 * The input: 24 bytes of the line's context, then the call as fuzz_call.h
 * says; the note is the call's first text.  A text's reading is its bytes
 * as Latin-1, as UTF-8: valid UTF-8 of any character up to U+00FF.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_call.h"
#include "fuzz_check.h"
#include "json_reader.h"
#include "standin.h"
#include "standin_internal.h"

static std::string Latin1AsUtf8(const std::string &str)
{
    std::string strUtf8;
    for (char c : str) {
        unsigned char b = (unsigned char)c;
        if (b < 0x80) {
            strUtf8.push_back(c);
        } else {
            strUtf8.push_back((char)(0xc0 | b >> 6));
            strUtf8.push_back((char)(0x80 | (b & 0x3f)));
        }
    }
    return strUtf8;
}

static uint64_t TakeUint64(FuzzInput *pInput)
{
    uint64_t nHigh = (uint32_t)FuzzTakeInt(pInput);
    return nHigh << 32 | (uint32_t)FuzzTakeInt(pInput);
}

static bool HighByte(const std::string &str)
{
    for (char c : str)
        if ((unsigned char)c >= 0x80)
            return true;
    return false;
}

/* The line is one line, fits, and reads back with the context given. */
static JsonJournalEntry CheckLine(const char *szLine, size_t cchLine, size_t cbLine,
                                  const struct JournalContext *pContext)
{
    FUZZ_CHECK(cchLine < cbLine && strlen(szLine) == cchLine, "%zu bytes written, %zu stated", cchLine + 1, cbLine);
    FUZZ_CHECK(szLine[cchLine - 1] == '\n' && memchr(szLine, '\n', cchLine - 1) == NULL, "not one line: %s", szLine);
    JsonJournalEntry e = ParseJsonJournalLine(std::string(szLine, cchLine - 1));
    FUZZ_CHECK(e.bReadable, "%s: %s", e.strWhy.c_str(), szLine);
    FUZZ_CHECK(e.nSeq == pContext->nSeq && e.nThread == pContext->nThread && e.nDepth == pContext->nDepth &&
               e.cMicroseconds == pContext->cMicroseconds, "the context of %s", szLine);
    return e;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    FuzzInput input = { pb, cb };
    struct JournalContext context;
    context.nSeq = TakeUint64(&input);
    context.nThread = (uint32_t)FuzzTakeInt(&input);
    context.nDepth = FuzzTakeInt(&input) & 0x7fffffff;
    context.cMicroseconds = TakeUint64(&input);
    context.nCodePage = 1252;
    bool bScripted = (context.nSeq & 1) != 0;

    FuzzCall call;
    FuzzCallFrom(input.pb, input.cb, &call);
    enum StandinFunction fn = call.fn;
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    std::string astrRead[STANDIN_MAX_ARGS];
    const char *aszRead[STANDIN_MAX_ARGS] = {};
    std::string strNote;
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (szKinds[i] != 'T' || call.aArg[i].sz == NULL)
            continue;
        if (strNote.empty())
            strNote = call.astrText[i];
        if (HighByte(call.astrText[i])) {
            astrRead[i] = Latin1AsUtf8(call.astrText[i]);
            aszRead[i] = astrRead[i].c_str();
        }
    }

    size_t cbLine = JournalJsonCallSize(fn, call.aArg, aszRead);
    char *szLine = (char *)malloc(cbLine);     /* exactly the room stated */
    size_t cchLine = JournalJsonFormatCall(szLine, &context, fn, call.aArg, aszRead, call.nResult, bScripted);
    JsonJournalEntry e = CheckLine(szLine, cchLine, cbLine, &context);
    FUZZ_CHECK(!e.entry.bNote && e.entry.strFunction == StandinFunctionTable[fn].szName, "%s", szLine);
    FUZZ_CHECK(e.entry.kinds.size() == strlen(szKinds) && e.names.size() == strlen(szKinds), "the arguments of %s",
               szLine);
    size_t iRead = 0;
    for (int i = 0; szKinds[i] != '\0'; i++) {
        FUZZ_CHECK(e.names[i] == StandinParameterNames[fn][i], "the name of argument %d of %s", i + 1, szLine);
        if (szKinds[i] == 'N')
            FUZZ_CHECK(e.entry.kinds[i] == 'N' && e.entry.numbers[i] == call.aArg[i].n, "argument %d of %s", i + 1,
                       szLine);
        else if (call.aArg[i].sz == NULL)
            FUZZ_CHECK(e.entry.kinds[i] == 'Z', "argument %d of %s", i + 1, szLine);
        else
            FUZZ_CHECK(e.entry.kinds[i] == 'T' && e.entry.texts[i] == call.astrText[i], "argument %d of %s", i + 1,
                       szLine);
        if (aszRead[i] != NULL) {
            FUZZ_CHECK(iRead < e.readings.size() && e.readings[iRead].first == e.names[i] &&
                       e.readings[iRead].second == astrRead[i], "the reading of argument %d of %s", i + 1, szLine);
            iRead++;
        }
    }
    FUZZ_CHECK(iRead == e.readings.size() && e.bCodePage == (iRead > 0) && (iRead == 0 || e.nCodePage == 1252),
               "the readings of %s", szLine);
    FUZZ_CHECK(e.entry.nResult == call.nResult && e.bScripted == bScripted, "the result of %s", szLine);
    free(szLine);

    std::string strRead = Latin1AsUtf8(strNote);
    const char *szRead = HighByte(strNote) ? strRead.c_str() : NULL;
    cbLine = JournalJsonNoteSize(strNote.c_str(), szRead);
    szLine = (char *)malloc(cbLine);
    cchLine = JournalJsonFormatNote(szLine, &context, strNote.c_str(), szRead);
    e = CheckLine(szLine, cchLine, cbLine, &context);
    FUZZ_CHECK(e.entry.bNote && e.strNote == strNote, "the note of %s", szLine);
    FUZZ_CHECK(szRead == NULL ? e.readings.empty() && !e.bCodePage
                              : e.readings.size() == 1 && e.readings[0].second == strRead && e.nCodePage == 1252,
               "the note's reading in %s", szLine);
    free(szLine);
    return 0;
}
