/*
 * expectation_test.cpp - each demo's journal given back to it as its own
 * expectation file (TOLVANE_EXPECT): the same presses pass; with one line
 * changed, the run fails at that line and ends with TOLVANE_EXPECT_EXITCODE.
 * And each demo recorded through a library of the tests' own
 * (TOLVANE_FORWARD), the recording given back answering as it did.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "all_demos.h"
#include "demo_process.h"
#include "desktop.h"
#include "rtf_reader.h"
#include "scenario.h"

static const DWORD msWindow = 15000;
static const DWORD msPress = 30000;
static const DWORD msExit = 15000;

static const Scenario *EachButtonOnce(const DemoDefinition &demo)
{
    for (size_t i = 0; i < demo.cScenarios; i++)
        if (strcmp(demo.pScenarios[i].szName, "EachButtonOnce") == 0)
            return &demo.pScenarios[i];
    return NULL;
}

/* One run of the scenario's presses, Quit last, with the expectation file
   (none: NULL); answers the exit code and leaves the journal's path. */
static DWORD RunPresses(const DemoDefinition &demo, const Scenario &scenario, const char *szExpect,
                        std::string *pstrJournal)
{
    DemoProcess process;
    SetEnvironmentVariableA("TOLVANE_EXPECT", szExpect);
    SetEnvironmentVariableA("TOLVANE_EXPECT_EXITCODE", "3");
    bool bStarted = StartDemo(demo.szProgram, scenario.szResults, &process);
    SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);
    SetEnvironmentVariableA("TOLVANE_EXPECT_EXITCODE", NULL);
    *pstrJournal = process.journal.strPath;
    EXPECT_TRUE(bStarted) << demo.szProgram;
    if (!bStarted)
        return STILL_ACTIVE;
    EXPECT_TRUE(WaitForDemoWindow(&process, msWindow)) << "no window with four buttons";
    for (size_t i = 0; scenario.pSteps[i].nButton != 0 && process.buttons.size() == 4; i++) {
        BoxWatcherStart(process.pi.dwProcessId);
        EXPECT_TRUE(PressButton(process.buttons[scenario.pSteps[i].nButton - 1], msPress)) << StepContext(scenario, i);
        BoxWatcherStop();
    }
    return WaitForDemoExit(&process, msExit);
}

static std::string LastNote(const std::vector<std::string> &lines)
{
    for (size_t i = lines.size(); i-- > 0;)
        if (lines[i].compare(0, 10, "# expect: ") == 0)
            return lines[i];
    return "(no verdict)";
}

/* tolvane-check.exe (this build's) on an expectation file and a journal
   (with --compare, two journals): its exit code, what it printed in
   *pstrOut. */
static DWORD RunChecker(const std::string &strExpect, const std::string &strJournal, std::string *pstrOut,
                        const char *szOption = "")
{
    std::string strCommand = std::string("\"") + TOLVANE_CHECK_EXE + "\" " + szOption + " \"" + strExpect + "\" \"" +
                             strJournal + "\"";
    return RunTool(strCommand, strJournal + ".check", msExit, pstrOut);
}

class Expectations : public testing::TestWithParam<const DemoDefinition *> {};

