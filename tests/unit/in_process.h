/* in_process.h - a scenario run against DemoCommand itself, in this process. */
#ifndef TEST_IN_PROCESS_H
#define TEST_IN_PROCESS_H

#include "scenario.h"

/* Fresh shell state and stand-in for one run: fake button handles, cells 0. */
void ResetDemoState(const char *szResults, JournalReader *pJournal);

/* Calls DemoCommand for button 1 to 4, answering any box it shows. */
std::vector<BoxSeen> PressInProcess(int nButton);

/* Whether a quit message is waiting (taken), and its exit code. */
bool TakeQuitMessage(int *pnExitCode);

void RunScenarioInProcess(const Scenario &scenario);

#endif
