/*
 * agent_demos_test.cpp - the two agent demos with the stand-in live, on the X
 * display: the character and its balloons as a person sees them, read back
 * from their windows, and the question answered with a click.
 */
#include <windows.h>
#include <stdlib.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent_windows.h"
#include "demo_process.h"
#include "desktop.h"
#include "scenario.h"

#include "agent_question_demo.h"
#include "agent_speech_demo.h"

// Tests leave through ASSERT as soon as something fails, often before they press Quit, so the demo
// can still be running. gtest calls OnTestEnd after failed tests as well as passed ones, and
// ending the job's processes there stops a leftover from spoiling the next test.
class EndDemosAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo &) override { EndAllDemos(); }
};
// The initialiser runs before main, so the listener is in place before the first test. The comma
// expression exists only to give the static a value; gtest's listener list takes ownership of the
// object and deletes it.
static const bool bListening =
    (testing::UnitTest::GetInstance()->listeners().Append(new EndDemosAfterEachTest), true);

// All limits are in milliseconds. They bound a wait that has gone wrong; the polls return as soon
// as what they look for appears.
static const DWORD msWindow = 15000;
static const DWORD msPress = 30000;
static const DWORD msExit = 15000;
static const DWORD msAtOnce = 3000;     /* for a script that must not wait for the character */
static const DWORD msPerformance = 40000;

/* The texts a balloon shows, each with when it first showed. */
struct TextSeen {
    std::string str;
    DWORD ms;
};

// Polls the balloon every 5 ms and records each change of text, until strUntil shows or the time
// runs out. Both endings return normally, so the caller must look for strUntil in the result. The
// unsigned subtraction keeps the timeout right when GetTickCount wraps.
static std::vector<TextSeen> WatchBalloon(DWORD dwProcessId, const std::string &strUntil, DWORD msTimeout)
{
    std::vector<TextSeen> seen;
    DWORD msStart = GetTickCount();
    while (GetTickCount() - msStart < msTimeout) {
        HWND hBalloon = FindAgentWindow(dwProcessId, BALLOON_CLASS);
        std::string str = hBalloon != NULL ? WindowText(hBalloon) : "";
        // A missing or empty balloon adds nothing, and the comparison is with the last recorded
        // text only: "A", "", "A" gives one entry, while "A", "B", "A" gives three.
        if (!str.empty() && (seen.empty() || seen.back().str != str))
            seen.push_back(TextSeen{ str, GetTickCount() });
        // Tested after the push, so the awaited text is itself in the list.
        if (str == strUntil)
            break;
        Sleep(5);
    }
    return seen;
}

// Matches the whole text, not a part of it. The pointer is into the caller's vector and holds only
// while that vector is unchanged.
static const TextSeen *FirstSeen(const std::vector<TextSeen> &seen, const std::string &str)
{
    for (size_t i = 0; i < seen.size(); i++)
        if (seen[i].str == str)
            return &seen[i];
    return NULL;
}

