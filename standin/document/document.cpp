/* document.cpp - what the stand-in does with document calls: so far nothing
   beyond the journal. */
#include "standin_internal.h"

void DocumentConfigure(void)
{
}

void DocumentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted)
{
    (void)fn;
    (void)aArg;
    (void)pnResult;
    (void)bScripted;
}

void DocumentShutdown(void)
{
}
