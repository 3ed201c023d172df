/*
 * scenario.h - a demo's behaviour as data: presses, and after each press the
 * calls it makes and the answer box it shows.  The same tables drive the
 * in-process tests of DemoCommand and the runs of the real programs.
 */
#ifndef TEST_SCENARIO_H
#define TEST_SCENARIO_H

#include <stddef.h>
#include <string>
#include <vector>

#include "desktop.h"
#include "journal.h"

struct Step {
    int nButton;                /* 1 to 4, top to bottom; 0 ends the steps */
    const ExpectedCall *pCalls; /* what the press calls */
    const char *szAnswer;       /* the text of the answer box it shows, or NULL for none */
};
#define END_OF_STEPS { 0, NULL, NULL }

struct Scenario {
    const char *szName;         /* a test name: letters, digits and underscores */
    const char *szResults;      /* the stand-in's scripted results, or NULL */
    const Step *pSteps;         /* the last one presses Quit */
};

struct DemoDefinition {
    const char *szProgram;      /* its executable, less ".exe" */
    const char *aszLabels[4];
    const Scenario *pScenarios;
    size_t cScenarios;
};

#define BUTTON_PRESSED_CAPTION "  Button Pressed"

/* Fails the running test unless the press showed exactly the expected box. */
void ExpectBoxes(const std::string &strContext, const char *szAnswer, const std::vector<BoxSeen> &boxes);

std::string StepContext(const Scenario &scenario, size_t iStep);

/* Test names and messages show a scenario by its name. */
#include <ostream>
inline void PrintTo(const Scenario &scenario, std::ostream *pos) { *pos << scenario.szName; }

#endif