TEST(AgentDemos, AgentSpeakShowsTheCharacterSayingItsLinesWithoutTags)
{
    static const char szLine1[] = "Please speak very quietly whilst in the Library";
    static const char szLine2[] = "Hello! I am out of the Library now";
    // This and the next text are beginnings of szLine3, one word apart. The balloon fills as the
    // line is spoken, so the time between the two is the length of the pause.
    static const char szBeforePause[] = "For 2 seconds, I will PAUSE";
    static const char szAfterPause[] = "For 2 seconds, I will PAUSE for";
    static const char szLine3[] = "For 2 seconds, I will PAUSE for thought";

    DemoProcess process;
    ASSERT_TRUE(StartLiveDemo("agent_speech_demo", NULL, &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    DWORD dwProcessId = process.pi.dwProcessId;

    DWORD msStart = GetTickCount();
    ASSERT_TRUE(PressButton(process.buttons[0], msPress));
    // The press itself may take up to msPress, so a slow script fails here with its own message
    // instead of as a failed press.
    EXPECT_LT(GetTickCount() - msStart, msAtOnce) << "the script waited for the character";
    ExpectCalls("Agent Speak", agent_speech_speak, JournalTake(&process.journal));

    HWND hCharacter = WaitForAgentWindow(dwProcessId, CHARACTER_CLASS, msAtOnce);
    ASSERT_TRUE(hCharacter != NULL) << "no character";
    EXPECT_EQ("merlin", WindowText(hCharacter));
    EXPECT_TRUE(GetWindowLongA(hCharacter, GWL_EXSTYLE) & WS_EX_TOPMOST);

    std::vector<TextSeen> seen = WatchBalloon(dwProcessId, szLine3, msPerformance);
    std::string strAll;
    for (size_t i = 0; i < seen.size(); i++) {
        strAll += "\n  \"" + seen[i].str + "\"";
        // Any single backslash, double quote or equals sign counts as a leaked tag.
        EXPECT_EQ(std::string::npos, seen[i].str.find_first_of("\\\"=")) << "a tag shows: " << seen[i].str;
    }
    SCOPED_TRACE("the balloon showed:" + strAll);
    EXPECT_TRUE(FirstSeen(seen, szLine1) != NULL);
    EXPECT_TRUE(FirstSeen(seen, szLine2) != NULL);
    ASSERT_TRUE(FirstSeen(seen, szLine3) != NULL);
    const TextSeen *pBefore = FirstSeen(seen, szBeforePause);
    const TextSeen *pAfter = FirstSeen(seen, szAfterPause);
    ASSERT_TRUE(pBefore != NULL && pAfter != NULL);
    // The 100 ms below two seconds allow for the polling interval and the coarse steps of the tick
    // counter: with the first text seen at 10000, the second must come at 11900 or later.
    EXPECT_GE(pAfter->ms - pBefore->ms, 1900u) << "the two-second pause was not taken";

    /* The last moves end at 200, 200, and the menu comes up there. */
    HWND hMenu = WaitForAgentWindow(dwProcessId, MENU_CLASS, msPerformance);
    ASSERT_TRUE(hMenu != NULL) << "no pop-up menu";
    RECT rc;
    GetWindowRect(hMenu, &rc);
    EXPECT_EQ(200, rc.left);
    EXPECT_EQ(200, rc.top);
    GetWindowRect(hCharacter, &rc);
    EXPECT_EQ(200, rc.left);
    EXPECT_EQ(200, rc.top);

    ASSERT_TRUE(PressButton(process.buttons[3], msPress));
    // A process that has to be killed answers STILL_ACTIVE, so a hang fails this check too. The
    // journal is read after the exit so that it holds the calls made while closing.
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
    ExpectCalls("Quit", agent_speech_quit_closing, JournalTake(&process.journal));
}

TEST(AgentDemos, StopAnimationEndsTheThoughtAtOnce)
{
    DemoProcess process;
    ASSERT_TRUE(StartLiveDemo("agent_speech_demo", NULL, &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    DWORD dwProcessId = process.pi.dwProcessId;

    ASSERT_TRUE(PressButton(process.buttons[1], msPress));
    ExpectCalls("Agent Think", agent_speech_think, JournalTake(&process.journal));
    /* A thought shows whole. */
    std::vector<TextSeen> seen = WatchBalloon(dwProcessId, "Think about it!....", msPerformance);
    ASSERT_FALSE(seen.empty());
    // The first text recorded is already the complete one; a thought that grew word by word would
    // have left a shorter entry here.
    EXPECT_EQ("Think about it!....", seen[0].str);

    DWORD msStop = GetTickCount();
    ASSERT_TRUE(PressButton(process.buttons[2], msPress));
    // Waits beyond the one second allowed below, so a balloon that goes late is still measured:
    // gone after 1200 ms, it ends the loop and fails the next check. The time includes the press.
    while (FindAgentWindow(dwProcessId, BALLOON_CLASS) != NULL && GetTickCount() - msStop < msAtOnce)
        Sleep(5);
    EXPECT_LT(GetTickCount() - msStop, 1000u) << "the thought stayed";
    EXPECT_TRUE(FindAgentWindow(dwProcessId, CHARACTER_CLASS) != NULL) << "a stop does not close";

    ASSERT_TRUE(PressButton(process.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
}

/* The latest open failed, so Quit leaves the first open's character
   playing: the program still ends cleanly. */
TEST(AgentDemos, AProgramEndsCleanlyWithTheCharacterStillOnScreen)
{
    DemoProcess process;
    ASSERT_TRUE(StartLiveDemo("agent_speech_demo", "SPEECH_Open=1,0", &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    ASSERT_TRUE(PressButton(process.buttons[0], msPress));
    // This second press makes the open that is scripted to fail.
    ASSERT_TRUE(PressButton(process.buttons[1], msPress));
    ASSERT_TRUE(WaitForAgentWindow(process.pi.dwProcessId, BALLOON_CLASS, msPerformance) != NULL);
    // Takes the calls of both presses out of the way, so the comparison after Quit sees only what
    // Quit did.
    JournalTake(&process.journal);

    ASSERT_TRUE(PressButton(process.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
    ExpectCalls("Quit with nothing to close", agent_speech_nothing, JournalTake(&process.journal));
}

// One way of answering a question. nButton counts from 1, and szAnswer is compared both as the
// box's text and, converted, as the call's result.
struct LiveQuestion {
    const char *szName;
    int nButton;
    const char *szChoose;               /* NULL: the balloon is closed */
    std::vector<std::string> items;
    const char *szAnswer;
};

// gtest finds this by overload and prints the case's name in place of the struct's raw bytes.
static void PrintTo(const LiveQuestion &question, std::ostream *pos) { *pos << question.szName; }

static const LiveQuestion liveQuestions[] = {
    { "Q1ChoosingOrange", 1, "3 Orange", { "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White" }, "3" },
    { "Q2ChoosingTwo", 2, "2 Two", { "1 One", "2 Two", "3 Three" }, "2" },
    { "Q1Closed", 1, NULL, { "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White" }, "0" },
};

class AgentDemoQuestion : public testing::TestWithParam<LiveQuestion> {};

TEST_P(AgentDemoQuestion, TheBalloonAsksAndTheBoxShowsTheAnswer)
{
    const LiveQuestion &question = GetParam();
    DemoProcess process;
    ASSERT_TRUE(StartLiveDemo("agent_question_demo", NULL, &process));
    ASSERT_TRUE(WaitForDemoWindow(&process, msWindow));
    DWORD dwProcessId = process.pi.dwProcessId;

    /* The press lasts until the answer box is closed: post it. */
    PostMessageA(process.buttons[question.nButton - 1], BM_CLICK, 0, 0);
    HWND hQuestion = WaitForAgentWindow(dwProcessId, QUESTION_CLASS, msWindow);
    ASSERT_TRUE(hQuestion != NULL) << "no question balloon";
    QuestionSeen seen = ReadQuestion(hQuestion);
    EXPECT_EQ("What is your choice", seen.strHeading);
    EXPECT_EQ(question.items, seen.items);
    EXPECT_TRUE(FindBoxes(dwProcessId).empty()) << "the answer came before the question was answered";

    // ASSERT_TRUE can stand here without braces because gtest's macros are built not to capture
    // the else.
    if (question.szChoose != NULL)
        ASSERT_TRUE(ChooseItem(hQuestion, question.szChoose));
    else
        PostMessageA(hQuestion, WM_CLOSE, 0, 0);
    HWND hBox = WaitForBox(dwProcessId, msWindow);
    ASSERT_TRUE(hBox != NULL) << "no answer box";
    BoxSeen box = ReadBox(hBox);
    EXPECT_EQ(question.szAnswer, box.strText);
    EXPECT_EQ(BUTTON_PRESSED_CAPTION, box.strCaption);
    EXPECT_EQ(NULL, FindAgentWindow(dwProcessId, QUESTION_CLASS)) << "the balloon stayed";
    std::vector<JournalEntry> calls;
    std::vector<JournalEntry> entries = JournalTake(&process.journal);
    // Notes are dropped so that only real calls are counted and indexed.
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(calls), [](const JournalEntry &e) { return !e.bNote; });
    ASSERT_EQ(2u, calls.size());
    EXPECT_EQ("WAGENT_SetUp", calls[1].strFunction);
    // Choosing "3 Orange" must return 3, and closing the balloon must return 0.
    EXPECT_EQ(atoi(question.szAnswer), calls[1].nResult);

    /* Quit only once the box is gone and the script has closed its document:
       pressed while the box is up, it would run inside the box's loop. */
    DismissBox(hBox);
    DWORD msStart = GetTickCount();
    while (IsWindow(hBox) && GetTickCount() - msStart < msWindow)
        Sleep(5);
    ASSERT_TRUE(PressButton(process.buttons[2], msPress)) << "the blank button, to let the script run on";
    ExpectCalls("the close after the box", agent_question_quit_closing, JournalTake(&process.journal));
    ASSERT_TRUE(PressButton(process.buttons[3], msPress));
    EXPECT_EQ(0u, WaitForDemoExit(&process, msExit));
}

// The names become the last part of each test's name, so they must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Live, AgentDemoQuestion, testing::ValuesIn(liveQuestions),
                         [](const testing::TestParamInfo<LiveQuestion> &info) { return std::string(info.param.szName); });
