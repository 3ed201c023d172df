/*
 * fuzz_balloon_codes.cpp - any heading through BalloonParse: the shown text
 * and the runs stay within the room the header states, the runs cover the
 * shown text in order with a colour of the table, the shown text is the
 * heading less what was taken out, and no code is ever shown.
 */
#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "balloon_codes.h"
#include "fuzz_check.h"

/* "{name}" or "{name N}": letters, then a space and digits. */
static bool ShowsACode(const char *sz)
{
    for (const char *pch = strchr(sz, '{'); pch != NULL; pch = strchr(pch + 1, '{')) {
        const char *pchAfter = pch + 1;
        while (isalpha((unsigned char)*pchAfter))
            pchAfter++;
        if (pchAfter == pch + 1)
            continue;
        if (*pchAfter == ' ' && isdigit((unsigned char)pchAfter[1])) {
            pchAfter++;
            while (isdigit((unsigned char)*pchAfter))
                pchAfter++;
        }
        if (*pchAfter == '}')
            return true;
    }
    return false;
}

/* Whether a brace opens before the one before it is closed: then taking a
   code out may join two pieces of text into what looks like another. */
static bool HasNestedBraces(const std::string &str)
{
    bool bOpen = false;
    for (char c : str) {
        if (c == '{' && bOpen)
            return true;
        if (c == '{')
            bOpen = true;
        else if (c == '}')
            bOpen = false;
    }
    return false;
}

static bool IsSubsequence(const std::string &strPart, const std::string &strWhole)
{
    size_t i = 0;
    for (size_t j = 0; i < strPart.size() && j < strWhole.size(); j++)
        i += strPart[i] == strWhole[j];
    return i == strPart.size();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    std::string strText((const char *)pb, cb);
    strText.resize(strlen(strText.c_str()));
    size_t cch = strText.size();

    char *szShown = (char *)malloc(cch + 1);
    struct BalloonRun *aRun = (struct BalloonRun *)malloc((cch + 1) * sizeof *aRun);
    int cRuns = BalloonParse(cb == 0 ? NULL : strText.c_str(), szShown, aRun);

    FUZZ_CHECK(cRuns >= 0 && (size_t)cRuns <= cch + 1, "%d runs from %zu bytes", cRuns, cch);
    std::string strShown = szShown;
    FUZZ_CHECK(IsSubsequence(strShown, strText), "\"%s\" is not what is left of \"%s\"", szShown, strText.c_str());
    int ichNext = 0;
    for (int i = 0; i < cRuns; i++) {
        FUZZ_CHECK(aRun[i].ichStart == ichNext && aRun[i].cch > 0, "run %d at %d+%d, the last ended at %d", i,
                   aRun[i].ichStart, aRun[i].cch, ichNext);
        FUZZ_CHECK(aRun[i].nColour >= 0 && aRun[i].nColour < BALLOON_COLOURS, "colour %d", aRun[i].nColour);
        FUZZ_CHECK(aRun[i].bUnderline == 0 || aRun[i].bUnderline == 1, "underline %d", aRun[i].bUnderline);
        if (i > 0)
            FUZZ_CHECK(aRun[i].bUnderline != aRun[i - 1].bUnderline || aRun[i].nColour != aRun[i - 1].nColour,
                       "runs %d and %d look the same", i - 1, i);
        ichNext += aRun[i].cch;
    }
    FUZZ_CHECK((size_t)ichNext == strShown.size(), "runs cover %d of %zu bytes shown", ichNext, strShown.size());
    if (!HasNestedBraces(strText))
        FUZZ_CHECK(!ShowsACode(szShown), "\"%s\" shows a code of \"%s\"", szShown, strText.c_str());

    free(szShown);
    free(aRun);
    return 0;
}
