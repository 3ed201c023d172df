/*
 * fuzz_expect_file.cpp - any bytes as an expectation file: either every line
 * reads, each call's line naming a function of the table with its arguments
 * of the kinds the table gives, or the file is refused at a line it has,
 * with a reason.  And any call, as the journal writes it, reads back as a
 * line that matches that call and scripts its result: a copied journal is a
 * valid expectation file.
 *
 * The call is made from the input as fuzz_call.h says.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "expect.h"
#include "fuzz_call.h"
#include "fuzz_check.h"
#include "standin_internal.h"

static void ParseWhole(const uint8_t *pb, size_t cb)
{
    char *pbFile = (char *)malloc(cb + 1);
    memcpy(pbFile, pb, cb);
    size_t cLines = 1;
    for (size_t i = 0; i < cb; i++)
        cLines += pb[i] == '\n';

    struct ExpectFile file;
    int nBadLine = -1;
    char szWhy[300] = "";
    if (!ExpectParse(pbFile, cb, &file, &nBadLine, szWhy, sizeof szWhy)) {
        FUZZ_CHECK(nBadLine >= 1 && (size_t)nBadLine <= cLines && szWhy[0] != '\0', "refused at line %d of %zu: %s",
                   nBadLine, cLines, szWhy);
        FUZZ_CHECK(file.aLine == NULL && file.pbFile == NULL, "a refused file kept");
        return;
    }
    FUZZ_CHECK((size_t)file.cLines <= cLines, "%d lines of %zu", file.cLines, cLines);
    for (int i = 0; i < file.cLines; i++) {
        const struct ExpectLine *pLine = &file.aLine[i];
        FUZZ_CHECK(pLine->nLine >= 1 && (size_t)pLine->nLine <= cLines && (i == 0 || pLine->nLine > file.aLine[i - 1].nLine),
                   "line %d numbered %d", i, pLine->nLine);
        if (pLine->nKind == EXPECT_ANY_CALLS)
            continue;
        FUZZ_CHECK(pLine->fn >= 0 && pLine->fn < FN_COUNT, "function %d", (int)pLine->fn);
        const char *szKinds = StandinFunctionTable[pLine->fn].szKinds;
        for (int iArg = 0; szKinds[iArg] != '\0'; iArg++) {
            char cKind = pLine->aArg[iArg].cKind;
            FUZZ_CHECK(cKind == '_' || cKind == szKinds[iArg] || (cKind == 'Z' && szKinds[iArg] == 'T'),
                       "argument %d of line %d is '%c' for '%c'", iArg + 1, pLine->nLine, cKind, szKinds[iArg]);
            if (cKind == 'T')
                FUZZ_CHECK(pLine->aArg[iArg].pch >= file.pbTexts &&
                           pLine->aArg[iArg].pch + pLine->aArg[iArg].cb <= file.pbTexts + cb + 1,
                           "a text outside its room");
        }
    }
    ExpectFree(&file);
}

static void RoundTrip(const uint8_t *pb, size_t cb)
{
    FuzzCall call;
    FuzzCallFrom(pb, cb, &call);
    enum StandinFunction fn = call.fn;
    int nResult = call.nResult;
    const union StandinWord *aArg = call.aArg;

    char *szLine = (char *)malloc(JournalLineSize(fn, aArg));
    size_t cch = JournalFormatLine(szLine, fn, aArg, nResult);
    char *pbTexts = (char *)malloc(cch + 1);
    struct ExpectLine line;
    char szWhy[300];
    int nRead = ExpectParseLine(szLine, cch - 1, pbTexts, &line, szWhy, sizeof szWhy);
    FUZZ_CHECK(nRead == 1, "%s does not read: %s", szLine, nRead < 0 ? szWhy : "a comment");
    FUZZ_CHECK(line.nKind == EXPECT_CALL && line.fn == fn && ExpectLineMatches(&line, fn, aArg), "%s", szLine);
    FUZZ_CHECK(line.bResult && line.nResult == nResult, "the result of %s", szLine);
    free(pbTexts);
    free(szLine);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    ParseWhole(pb, cb);
    RoundTrip(pb, cb);
    return 0;
}
