/*
 * fuzz_results.cpp - any TOLVANE_RESULTS value through ResultsParse, against
 * the rules read plainly: every bad entry gets exactly one note, every good
 * one (the last for its function) scripts its values in order, the last
 * holding after them, and the functions named by none answer their default.
 */
#include <ctype.h>
#include <stdint.h>
#include <string.h>

#include <string>
#include <vector>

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

static std::vector<std::string> Split(const std::string &str, char cSeparator)
{
    std::vector<std::string> parts(1);
    for (char c : str) {
        if (c == cSeparator)
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

/* A whole number of 32 bits: a sign perhaps, then digits, leading zeros
   and all. */
static bool WholeNumber(const std::string &strRaw, int *pn)
{
    std::string str = Trim(strRaw);
    bool bNegative = !str.empty() && str[0] == '-';
    if (!str.empty() && (str[0] == '-' || str[0] == '+'))
        str.erase(0, 1);
    if (str.empty() || str.find_first_not_of("0123456789") != std::string::npos)
        return false;
    str.erase(0, str.find_first_not_of('0') == std::string::npos ? str.size() - 1 : str.find_first_not_of('0'));
    const std::string strLimit = bNegative ? "2147483648" : "2147483647";
    if (str.size() > strLimit.size() || (str.size() == strLimit.size() && str > strLimit))
        return false;
    *pn = (int)(bNegative ? -std::stoll(str) : std::stoll(str));
    return true;
}

static int FunctionNamed(const std::string &strName)
{
    for (int fn = 0; fn < FN_COUNT; fn++)
        if (strName == StandinFunctionTable[fn].szName)
            return fn;
    return -1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    std::string strSetting((const char *)pb, cb);
    strSetting.resize(strlen(strSetting.c_str()));

    std::vector<int> expected[FN_COUNT];
    size_t cBad = 0;
    for (const std::string &strRawEntry : Split(strSetting, ';')) {
        std::string strEntry = Trim(strRawEntry);
        if (strEntry.empty())
            continue;
        size_t iEquals = strEntry.find('=');
        int fn = iEquals == std::string::npos ? -1 : FunctionNamed(Trim(strEntry.substr(0, iEquals)));
        std::vector<int> values;
        bool bGood = fn >= 0;
        if (bGood) {
            std::vector<std::string> parts = Split(strEntry.substr(iEquals + 1), ',');
            bGood = parts.size() <= 256;
            for (size_t i = 0; bGood && i < parts.size(); i++) {
                int n;
                bGood = WholeNumber(parts[i], &n);
                values.push_back(n);
            }
        }
        if (bGood)
            expected[fn] = values;
        else
            cBad++;
    }

    hostNotes.clear();
    ResultsParse(cb == 0 ? NULL : strSetting.c_str());
    FUZZ_CHECK(hostNotes.size() == cBad, "%zu notes for %zu bad entries of \"%s\"", hostNotes.size(), cBad,
               strSetting.c_str());
    for (const std::string &strNote : hostNotes)
        FUZZ_CHECK(strNote.compare(0, 25, "TOLVANE_RESULTS: ignoring") == 0, "note \"%s\"", strNote.c_str());

    for (int fn = 0; fn < FN_COUNT; fn++) {
        const std::vector<int> &values = expected[fn];
        for (size_t iCall = 0; iCall < values.size() + 2; iCall++) {
            int nResult = 12345;
            int bScripted = ResultsNext(fn, &nResult);
            int nExpected = values.empty() ? StandinFunctionTable[fn].nDefault
                                           : values[iCall < values.size() ? iCall : values.size() - 1];
            FUZZ_CHECK(bScripted == !values.empty() && nResult == nExpected,
                       "call %zu of %s answers %d (scripted %d), not %d", iCall + 1, StandinFunctionTable[fn].szName,
                       nResult, bScripted, nExpected);
        }
    }
    return 0;
}