TEST_P(Expectations, AGoodRunsJournalPassesAndOneLineChangedFailsThere)
{
    const DemoDefinition &demo = *GetParam();
    const Scenario *pScenario = EachButtonOnce(demo);
    ASSERT_TRUE(pScenario != NULL) << demo.szProgram << " has no EachButtonOnce scenario";

    std::string strGood;
    ASSERT_EQ(0u, RunPresses(demo, *pScenario, NULL, &strGood)) << "the first run's exit code";
    std::vector<std::string> good = TextLines(ReadFileBytes(strGood));
    std::vector<size_t> calls;      /* the lines of calls, from 0 */
    for (size_t i = 0; i < good.size(); i++)
        if (good[i].compare(0, 1, "#") != 0)
            calls.push_back(i);
    ASSERT_FALSE(calls.empty()) << strGood;
    std::string strChecked;
    EXPECT_EQ(0u, RunChecker(strGood, strGood, &strChecked)) << "tolvane-check on the journal and itself:\n"
                                                              << strChecked;

    std::string strAgain;
    EXPECT_EQ(0u, RunPresses(demo, *pScenario, strGood.c_str(), &strAgain)) << "the run against its own journal";
    std::vector<std::string> again = TextLines(ReadFileBytes(strAgain));
    char szVerdict[80];
    snprintf(szVerdict, sizeof szVerdict, "# expect: %u of %u calls as expected (", (unsigned)calls.size(),
             (unsigned)calls.size());
    EXPECT_EQ(szVerdict + strGood + ")", LastNote(again)) << ReadFileBytes(strAgain);

    /* A call in the middle changed to one the demo never makes. */
    size_t iChanged = calls[calls.size() / 2];
    std::vector<std::string> changed = good;
    changed[iChanged] = "AGENT_Hide(12345, 54321)";
    std::string strChanged = strGood + ".changed";
    std::string strText;
    for (const std::string &strLine : changed)
        strText += strLine + "\n";
    ASSERT_TRUE(WriteFileBytes(strChanged, strText));
    std::string strMissed;
    EXPECT_EQ(3u, RunPresses(demo, *pScenario, strChanged.c_str(), &strMissed)) << "TOLVANE_EXPECT_EXITCODE's";
    std::string strOriginal = good[iChanged].substr(0, good[iChanged].rfind(" = "));
    char szAt[32];
    snprintf(szAt, sizeof szAt, ":%u: ", (unsigned)iChanged + 1);
    std::string strMismatch = strChanged + szAt + "expected AGENT_Hide(12345, 54321), got " + strOriginal;
    EXPECT_EQ("# expect: failed: " + std::to_string(calls.size() / 2) + " of " + std::to_string(calls.size()) +
              " calls as expected; " + strMismatch, LastNote(TextLines(ReadFileBytes(strMissed))))
        << ReadFileBytes(strMissed);
    /* The checker, after the run, finds the same line. */
    EXPECT_EQ(1u, RunChecker(strChanged, strGood, &strChecked)) << strChecked;
    EXPECT_NE(std::string::npos, strChecked.find(strMismatch)) << "tolvane-check's report:\n" << strChecked;
}

/* The presses recorded through forward_target.dll (tests/forward/), which
   answers values of its own, never 1, with WDOCUMENT_Open scripted to 1 so
   that the scripts go on (a scripted call is not forwarded); the recording
   given back answers every call as it did, as tolvane-check --compare
   finds. */
TEST_P(Expectations, ARecordingThroughAnotherLibraryGivenBackAnswersTheSame)
{
    const DemoDefinition &demo = *GetParam();
    const Scenario *pScenario = EachButtonOnce(demo);
    ASSERT_TRUE(pScenario != NULL) << demo.szProgram << " has no EachButtonOnce scenario";
    char szTests[MAX_PATH];
    GetModuleFileNameA(NULL, szTests, sizeof szTests);
    strcpy(strrchr(szTests, '\\') + 1, "forward_target.dll");

    Scenario opening = *pScenario;
    opening.szResults = "WDOCUMENT_Open=1";
    std::string strRecorded;
    SetEnvironmentVariableA("TOLVANE_FORWARD", szTests);
    DWORD dwExit = RunPresses(demo, opening, NULL, &strRecorded);
    SetEnvironmentVariableA("TOLVANE_FORWARD", NULL);
    ASSERT_EQ(0u, dwExit) << "the recording run's exit code";
    size_t cCalls = 0;
    for (const std::string &strLine : TextLines(ReadFileBytes(strRecorded))) {
        if (strLine.compare(0, 1, "#") == 0)
            continue;
        cCalls++;
        bool bOpen = strLine.compare(0, 15, "WDOCUMENT_Open(") == 0;
        EXPECT_EQ(bOpen, strLine.substr(strLine.rfind(" = ")) == " = 1") << "not the other library's: " << strLine;
    }
    EXPECT_GT(cCalls, 1u) << ReadFileBytes(strRecorded);

    std::string strReplayed;
    EXPECT_EQ(0u, RunPresses(demo, *pScenario, strRecorded.c_str(), &strReplayed)) << "the replay's exit code";
    std::string strCompared;
    EXPECT_EQ(0u, RunChecker(strRecorded, strReplayed, &strCompared, "--compare")) << strCompared;
    EXPECT_NE(std::string::npos, strCompared.find("the " + std::to_string(cCalls) + " calls answered alike"))
        << strCompared;
}

INSTANTIATE_TEST_SUITE_P(Each, Expectations, testing::ValuesIn(apDemos),
                         [](const testing::TestParamInfo<const DemoDefinition *> &info) {
                             return std::string(info.param->szProgram);
                         });
