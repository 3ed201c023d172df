/*
 * fuzz_journal_line.cpp - a call with any arguments through the journal's
 * line: it fits the room JournalLineSize states, it is one line of printable
 * ASCII, and read back (by the tests' reader, which shares nothing with the
 * writer) it gives the function, every number and every byte of every text,
 * and the result.
 *
 * The input: a byte for the function, four for the result, then per
 * argument four bytes for a number, or for a text a length byte (255: NULL)
 * and that many bytes, up to the first NUL.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_check.h"
#include "journal.h"
#include "standin.h"
#include "standin_internal.h"

struct Input {
    const uint8_t *pb;
    size_t cb;
};

static uint8_t TakeByte(Input *pInput)
{
    if (pInput->cb == 0)
        return 0;
    pInput->cb--;
    return *pInput->pb++;
}

static int TakeInt(Input *pInput)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; i++)
        u = u << 8 | TakeByte(pInput);
    return (int)u;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    Input input = { pb, cb };
    enum StandinFunction fn = (enum StandinFunction)(TakeByte(&input) % FN_COUNT);
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    int nResult = TakeInt(&input);
    union StandinWord aArg[STANDIN_MAX_ARGS] = {};
    std::string astrText[STANDIN_MAX_ARGS];
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (szKinds[i] == 'N') {
            aArg[i].n = TakeInt(&input);
            continue;
        }
        uint8_t cbText = TakeByte(&input);
        if (cbText == 255)
            continue;   /* NULL */
        while (cbText-- > 0 && input.cb > 0)
            astrText[i].push_back((char)TakeByte(&input));
        astrText[i].resize(strlen(astrText[i].c_str()));
        aArg[i].sz = astrText[i].c_str();
    }

    size_t cbLine = JournalLineSize(fn, aArg);
    char *szLine = (char *)malloc(cbLine);     /* exactly the room stated */
    size_t cchLine = JournalFormatLine(szLine, fn, aArg, nResult);
    FUZZ_CHECK(cchLine < cbLine && strlen(szLine) == cchLine, "%zu bytes written, %zu stated", cchLine + 1, cbLine);
    FUZZ_CHECK(szLine[cchLine - 1] == '\n' && memchr(szLine, '\n', cchLine - 1) == NULL, "not one line: %s", szLine);

    JournalEntry entry = ParseJournalLine(std::string(szLine, cchLine - 1));
    FUZZ_CHECK(entry.bReadable && entry.strFunction == StandinFunctionTable[fn].szName, "%s", szLine);
    FUZZ_CHECK(entry.kinds.size() == strlen(szKinds), "the arguments of %s", szLine);
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (szKinds[i] == 'N')
            FUZZ_CHECK(entry.kinds[i] == 'N' && entry.numbers[i] == aArg[i].n, "argument %d of %s", i + 1, szLine);
        else if (aArg[i].sz == NULL)
            FUZZ_CHECK(entry.kinds[i] == 'Z', "argument %d of %s", i + 1, szLine);
        else
            FUZZ_CHECK(entry.kinds[i] == 'T' && entry.texts[i] == astrText[i], "argument %d of %s", i + 1, szLine);
    }
    FUZZ_CHECK(entry.nResult == nResult, "the result of %s", szLine);
    free(szLine);
    return 0;
}
