/*
 * quiet.cpp - TOLVANE_QUIET: the usual words for on and off, in any case.
 * Anything else is taken as quiet, so that a slip of the keyboard never
 * leaves an automated run waiting for a person.
 */
#include <windows.h>
#include <string.h>

#include "standin_internal.h"

int QuietSetting(void)
{
    static const struct { const char *szWord; int bQuiet; } aWord[] = {
        { "1", 1 }, { "true", 1 }, { "yes", 1 }, { "on", 1 },
        { "0", 0 }, { "false", 0 }, { "no", 0 }, { "off", 0 },
    };
    char szValue[64];
    DWORD cch = GetEnvironmentVariableA("TOLVANE_QUIET", szValue, sizeof szValue);
    if (cch == 0)
        return 0;       /* unset or empty: live */
    if (cch < sizeof szValue) {
        const char *pch = szValue;
        while (*pch == ' ' || *pch == '\t')
            pch++;
        size_t cchWord = strlen(pch);
        while (cchWord > 0 && (pch[cchWord - 1] == ' ' || pch[cchWord - 1] == '\t'))
            cchWord--;
        for (size_t i = 0; i < sizeof aWord / sizeof aWord[0]; i++)
            if (strlen(aWord[i].szWord) == cchWord && _strnicmp(pch, aWord[i].szWord, cchWord) == 0)
                return aWord[i].bQuiet;
    }
    JournalNote("TOLVANE_QUIET: \"%s\" is neither on (1, true, yes, on) nor off (0, false, no, off): "
                "taken as quiet", cch < sizeof szValue ? szValue : "(too long to show)");
    return 1;
}
