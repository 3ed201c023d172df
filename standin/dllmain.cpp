/* dllmain.cpp - the stand-in DLL reads its settings once, as it loads. */
#include <windows.h>
#include <stdlib.h>

#include "standin.h"

static char *GetSetting(const char *szName)
{
    DWORD cch = GetEnvironmentVariableA(szName, NULL, 0);
    if (cch == 0)
        return NULL;
    char *sz = (char *)malloc(cch);
    if (sz != NULL && GetEnvironmentVariableA(szName, sz, cch) >= cch) {
        free(sz);
        return NULL;
    }
    return sz;
}

BOOL WINAPI DllMain(HINSTANCE hInstDll, DWORD dwReason, LPVOID pvReserved)
{
    (void)hInstDll;
    (void)pvReserved;
    if (dwReason == DLL_PROCESS_ATTACH) {
        char *szJournal = GetSetting("TOLVANE_JOURNAL");
        char *szResults = GetSetting("TOLVANE_RESULTS");
        StandinConfigure(szResults, szJournal);
        free(szJournal);
        free(szResults);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        StandinShutdown();
    }
    return TRUE;
}
