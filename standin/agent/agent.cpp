/* agent.cpp - what the stand-in does with agent and balloon calls: so far nothing
   beyond the journal. */
#include "standin_internal.h"

void AgentConfigure(void)
{
}

void AgentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted)
{
    (void)fn;
    (void)aArg;
    (void)pnResult;
    (void)bScripted;
}

void AgentShutdown(void)
{
}
