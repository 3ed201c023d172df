/*
 * fuzz_results.cpp - any TOLVANE_RESULTS value through ResultsParse, against
 * the rules read plainly: every bad entry gets exactly one note; each call
 * is answered by the first entry with arguments or calls that fits it, its
 * values one a call it answers, else by the last plain entry for its
 * function, its n-th value for the n-th call, else by the default; the
 * entries that say more than NAME=V... are named in one note a call they
 * answer, with their delay.  The arguments' grammar and matcher are the
 * expectation files' (expect_file.cpp, expect_match.cpp), used here as the
 * stand-in uses them.  Each function is called with 0 for its numbers and
 * "" for its texts.
 */
#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "expect.h"
#include "fuzz_check.h"
#include "journal_note_host.h"
#include "standin.h"
#include "standin_internal.h"

static std::string Trim(const std::string &str)
{
    size_t iStart = 0, iEnd = str.size();
    while (iStart < iEnd && isspace((unsigned char)str[iStart]))
        iStart++;
    while (iEnd > iStart && isspace((unsigned char)str[iEnd - 1]))
        iEnd--;
    return str.substr(iStart, iEnd - iStart);
}

/* Where c is, from i on, outside quoted texts (in which "\" takes the next
   byte as it is); npos for nowhere. */
static size_t FindOutsideQuotes(const std::string &str, char c, size_t i = 0)
{
    bool bQuoted = false;
    for (; i < str.size(); i++) {
        if (bQuoted && str[i] == '\\')
            i++;
        else if (str[i] == '"')
            bQuoted = !bQuoted;
        else if (!bQuoted && str[i] == c)
            return i;
    }
    return std::string::npos;
}

static std::vector<std::string> Split(const std::string &str, char cSeparator, bool bQuotes)
{
    std::vector<std::string> parts;
    size_t iStart = 0;
    for (;;) {
        size_t i = bQuotes ? FindOutsideQuotes(str, cSeparator, iStart) : str.find(cSeparator, iStart);
        parts.push_back(str.substr(iStart, i == std::string::npos ? std::string::npos : i - iStart));
        if (i == std::string::npos)
            return parts;
        iStart = i + 1;
    }
}

static bool AllDigits(const std::string &str)
{
    return !str.empty() && str.find_first_not_of("0123456789") == std::string::npos;
}

/* Digits as a number up to nMax. */
static bool Number(const std::string &str, long long nMax, long long *pn)
{
    if (!AllDigits(str))
        return false;
    std::string strDigits = str.substr(std::min(str.find_first_not_of('0'), str.size() - 1));
    if (strDigits.size() > 12)
        return false;
    *pn = std::stoll(strDigits);
    return *pn <= nMax;
}

/* A whole number of 32 bits: a sign perhaps, then digits, leading zeros
   and all. */
static bool WholeNumber(const std::string &strRaw, int *pn)
{
    std::string str = Trim(strRaw);
    bool bNegative = !str.empty() && str[0] == '-';
    if (!str.empty() && (str[0] == '-' || str[0] == '+'))
        str.erase(0, 1);
    long long n;
    if (!Number(str, bNegative ? 2147483648LL : 2147483647LL, &n))
        return false;
    *pn = (int)(bNegative ? -n : n);
    return true;
}

static int FunctionNamed(const std::string &strName)
{
    for (int fn = 0; fn < FN_COUNT; fn++)
        if (strName == StandinFunctionTable[fn].szName)
            return fn;
    return -1;
}

struct Entry {
    int fn;
    bool bPlain;
    bool bArguments;
    ExpectLine pattern;
    std::vector<char> texts;
    long long nFrom = 0, nTo = 0;
    std::vector<int> values;
    size_t iNext = 0;
    unsigned nDelayMs = 0;
};

/* "N", "N..M" (M not below N) or "N..", from 1. */
static bool Window(const std::string &strRaw, Entry *pEntry)
{
    std::string str = Trim(strRaw);
    size_t iDots = str.find("..");
    long long nMax = 2147483647LL;
    if (iDots == std::string::npos) {
        if (!Number(str, nMax, &pEntry->nFrom) || pEntry->nFrom == 0)
            return false;
        pEntry->nTo = pEntry->nFrom;
        return true;
    }
    if (!Number(str.substr(0, iDots), nMax, &pEntry->nFrom) || pEntry->nFrom == 0)
        return false;
    std::string strTo = str.substr(iDots + 2);
    pEntry->nTo = 0;
    return strTo.empty() || (Number(strTo, nMax, &pEntry->nTo) && pEntry->nTo >= pEntry->nFrom);
}

/* The values after "=", and a delay: "+" after a value's last digit, then
   digits and "ms" or "s" to the end. */
static bool Values(const std::string &strValues, Entry *pEntry)
{
    std::string str = strValues;
    size_t iPlus = str.find_last_of("+,");
    if (iPlus != std::string::npos && str[iPlus] == '+' && !str.empty() && str.back() == 's') {
        std::string strBefore = Trim(str.substr(0, iPlus));
        if (!strBefore.empty() && isdigit((unsigned char)strBefore.back())) {
            std::string strDelay = Trim(str.substr(iPlus + 1));
            bool bMs = strDelay.size() >= 2 && strDelay.compare(strDelay.size() - 2, 2, "ms") == 0;
            long long n;
            if (!Number(strDelay.substr(0, strDelay.size() - (bMs ? 2 : 1)), bMs ? 60000 : 60, &n))
                return false;
            pEntry->nDelayMs = (unsigned)(bMs ? n : n * 1000);
            str = str.substr(0, iPlus);
        }
    }
    std::vector<std::string> parts = Split(str, ',', false);
    if (parts.size() > 256)
        return false;
    for (const std::string &strPart : parts) {
        int n;
        if (!WholeNumber(strPart, &n))
            return false;
        pEntry->values.push_back(n);
    }
    return true;
}

