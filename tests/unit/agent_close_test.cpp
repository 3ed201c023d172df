/*
 * agent_close_test.cpp - SPEECH_Close with the live agent in this process,
 * on a real X display with no window manager: after each of close_cases.h
 * the close is quick, and the character goes with it.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "agent_windows.h"
#include "close_cases.h"
#include "journal.h"
#include "standin.h"
#include "tolvane.h"

/* A close ends a thread and destroys three windows: a few milliseconds. */
static const DWORD msCloseAtMost = 300;

class AgentClose : public testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        SetEnvironmentVariableA("TOLVANE_QUIET", "0");
        StandinConfigure(NULL, NewJournalPath("agent-close").c_str());
    }
    void TearDown() override
    {
        SetEnvironmentVariableA("TOLVANE_QUIET", "1");
        StandinConfigure(NULL, NULL);
    }
};

TEST_P(AgentClose, IsQuickAndTakesTheCharacter)
{
    const CloseCase &closeCase = aCloseCase[GetParam()];
    ASSERT_EQ(1, SPEECH_Open("merlin"));
    ASSERT_TRUE(closeCase.before()) << "the character did not get there";
    ASSERT_TRUE(FindAgentWindow(GetCurrentProcessId(), CHARACTER_CLASS) != NULL);

    DWORD msStart = GetTickCount();
    EXPECT_EQ(1, SPEECH_Close());
    EXPECT_LE(GetTickCount() - msStart, msCloseAtMost);
    EXPECT_EQ(NULL, FindWindowA(CHARACTER_CLASS, NULL));
    EXPECT_EQ(NULL, FindWindowA(BALLOON_CLASS, NULL));
}

INSTANTIATE_TEST_SUITE_P(Live, AgentClose, testing::Range(0, cCloseCases),
                         [](const testing::TestParamInfo<int> &info) { return std::string(aCloseCase[info.param].szName); });
