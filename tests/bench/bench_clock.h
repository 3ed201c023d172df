/* bench_clock.h - the benchmarks' clock: seconds, from the performance
   counter. */
#ifndef BENCH_CLOCK_H
#define BENCH_CLOCK_H

#include <windows.h>

inline double Now(void)
{
    static LARGE_INTEGER liFrequency;
    LARGE_INTEGER li;
    if (liFrequency.QuadPart == 0)
        QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&li);
    return (double)li.QuadPart / (double)liFrequency.QuadPart;
}

#endif
