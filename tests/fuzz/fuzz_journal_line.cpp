/*
 * fuzz_journal_line.cpp - a call with any arguments through the journal's
 * line: it fits the room JournalLineSize states, it is one line of printable
 * ASCII, and read back (by a reader of its own, here) it gives the
 * function, every number and every byte of every text, and the result.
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

static int HexDigit(char c)
{
    return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

/* A quoted text from pch, its quotes and escapes undone; false if broken. */
static bool ReadText(const char *&pch, std::string *pstr)
{
    if (*pch++ != '"')
        return false;
    for (;;) {
        char c = *pch++;
        if (c == '"')
            return true;
        if (c != '\\') {
            if (c < 0x20 || c > 0x7e)
                return false;
            pstr->push_back(c);
            continue;
        }
        c = *pch++;
        if (c == 'n' || c == 'r' || c == 't' || c == '\\' || c == '"') {
            pstr->push_back(c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c);
        } else if (c == 'x' && HexDigit(pch[0]) >= 0 && HexDigit(pch[1]) >= 0) {
            pstr->push_back((char)(HexDigit(pch[0]) * 16 + HexDigit(pch[1])));
            pch += 2;
        } else {
            return false;
        }
    }
}

static bool ReadNumber(const char *&pch, int *pn)
{
    char *pchEnd;
    long long n = strtoll(pch, &pchEnd, 10);
    if (pchEnd == pch || n < INT32_MIN || n > INT32_MAX)
        return false;
    pch = pchEnd;
    *pn = (int)n;
    return true;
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

    const char *pch = szLine;
    size_t cchName = strlen(StandinFunctionTable[fn].szName);
    FUZZ_CHECK(strncmp(pch, StandinFunctionTable[fn].szName, cchName) == 0 && pch[cchName] == '(', "%s", szLine);
    pch += cchName + 1;
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (i > 0) {
            FUZZ_CHECK(pch[0] == ',' && pch[1] == ' ', "argument %d of %s", i + 1, szLine);
            pch += 2;
        }
        if (szKinds[i] == 'N') {
            int n;
            FUZZ_CHECK(ReadNumber(pch, &n) && n == aArg[i].n, "argument %d of %s", i + 1, szLine);
        } else if (aArg[i].sz == NULL) {
            FUZZ_CHECK(strncmp(pch, "NULL", 4) == 0, "argument %d of %s", i + 1, szLine);
            pch += 4;
        } else {
            std::string strText;
            FUZZ_CHECK(ReadText(pch, &strText) && strText == astrText[i], "argument %d of %s", i + 1, szLine);
        }
    }
    int nRead;
    FUZZ_CHECK(strncmp(pch, ") = ", 4) == 0, "%s", szLine);
    pch += 4;
    FUZZ_CHECK(ReadNumber(pch, &nRead) && nRead == nResult && strcmp(pch, "\n") == 0, "the result of %s", szLine);
    free(szLine);
    return 0;
}
