/*
 * startup_exe.cpp - the entry point of a GUI program in the clang-cl build,
 * where no run time provides one: what the run time's start-up does for
 * WinMain, without the C++ parts these programs do not use.
 */
#include <windows.h>

/*
 * WinMainCRTStartup - call WinMain as the run time would: the command line
 * behind the program's name and its blanks, show command 1; exit with its result.
 */
extern "C" void WinMainCRTStartup(void)
{
    char *pch = GetCommandLineA();

    if (*pch == '"') {
        pch++;
        while (*pch != '\0' && *pch != '"')
            pch++;
        if (*pch == '"')
            pch++;
    } else {
        while ((unsigned char)*pch > ' ')
            pch++;
    }
    while (*pch == ' ' || *pch == '\t')
        pch++;
    ExitProcess((UINT)WinMain(GetModuleHandleA(NULL), NULL, pch, SW_SHOWNORMAL));
}
