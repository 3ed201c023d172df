/*
 * startup_dll.cpp - the entry point of a DLL in the clang-cl build, where no
 * run time provides one: it only hands over to the DLL's DllMain.
 */
#include <windows.h>

/* The compiler gives DllMain C linkage, as it does WinMain. */
extern "C" BOOL WINAPI DllMain(HINSTANCE hInstDll, DWORD dwReason, LPVOID pvReserved);

/*
 * _DllMainCRTStartup - the loader's call for the DLL; the C functions it uses
 * live in msvcrt.dll, which sets itself up, so there is nothing to add.
 */
extern "C" BOOL WINAPI _DllMainCRTStartup(HINSTANCE hInstDll, DWORD dwReason, LPVOID pvReserved)
{
    return DllMain(hInstDll, dwReason, pvReserved);
}
