/* balloon_codes.cpp - taking the formatting codes out of a balloon heading. */
#include <ctype.h>
#include <string.h>

#include "balloon_codes.h"
#include "agent_helpers.h"

const unsigned long aBalloonColour[BALLOON_COLOURS] = {
    0x000000,   /* 0 black: the plain text */
    0xc00000,   /* 1 blue */
    0x0000c0,   /* 2 red */
    0x008000,   /* 3 green */
    0x0060a0,   /* 4 brown */
    0x800080,   /* 5 purple */
    0x808000,   /* 6 teal */
    0x808080,   /* 7 grey */
};

/* "{name}" or "{name N}" from pch, the closing brace at pchClose: answers
   whether it is one, with its name's length and its number (-1 for none). */
static int ReadCode(const char *pch, const char *pchClose, int *pcchName, long *pnNumber)
{
    const char *pchName = pch + 1;
    int cchName = 0;

    while (pchName + cchName < pchClose && isalpha((unsigned char)pchName[cchName]))
        cchName++;
    if (cchName == 0)
        return 0;
    *pcchName = cchName;
    *pnNumber = -1;
    const char *pchNumber = pchName + cchName;
    if (pchNumber == pchClose)
        return 1;
    if (*pchNumber != ' ' || pchNumber + 1 == pchClose)
        return 0;
    /* Any number of digits: past the table all numbers act alike, so the
       value stops growing there and 0 stays told apart from the rest. */
    long nNumber = 0;
    for (const char *pchDigit = pchNumber + 1; pchDigit < pchClose; pchDigit++) {
        if (!isdigit((unsigned char)*pchDigit))
            return 0;
        nNumber = nNumber * 10 + (*pchDigit - '0');
        if (nNumber > 1000)
            nNumber = 1000;
    }
    *pnNumber = nNumber;
    return 1;
}

int BalloonParse(const char *szText, char *szShown, struct BalloonRun *aRun)
{
    const char *pch = szText != NULL ? szText : "";
    int cchShown = 0, cRuns = 0;
    int bUnderline = 0, nColour = 0;

    while (*pch != '\0') {
        const char *pchClose = *pch == '{' ? strchr(pch, '}') : NULL;
        int cchName;
        long nNumber;
        if (pchClose != NULL && ReadCode(pch, pchClose, &cchName, &nNumber)) {
            if (SameWord(pch + 1, cchName, "ul"))
                bUnderline = nNumber != 0;
            else if (SameWord(pch + 1, cchName, "cf") && nNumber >= 0 && nNumber < BALLOON_COLOURS)
                nColour = (int)nNumber;
            pch = pchClose + 1;
            continue;
        }
        struct BalloonRun *pLast = cRuns > 0 ? &aRun[cRuns - 1] : NULL;
        if (pLast == NULL || pLast->bUnderline != bUnderline || pLast->nColour != nColour) {
            pLast = &aRun[cRuns++];
            pLast->ichStart = cchShown;
            pLast->cch = 0;
            pLast->bUnderline = bUnderline;
            pLast->nColour = nColour;
        }
        szShown[cchShown++] = *pch++;
        pLast->cch++;
    }
    szShown[cchShown] = '\0';
    return cRuns;
}
