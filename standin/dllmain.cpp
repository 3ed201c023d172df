/* dllmain.cpp - the stand-in DLL reads its settings once, as it loads. */
#include <windows.h>
#include <stdlib.h>

#include "standin.h"
#include "settings.h"

BOOL WINAPI DllMain(HINSTANCE hInstDll, DWORD dwReason, LPVOID pvReserved)
{
    (void)hInstDll;
    (void)pvReserved;
    if (dwReason == DLL_PROCESS_ATTACH) {
        char *szJournal = SettingJournal();
        char *szResults = SettingResults();
        StandinConfigure(szResults, szJournal);
        free(szJournal);
        free(szResults);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        StandinShutdown();
    }
    return TRUE;
}
