/*
 * fuzz_journal_line.cpp - a call with any arguments through the journal's
 * line: it fits the room JournalLineSize states, it is one line of printable
 * ASCII, and read back (by the tests' reader, which shares nothing with the
 * writer) it gives the function, every number and every byte of every text,
 * and the result.
 *
 * The call is made from the input as fuzz_call.h says.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "fuzz_call.h"
#include "fuzz_check.h"
#include "journal.h"
#include "standin.h"
#include "standin_internal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    FuzzCall call;
    FuzzCallFrom(pb, cb, &call);
    enum StandinFunction fn = call.fn;
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    int nResult = call.nResult;
    const union StandinWord *aArg = call.aArg;
    const std::string *astrText = call.astrText;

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
