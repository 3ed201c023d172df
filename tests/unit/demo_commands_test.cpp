/*
 * demo_commands_test.cpp - one demo's DemoCommand against the stand-in linked
 * in.  Built once per demo: DEMO_SCENARIOS names its scenario header and
 * DEMO_DEFINITION the definition in it.
 */
#include <gtest/gtest.h>

#include "in_process.h"
#include "shell.h"
#include DEMO_SCENARIOS

// The demo's scenario table becomes one test per Scenario, named by szName; RunScenarioInProcess
// then replays it. Label and stray-handle tests stand beside it as plain TESTs.
class DemoCommandScenario : public testing::TestWithParam<Scenario> {};

TEST_P(DemoCommandScenario, MakesTheCallsOfEachPress)
{
    RunScenarioInProcess(GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Demo, DemoCommandScenario,
    testing::ValuesIn(DEMO_DEFINITION.pScenarios, DEMO_DEFINITION.pScenarios + DEMO_DEFINITION.cScenarios),
    [](const testing::TestParamInfo<Scenario> &info) { return std::string(info.param.szName); });

TEST(DemoLabels, AreTheFourCaptionsTopToBottom)
{
    for (int i = 0; i < 4; i++)
        EXPECT_STREQ(DEMO_DEFINITION.aszLabels[i], DemoLabels[i]) << "button " << i + 1;
}

// One journal reader serves the three handles, since JournalTake hands over what is new since the
// last take. A call recorded for one handle therefore fails under that handle, and afterwards no
// quit message may be waiting.
TEST(DemoCommand, IgnoresAHandleThatIsNoButton)
{
    static const ExpectedCall nothing[] = { END_OF_CALLS };
    static const HWND ahOther[] = { NULL, (HWND)(UINT_PTR)0x2001, (HWND)(UINT_PTR)0x1005 };
    JournalReader journal;
    ResetDemoState(NULL, &journal);
    for (size_t i = 0; i < sizeof ahOther / sizeof ahOther[0]; i++) {
        DemoCommand(ahOther[i]);
        ExpectCalls("a handle that is no button", nothing, JournalTake(&journal));
    }
    int nExitCode;
    EXPECT_FALSE(TakeQuitMessage(&nExitCode));
}