static bool ReadEntry(const std::string &strEntry, Entry *pEntry)
{
    size_t iStop = strEntry.find_first_of("(@=");
    if (iStop == std::string::npos || FindOutsideQuotes(strEntry, '=', iStop) == std::string::npos)
        return false;
    pEntry->fn = FunctionNamed(Trim(strEntry.substr(0, iStop)));
    if (pEntry->fn < 0)
        return false;
    size_t iAt = iStop;
    pEntry->bArguments = strEntry[iStop] == '(';
    if (pEntry->bArguments) {
        size_t iClose = FindOutsideQuotes(strEntry, ')', iStop);
        if (iClose == std::string::npos)
            return false;
        pEntry->texts.resize(iClose + 2);
        char szWhy[300];
        if (ExpectParseLine(strEntry.data(), iClose + 1, pEntry->texts.data(), &pEntry->pattern, szWhy,
                            sizeof szWhy) != 1)
            return false;
        iAt = strEntry.find_first_not_of(" \t\n\v\f\r", iClose + 1);
        if (iAt == std::string::npos)
            return false;
    }
    size_t iEquals = FindOutsideQuotes(strEntry, '=', iAt);
    if (iEquals == std::string::npos)
        return false;
    if (strEntry[iAt] == '@') {
        if (!Window(strEntry.substr(iAt + 1, iEquals - iAt - 1), pEntry))
            return false;
        iAt = iEquals;
    }
    if (iAt != iEquals)
        return false;
    pEntry->bPlain = !pEntry->bArguments && pEntry->nFrom == 0;
    return Values(strEntry.substr(iEquals + 1), pEntry);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    std::string strSetting((const char *)pb, cb);
    strSetting.resize(strlen(strSetting.c_str()));

    std::vector<std::unique_ptr<Entry>> entries;    /* each where its pattern's texts stay */
    int aiPlain[FN_COUNT];
    for (int &i : aiPlain)
        i = -1;
    size_t cBad = 0;
    for (const std::string &strRawEntry : Split(strSetting, ';', true)) {
        std::string strEntry = Trim(strRawEntry);
        if (strEntry.empty())
            continue;
        std::unique_ptr<Entry> pEntry(new Entry);
        if (!ReadEntry(strEntry, pEntry.get())) {
            cBad++;
            continue;
        }
        if (pEntry->bPlain)
            aiPlain[pEntry->fn] = (int)entries.size();
        entries.push_back(std::move(pEntry));
    }

    hostNotes.clear();
    ResultsParse(cb == 0 ? NULL : strSetting.c_str());
    FUZZ_CHECK(hostNotes.size() == cBad, "%zu notes for %zu bad entries of \"%s\"", hostNotes.size(), cBad,
               strSetting.c_str());
    for (const std::string &strNote : hostNotes)
        FUZZ_CHECK(strNote.compare(0, 25, "TOLVANE_RESULTS: ignoring") == 0, "note \"%s\"", strNote.c_str());

    for (int fn = 0; fn < FN_COUNT; fn++) {
        const char *szKinds = StandinFunctionTable[fn].szKinds;
        union StandinWord aArg[STANDIN_MAX_ARGS];
        for (size_t i = 0; i < STANDIN_MAX_ARGS; i++) {
            if (i < strlen(szKinds) && szKinds[i] == 'T')
                aArg[i].sz = "";
            else
                aArg[i].n = 0;
        }
        for (long long nCall = 1; nCall <= 8; nCall++) {
            Entry *pEntry = NULL;
            for (size_t i = 0; i < entries.size() && pEntry == NULL; i++) {
                Entry &e = *entries[i];
                if (e.fn == fn && !e.bPlain && (e.nFrom == 0 || (nCall >= e.nFrom && (e.nTo == 0 || nCall <= e.nTo))) &&
                    (!e.bArguments || ExpectLineMatches(&e.pattern, (enum StandinFunction)fn, aArg)))
                    pEntry = &e;
            }
            if (pEntry == NULL && aiPlain[fn] >= 0)
                pEntry = entries[(size_t)aiPlain[fn]].get();
            int nExpected = StandinFunctionTable[fn].nDefault, bExpectedScripted = 0;
            unsigned nExpectedDelay = 0;
            if (pEntry != NULL) {
                const std::vector<int> &values = pEntry->values;
                if (pEntry->bPlain) {
                    nExpected = values[std::min((size_t)nCall, values.size()) - 1];
                } else {
                    nExpected = values[pEntry->iNext];
                    pEntry->iNext = std::min(pEntry->iNext + 1, values.size() - 1);
                }
                bExpectedScripted = pEntry->bPlain && pEntry->nDelayMs == 0 ? SCRIPTED : SCRIPTED_NOTED;
                nExpectedDelay = pEntry->nDelayMs;
            }

            hostNotes.clear();
            int nResult = 12345, bScripted = 0;
            unsigned nDelay = ResultsNext((enum StandinFunction)fn, aArg, &nResult, &bScripted);
            FUZZ_CHECK(bScripted == bExpectedScripted && nResult == nExpected && nDelay == nExpectedDelay,
                       "call %lld of %s answers %d (scripted %d, %u ms), not %d (%d, %u ms)", nCall,
                       StandinFunctionTable[fn].szName, nResult, bScripted, nDelay, nExpected, bExpectedScripted,
                       nExpectedDelay);
            FUZZ_CHECK(hostNotes.size() == (bExpectedScripted == SCRIPTED_NOTED ? 1u : 0u),
                       "call %lld of %s: %zu notes", nCall, StandinFunctionTable[fn].szName, hostNotes.size());
        }
    }
    return 0;
}
