/*
 * bench_probe.cpp - starts a program, times it to its first visible window,
 * reads its peak memory, and ends it.  Prints: milliseconds kilobytes.
 *
 *   bench_probe PROGRAM.exe WINDOW_CLASS
 */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>

// Polls the desktop's top-level windows until the started process shows one of the wanted class,
// then reads the process's peak memory and ends it. main fills a Search with the process id and
// class, EnumWindows hands it to the callback through lParam, and hFound, NULL until a match, ends
// the polling.
struct Search {
    DWORD dwProcessId;
    const char *szClass;
    HWND hFound;
};

static BOOL CALLBACK FindShownWindow(HWND hWnd, LPARAM lParam)
{
    Search *pSearch = (Search *)lParam;
    DWORD dwProcessId = 0;
    char szClass[64] = "";
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    GetClassNameA(hWnd, szClass, sizeof szClass);
    // The id check keeps another running copy of the program from matching; FALSE then stops the
    // enumeration at the first hit.
    if (dwProcessId == pSearch->dwProcessId && IsWindowVisible(hWnd) && lstrcmpA(szClass, pSearch->szClass) == 0) {
        pSearch->hFound = hWnd;
        return FALSE;
    }
    return TRUE;
}

int main(int argc, char **argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: bench_probe PROGRAM.exe WINDOW_CLASS\n");
        return 2;
    }
    STARTUPINFOA si;
    PROCESS_INFORMATION pi;
    LARGE_INTEGER liFrequency, liStart, liShown;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;

    QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&liStart);
    // Passed as the application name, the path is not searched for along PATH. The clock already
    // runs, so process creation counts.
    if (!CreateProcessA(argv[1], NULL, NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi)) {
        fprintf(stderr, "bench_probe: cannot start %s\n", argv[1]);
        return 1;
    }
    Search search = { pi.dwProcessId, argv[2], NULL };
    // The 1 ms wait paces the polling and also ends the loop if the program exits first.
    while (search.hFound == NULL && WaitForSingleObject(pi.hProcess, 1) == WAIT_TIMEOUT)
        EnumWindows(FindShownWindow, (LPARAM)&search);
    QueryPerformanceCounter(&liShown);
    if (search.hFound == NULL) {
        fprintf(stderr, "bench_probe: %s ended without a window\n", argv[1]);
        return 1;
    }
    Sleep(200);     /* let it settle before its memory is read */

    PROCESS_MEMORY_COUNTERS pmc;
    ZeroMemory(&pmc, sizeof pmc);
    GetProcessMemoryInfo(pi.hProcess, &pmc, sizeof pmc);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);

    // Taken before the Sleep, so settling is not counted: 1,234,567 ticks at 10,000,000 a second
    // print as 123.5.
    double msShown = 1000.0 * (double)(liShown.QuadPart - liStart.QuadPart) / (double)liFrequency.QuadPart;
    printf("%.1f %lu\n", msShown, (unsigned long)(pmc.PeakWorkingSetSize / 1024));
    return 0;
}
