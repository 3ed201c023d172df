/* dllmain.cpp - the stand-in DLL reads its settings once, as it loads. */
#include <windows.h>
#include <stdlib.h>

#include "standin.h"
#include "settings.h"

BOOL WINAPI DllMain(HINSTANCE hInstDll, DWORD dwReason, LPVOID pvReserved)
{
    (void)hInstDll;
    if (dwReason == DLL_PROCESS_ATTACH) {
        char *szJournal = SettingJournal();
        char *szResults = SettingResults();
        StandinConfigure(szResults, szJournal);
        free(szJournal);
        free(szResults);
    } else if (dwReason == DLL_PROCESS_DETACH) {
        StandinShutdown();
        /* The process is ending (not a FreeLibrary): the exit code it ends
           with can still be set, by ending it here. */
        if (pvReserved != NULL && StandinExpectationsMissed() && ExpectExitCodeSetting() > 0)
            TerminateProcess(GetCurrentProcess(), (UINT)ExpectExitCodeSetting());
    }
    return TRUE;
}
