/*
 * forward.cpp - TOLVANE_FORWARD: the other tolvane.dll that every call is
 * handed to (functions.cpp makes the call, on the caller's thread, with the
 * call lock let go).  settings.cpp has checked its path as the stand-in
 * loaded; it is loaded here at the first call, not as the stand-in loads:
 * DllMain runs under the loader lock, where loading another library (and
 * running its DllMain, which may start what it drives) can deadlock.  The
 * first call holds the call lock, so the library is loaded once however
 * many threads call at once, and the notes of a library that cannot be used
 * still come before any answer.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "forward.h"
#include "standin_internal.h"

static char szForward[MAX_PATH];    /* empty: calls are not forwarded */
static int bTried;                  /* the first call has come */
static HMODULE hOther;
static void *apfnOther[FN_COUNT];

void ForwardConfigure(const char *szPath)
{
    if (hOther != NULL)
        FreeLibrary(hOther);
    hOther = NULL;
    bTried = 0;
    memset(apfnOther, 0, sizeof apfnOther);
    lstrcpynA(szForward, szPath != NULL ? szPath : "", sizeof szForward);
}

/* Why a file does not load, dwError as the loader gave it: the machine its
   header names, when that is not this process's (a 64-bit DLL, the real
   library's other build, is the likely slip; the loader's word for it
   varies); a file without the header is no DLL at all. */
static const char *WhyNotLoaded(const char *szPath, DWORD dwError, char *szWhy, size_t cchWhy)
{
    static const struct { WORD wMachine; const char *szWhat; } aMachine[] = {
        { IMAGE_FILE_MACHINE_AMD64, "a 64-bit DLL (x64)" },
        { 0xAA64, "a 64-bit DLL (ARM64)" },
        { IMAGE_FILE_MACHINE_IA64, "a 64-bit DLL (Itanium)" },
    };
    char szError[300];
    SystemMessage(dwError, szError, sizeof szError);
    BYTE abDos[0x40], abPe[6];
    DWORD cbRead = 0;
    HANDLE h = CreateFileA(szPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    int bHeader = h != INVALID_HANDLE_VALUE && ReadFile(h, abDos, sizeof abDos, &cbRead, NULL) &&
                  cbRead == sizeof abDos && abDos[0] == 'M' && abDos[1] == 'Z';
    if (bHeader) {
        LONG nPe = (LONG)(abDos[0x3c] | abDos[0x3d] << 8 | abDos[0x3e] << 16 | (DWORD)abDos[0x3f] << 24);
        bHeader = nPe > 0 && SetFilePointer(h, nPe, NULL, FILE_BEGIN) != INVALID_SET_FILE_POINTER &&
                  ReadFile(h, abPe, sizeof abPe, &cbRead, NULL) && cbRead == sizeof abPe &&
                  memcmp(abPe, "PE\0\0", 4) == 0;
    }
    if (h != INVALID_HANDLE_VALUE)
        CloseHandle(h);
    WORD wMachine = bHeader ? (WORD)(abPe[4] | abPe[5] << 8) : 0;
    if (!bHeader)
        snprintf(szWhy, cchWhy, "it is not a DLL");
    else if (wMachine == IMAGE_FILE_MACHINE_I386)
        snprintf(szWhy, cchWhy, "it does not load: %s", szError);
    else
        snprintf(szWhy, cchWhy, "it is a DLL for machine 0x%04X, which a 32-bit program cannot load",
                 (unsigned)wMachine);
    for (size_t i = 0; bHeader && i < sizeof aMachine / sizeof aMachine[0]; i++)
        if (aMachine[i].wMachine == wMachine)
            snprintf(szWhy, cchWhy, "it is %s, which a 32-bit program cannot load", aMachine[i].szWhat);
    return szWhy;
}

/* The library and every function of the table in it, or a note and none.
   Its own folder is searched for the DLLs it needs, not the program's. */
static void Load(void)
{
    char szWhy[400];
    DWORD dwWasMode = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS, &dwWasMode);     /* a note, never a box waiting for a person */
    HMODULE hModule = LoadLibraryExA(szForward, NULL, LOAD_WITH_ALTERED_SEARCH_PATH);
    DWORD dwError = GetLastError();
    SetThreadErrorMode(dwWasMode, NULL);
    if (hModule == NULL) {
        WhyNotLoaded(szForward, dwError, szWhy, sizeof szWhy);
        JournalNote("TOLVANE_FORWARD: cannot use \"%s\": %s; the stand-in answers alone", szForward, szWhy);
        return;
    }
    HMODULE hSelf = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)(void *)Load, &hSelf);
    if (hModule == hSelf) {
        JournalNote("TOLVANE_FORWARD: cannot use \"%s\": it is this stand-in itself, which would answer its own "
                    "calls; the stand-in answers alone", szForward);
        FreeLibrary(hModule);
        return;
    }
    for (int fn = 0; fn < FN_COUNT; fn++) {
        apfnOther[fn] = (void *)GetProcAddress(hModule, StandinFunctionTable[fn].szName);
        if (apfnOther[fn] == NULL) {
            JournalNote("TOLVANE_FORWARD: cannot use \"%s\": it has no function %s; the stand-in answers alone",
                        szForward, StandinFunctionTable[fn].szName);
            memset(apfnOther, 0, sizeof apfnOther);
            FreeLibrary(hModule);
            return;
        }
    }
    hOther = hModule;
    JournalNote("TOLVANE_FORWARD: every call goes to %s, and the journal has its answers", szForward);
}

void *ForwardFunction(enum StandinFunction fn)
{
    if (szForward[0] == '\0')
        return NULL;
    if (!bTried) {
        bTried = 1;
        Load();
    }
    return hOther != NULL ? apfnOther[fn] : NULL;
}
