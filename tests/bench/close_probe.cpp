/*
 * close_probe.cpp - how long SPEECH_Close takes with the live agent, after
 * each of close_cases.h.  Run with TOLVANE_QUIET=0 on a real X display, in
 * the folder of tolvane.dll.  Prints one line per case: its name and the
 * median close in milliseconds.
 *
 *   close_probe [RUNS]     each case RUNS times (1 by default, at most 100)
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>

#include "close_cases.h"
#include "tolvane.h"

#define MAX_RUNS 100

static int CompareDoubles(const void *pv1, const void *pv2)
{
    double d1 = *(const double *)pv1, d2 = *(const double *)pv2;
    return d1 < d2 ? -1 : d1 > d2;
}

int main(int argc, char **argv)
{
    static double ams[MAX_RUNS];
    int cRuns = argc > 1 ? atoi(argv[1]) : 1;
    if (cRuns < 1 || cRuns > MAX_RUNS) {
        fprintf(stderr, "usage: close_probe [RUNS]   (1 to %d)\n", MAX_RUNS);
        return 2;
    }
    LARGE_INTEGER liFrequency;
    QueryPerformanceFrequency(&liFrequency);
    for (int i = 0; i < cCloseCases; i++) {
        for (int iRun = 0; iRun < cRuns; iRun++) {
            if (SPEECH_Open("merlin") != 1 || !aCloseCase[i].before()) {
                fprintf(stderr, "close_probe: %s: the live character did not play (TOLVANE_QUIET=0?)\n",
                        aCloseCase[i].szName);
                return 1;
            }
            LARGE_INTEGER liStart, liEnd;
            QueryPerformanceCounter(&liStart);
            SPEECH_Close();
            QueryPerformanceCounter(&liEnd);
            ams[iRun] = 1000.0 * (double)(liEnd.QuadPart - liStart.QuadPart) / (double)liFrequency.QuadPart;
        }
        qsort(ams, cRuns, sizeof ams[0], CompareDoubles);
        printf("%s %.1f\n", aCloseCase[i].szName, ams[(cRuns - 1) / 2]);
        fflush(stdout);
    }
    return 0;
}
