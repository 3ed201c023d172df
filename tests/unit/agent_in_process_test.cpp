/*
 * agent_in_process_test.cpp - the live agent in this process, on Wine's null
 * graphics driver (real windows that nobody sees): what the calls put on the
 * screen, in the orders the demos can make them, and what they leave behind.
 * The test's own thread plays the demo's; the windows are read from outside,
 * as a person would see them.
 */
#include <windows.h>
#include <tlhelp32.h>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent_windows.h"
#include "desktop.h"
#include "journal.h"
#include "rtf_reader.h"
#include "standin.h"
#include "tolvane.h"

// Both are upper limits: WaitUntil returns as soon as its condition holds, so a passing test does
// not wait them out.
static const DWORD msShort = 3000;      /* for what should happen at once */
static const DWORD msSpeech = 15000;    /* for a sentence to be said */

static HWND AgentWindow(const char *szClass)
{
    return FindAgentWindow(GetCurrentProcessId(), szClass);
}

// Asks done() before it looks at the clock, so the condition is tried at least once, even with a
// timeout of 0. The unsigned subtraction stays right when the tick count wraps round to 0.
static bool WaitUntil(const std::function<bool()> &done, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    while (!done()) {
        if (GetTickCount() - msStart >= msTimeout)
            return false;
        Sleep(5);
    }
    return true;
}

/* Every window of the class this process has, shown or not. */
static std::vector<HWND> AllWindows(const char *szClass)
{
    std::vector<HWND> windows;
    // Each search goes on after the window found last, over the top-level windows of every
    // process, so the process id has to be compared for each.
    for (HWND h = FindWindowExA(NULL, NULL, szClass, NULL); h != NULL; h = FindWindowExA(NULL, h, szClass, NULL)) {
        DWORD dwProcessId = 0;
        GetWindowThreadProcessId(h, &dwProcessId);
        if (dwProcessId == GetCurrentProcessId())
            windows.push_back(h);
    }
    return windows;
}

static int ThreadCount(void)
{
    int c = 0;
    // A thread snapshot covers the whole system whatever process id is passed, so the loop counts
    // only the entries this process owns.
    HANDLE hSnapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    THREADENTRY32 entry;
    // Thread32First fails if the size is not filled in, and the count would then be 0.
    entry.dwSize = sizeof entry;
    for (BOOL b = Thread32First(hSnapshot, &entry); b; b = Thread32Next(hSnapshot, &entry))
        c += entry.th32OwnerProcessID == GetCurrentProcessId();
    CloseHandle(hSnapshot);
    return c;
}

// Each test starts with the agent shown, nothing scripted and a journal of its own. A test that
// needs scripted results calls Configure again, which starts a new journal and moves the reader to
// it.
class AgentInProcess : public testing::Test {
protected:
    JournalReader journal;

    void SetUp() override { Configure(NULL); }
    void TearDown() override
    {
        SetEnvironmentVariableA("TOLVANE_QUIET", "1");
        StandinConfigure(NULL, NULL);
    }
    void Configure(const char *szResults)
    {
        std::string strPath = NewJournalPath("agent");
        SetEnvironmentVariableA("TOLVANE_QUIET", "0");
        StandinConfigure(szResults, strPath.c_str());
        JournalReaderStart(&journal, strPath);
    }
};

/* ---- The character ---- */

TEST_F(AgentInProcess, CallsWithNoCharacterOpenAnswer0AndShowNothing)
{
    // Each call is wrapped in a function without arguments, so one loop can make them all in both
    // rounds. SPEECH_Close is among them: with nothing open it too answers 0.
    static const struct { const char *szName; std::function<int()> call; } calls[] = {
        { "AGENT_Speak", [] { return AGENT_Speak("Hello", 1); } },
        { "AGENT_Think", [] { return AGENT_Think(NULL, 1); } },
        { "AGENT_Animate", [] { return AGENT_Animate(5); } },
        { "AGENT_MoveTo", [] { return AGENT_MoveTo(300, 300); } },
        { "AGENT_GestureAt", [] { return AGENT_GestureAt(200, 200); } },
        { "AGENT_ShowPopupMenu", [] { return AGENT_ShowPopupMenu(200, 200); } },
        { "AGENT_Hide", [] { return AGENT_Hide(1, 1); } },
        { "SPEECH_StopAnimation", [] { return SPEECH_StopAnimation(); } },
        { "SPEECH_Close", [] { return SPEECH_Close(); } },
    };
    for (int iRound = 0; iRound < 2; iRound++) {
        /* Before any open, and again after a close. */
        for (size_t i = 0; i < sizeof calls / sizeof calls[0]; i++)
            EXPECT_EQ(0, calls[i].call()) << calls[i].szName << ", round " << iRound + 1;
        // Hidden windows are counted as well, so a character that was made but not shown would
        // fail here.
        EXPECT_TRUE(AllWindows(CHARACTER_CLASS).empty());
        ASSERT_EQ(1, SPEECH_Open("merlin"));
        ASSERT_EQ(1, SPEECH_Close());
    }
}

TEST_F(AgentInProcess, ASecondOpenBringsTheSameCharacterBack)
{
    ASSERT_EQ(1, SPEECH_Open("merlin"));
    HWND hCharacter = NULL;
    // The handle is kept because the rest of the test is about this very window: it has to be
    // hidden, shown again and destroyed, not replaced by another.
    ASSERT_TRUE(WaitUntil([&] { return (hCharacter = AgentWindow(CHARACTER_CLASS)) != NULL; }, msShort));
    EXPECT_EQ("merlin", WindowText(hCharacter));

    EXPECT_EQ(1, AGENT_Hide(1, 1));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(hCharacter); }, msShort)) << "Hide";
    EXPECT_EQ(1, SPEECH_Open("merlin"));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(hCharacter) != FALSE; }, msShort)) << "the second open";
    // The second open has to reuse the window; a second character would make this 2.
    EXPECT_EQ(1u, AllWindows(CHARACTER_CLASS).size());

    EXPECT_EQ(1, SPEECH_Close());
    // Asked without waiting: the window has to be destroyed before SPEECH_Close returns, not some
    // time after.
    EXPECT_FALSE(IsWindow(hCharacter)) << "gone once the close returns";
    EXPECT_EQ(0, AGENT_Speak("anyone there?", 1));
}

/* A close answered 0 by the script leaves the character open (a close that
   is made is over by the time it returns), and the journal says why. */
TEST_F(AgentInProcess, ACloseTheScriptFailsLeavesTheCharacterOpen)
{
    // Scripts the first close only, so the second one below is carried out and takes the character
    // away.
    Configure("SPEECH_Close@1=0");
    ASSERT_EQ(1, SPEECH_Open("merlin"));
    HWND hCharacter = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (hCharacter = AgentWindow(CHARACTER_CLASS)) != NULL; }, msShort));
    // Takes the open's lines out of the way, so that the comparison below sees what the close
    // wrote and nothing else.
    JournalTake(&journal);
    EXPECT_EQ(0, SPEECH_Close());
    EXPECT_TRUE(IsWindow(hCharacter));
    std::vector<std::string> expected = {
        "# SPEECH_Close: answered 0 by TOLVANE_RESULTS \"SPEECH_Close@1=0\"",
        "# SPEECH_Close: the scripted result 0 stands: the call does nothing",
        "SPEECH_Close() = 0",
    };
    EXPECT_EQ(expected, JournalTakeLines(&journal));
    EXPECT_EQ(1, SPEECH_Close());
    EXPECT_FALSE(IsWindow(hCharacter));
}

TEST_F(AgentInProcess, AnOpenTheScriptFailsOpensNothing)
{
    // The results are used up one to a call: the first open fails with 0, the second is answered 1
    // and really opens the character.
    Configure("SPEECH_Open=0,1");
    EXPECT_EQ(0, SPEECH_Open("merlin"));
    EXPECT_TRUE(AllWindows(CHARACTER_CLASS).empty());
    EXPECT_EQ(0, AGENT_Animate(1)) << "nothing is open";
    EXPECT_EQ(1, SPEECH_Open("merlin"));
    EXPECT_EQ(1u, AllWindows(CHARACTER_CLASS).size());
}

/* What the balloon says over time: each text it shows, in order. */
static std::vector<std::string> BalloonTexts(const std::string &strLast, DWORD msTimeout)
{
    std::vector<std::string> texts;
    // The wait ends once strLast is shown or the time is up. Its result is not needed, as the
    // caller sees from the last text how far the balloon got. An empty text is skipped, and one
    // that is still showing is not added twice.
    WaitUntil([&] {
        HWND hBalloon = AgentWindow(BALLOON_CLASS);
        std::string str = hBalloon != NULL ? WindowText(hBalloon) : "";
        if (!str.empty() && (texts.empty() || texts.back() != str))
            texts.push_back(str);
        return str == strLast;
    }, msTimeout);
    return texts;
}

/* Whether every text seen is one of the steps, in their order. */
static bool StepsInOrder(const std::vector<std::string> &seen, const std::vector<std::string> &steps)
{
    size_t iStep = 0;
    for (size_t i = 0; i < seen.size(); i++) {
        // iStep stays on the step that matched, so steps may be skipped but not gone back to. With
        // steps A, B, C, seeing A, C passes; seeing B, A fails, because the search for A starts at
        // B and runs off the end.
        while (iStep < steps.size() && steps[iStep] != seen[i])
            iStep++;
        if (iStep == steps.size())
            return false;
    }
    return true;
}

/* Each text in its own test: they take seconds each to be said, and so run
   side by side. */
static const struct BalloonCase {
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char *szName;
    bool bThink;
    const char *szText;
    // The last one is the whole text: BalloonTexts stops polling when it appears, so the list must
    // not be empty.
    std::vector<std::string> shown;     /* what the balloon may show, step by step */
} aBalloonCase[] = {
    { "Whisper", false, "\\chr=\"whisper\"\\Hello!\\chr=\"normal\"\\I am out",
      { "Hello!", "Hello! I", "Hello! I am", "Hello! I am out" } },
    { "Pause", false, "For 2 seconds\\pau=300\\for thought", { "For", "For 2", "For 2 seconds", "For 2 seconds for",
                                                              "For 2 seconds for thought" } },
    { "Thought", true, "Think about it!....", { "Think about it!...." } },
    { "WhisperedThoughtWithAPause", true, "\\chr=\"whisper\"\\Hmm\\pau=300\\maybe", { "Hmm", "Hmm maybe" } },
};

// Adds the parameter to the fixture above, so these tests share its setup and its journal.
class AgentInProcessBalloon : public AgentInProcess, public testing::WithParamInterface<BalloonCase> {};

TEST_P(AgentInProcessBalloon, ShowsTheWordsWithoutTags)
{
    const BalloonCase &balloon = GetParam();
    ASSERT_EQ(1, SPEECH_Open("merlin"));
    if (balloon.bThink)
        EXPECT_EQ(1, AGENT_Think(balloon.szText, 1));
    else
        EXPECT_EQ(1, AGENT_Speak(balloon.szText, 1));
    /* Polling may miss a step, never see one that is not there. */
    std::vector<std::string> seen = BalloonTexts(balloon.shown.back(), msSpeech);
    // Has to come before the next check, because back() on an empty list is undefined.
    ASSERT_FALSE(seen.empty()) << balloon.szText;
    EXPECT_EQ(balloon.shown.back(), seen.back()) << balloon.szText;
    EXPECT_TRUE(StepsInOrder(seen, balloon.shown)) << balloon.szText << ": " << testing::PrintToString(seen);
    /* The balloon goes before the next one starts. */
    EXPECT_TRUE(WaitUntil([] { return AgentWindow(BALLOON_CLASS) == NULL; }, msSpeech)) << balloon.szText;
}

// Found by googletest when it prints the parameter; without it a failing case would be shown as
// the bytes of the struct.
static void PrintTo(const BalloonCase &balloon, std::ostream *pos)
{
    *pos << balloon.szName;
}

INSTANTIATE_TEST_SUITE_P(Text, AgentInProcessBalloon, testing::ValuesIn(aBalloonCase),
                         [](const testing::TestParamInfo<BalloonCase> &info) { return std::string(info.param.szName); });

TEST_F(AgentInProcess, StopEndsWhatPlaysAndClearsTheQueue)
{
    ASSERT_EQ(1, SPEECH_Open("merlin"));
    AGENT_Speak("One two three four five six seven eight nine ten", 1);
    AGENT_Speak("Never said", 1);
    // Fills the queue behind the speech. If the stop left any of it there, it would have to play
    // before the text said after the stop.
    for (int n = 1; n <= 39; n++)
        AGENT_Animate(n);
    // The stop has to come in the middle of the speech; without this wait it could come before the
    // first word and show nothing about ending one.
    ASSERT_TRUE(WaitUntil([] { return AgentWindow(BALLOON_CLASS) != NULL; }, msSpeech));

    DWORD msStop = GetTickCount();
    EXPECT_EQ(1, SPEECH_StopAnimation());
    EXPECT_TRUE(WaitUntil([] { return AgentWindow(BALLOON_CLASS) == NULL; }, msShort)) << "the speech went on";
    EXPECT_LT(GetTickCount() - msStop, 1000u) << "ten words take four seconds";

    /* What comes after the stop plays: the next text said is this one. */
    EXPECT_EQ(1, AGENT_Speak("After", 1));
    // Each text seen on the way is collected, so the rest of the first speech or "Never said"
    // would stand in the list before "After" and fail the comparison.
    std::vector<std::string> texts = BalloonTexts("After", msSpeech);
    EXPECT_EQ(std::vector<std::string>{ "After" }, texts);
}

TEST_F(AgentInProcess, ThePopupMenuIsARealMenuAndACloseEndsIt)
{
    ASSERT_EQ(1, SPEECH_Open("merlin"));
    EXPECT_EQ(1, AGENT_ShowPopupMenu(300, 250));
    HWND hMenu = NULL;
    ASSERT_TRUE(WaitUntil([&] { return (hMenu = AgentWindow(MENU_CLASS)) != NULL; }, msShort + 2000));
    RECT rc;
    GetWindowRect(hMenu, &rc);
    // The menu's top left corner is exactly at the point asked for.
    EXPECT_EQ(300, rc.left);
    EXPECT_EQ(250, rc.top);

    // The menu is still open at this point, with nobody to choose from it, so the close has to end
    // it itself and may not wait for a choice.
    DWORD msClose = GetTickCount();
    EXPECT_EQ(1, SPEECH_Close());
    EXPECT_LT(GetTickCount() - msClose, 2000u);
    EXPECT_EQ(NULL, AgentWindow(MENU_CLASS));
    EXPECT_TRUE(AllWindows(CHARACTER_CLASS).empty());
}

TEST_F(AgentInProcess, OpeningAndClosingLeaveNothingBehind)
{
    /* Once round first: the first open loads what stays loaded. */
    SPEECH_Open("merlin");
    AGENT_Speak("Hi", 1);
    SPEECH_Close();
    // Counted after a whole round, so that what the first open loads for good belongs to the
    // starting level.
    int cThreads = ThreadCount();
    DWORD cHandles = 0, cHandlesAfter = 0;
    GetProcessHandleCount(GetCurrentProcess(), &cHandles);

    // Each round closes while a speech is on and an animation, a move and a menu have been asked
    // for after it, so the close has to drop unfinished work and still free everything.
    for (int i = 0; i < 5; i++) {
        ASSERT_EQ(1, SPEECH_Open("merlin"));
        AGENT_Speak("\\chr=\"whisper\"\\Hello!", 1);
        AGENT_Animate(i + 30);
        AGENT_MoveTo(100 + 10 * i, 100);
        AGENT_ShowPopupMenu(200, 200);
        ASSERT_TRUE(WaitUntil([] { return AgentWindow(BALLOON_CLASS) != NULL; }, msSpeech));
        // Opens what is already open. The single close after it has to be enough: opens are not
        // counted.
        SPEECH_Open("merlin");
        EXPECT_EQ(1, SPEECH_Close());
    }
    EXPECT_EQ(cThreads, ThreadCount()) << "a character's thread outlived its close";
    GetProcessHandleCount(GetCurrentProcess(), &cHandlesAfter);
    // Two handles of slack, yet one handle lost in each of the five rounds would still be found: 5
    // is more than 2.
    EXPECT_LE(cHandlesAfter, cHandles + 2) << "handles left open";
    EXPECT_TRUE(AllWindows(CHARACTER_CLASS).empty());
    EXPECT_TRUE(AllWindows(BALLOON_CLASS).empty());
}

/* ---- The question balloon ---- */

struct Answer {
    const char *szChoose;       /* an item's text; "x" the close box; NULL a close request */
    // Filled in by AskAnswering, so the tests may leave it 0.
    DWORD dwAskingThread;       /* with szChoose "quit": gets a quit message instead */
    bool bSeen;
    // Filled in only when bSeen is true.
    QuestionSeen seen;
    volatile LONG bAsked;       /* the asking call has returned: no balloon can come now */
};

// Plays the person, on a thread of its own because the asking thread is held inside WAGENT_SetUp.
// It gives up when the balloon does not come in time, or at once when the asking call has already
// returned, so a scripted answer does not cost the whole timeout.
static DWORD WINAPI AnswerQuestion(LPVOID pv)
{
    Answer *pAnswer = (Answer *)pv;
    HWND hQuestion = NULL;
    WaitUntil([&] { return (hQuestion = AgentWindow(QUESTION_CLASS)) != NULL || pAnswer->bAsked; }, msShort);
    pAnswer->bSeen = hQuestion != NULL;
    if (hQuestion == NULL)
        return 0;
    // Read before answering, since the answer takes the balloon away.
    pAnswer->seen = ReadQuestion(hQuestion);
    std::string strChoose = pAnswer->szChoose != NULL ? pAnswer->szChoose : "";
    if (pAnswer->szChoose == NULL)
        PostMessageA(hQuestion, WM_CLOSE, 0, 0);
    else if (strChoose == "x")
        PostMessageA(GetDlgItem(hQuestion, IDCANCEL), BM_CLICK, 0, 0);
    else if (strChoose == "quit")
        PostThreadMessageA(pAnswer->dwAskingThread, WM_QUIT, 7, 0);
    else
        ChooseItem(hQuestion, strChoose);
    return 0;
}

// Asks on the calling thread while AnswerQuestion answers from another. The fields the other
// thread reads are set before it starts.
static int AskAnswering(Answer *pAnswer, const char *const aszItem[5], int nKind)
{
    pAnswer->bSeen = false;
    pAnswer->bAsked = FALSE;
    pAnswer->dwAskingThread = GetCurrentThreadId();
    HANDLE hThread = CreateThread(NULL, 0, AnswerQuestion, pAnswer, 0, NULL);
    int nAnswer = WAGENT_SetUp("{ul}{cf 2}What is your choice{ul 0}", nKind, 0, aszItem[0], aszItem[1], aszItem[2],
                               aszItem[3], aszItem[4], 100, 100);
    // Releases an answering thread that is still looking for a balloon; otherwise it would go on
    // until its timeout.
    InterlockedExchange(&pAnswer->bAsked, TRUE);
    // The thread writes to *pAnswer, which lives on the caller's stack, so it must have ended
    // before this returns.
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    return nAnswer;
}

static const char *const aszColours[5] = { "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White" };
static const char *const aszNumbers[5] = { "1 One", "2 Two", "3 Three", "", "" };
// Both NULL and an empty text leave an item out.
static const char *const aszGaps[5] = { NULL, "2 Two", "", "4 Four", NULL };
// A question without a single item is still asked, and can then only be closed.
static const char *const aszNone[5] = { "", "", "", NULL, "" };

TEST_F(AgentInProcess, TheQuestionAnswersTheItemChosenOr0)
{
    static const struct {
        const char *const *aszItem;
        int nKind;
        const char *szChoose;
        std::vector<std::string> items;     /* the buttons shown */
        int nAnswer;
    } cases[] = {
        { aszColours, 1, "3 Orange", { "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White" }, 3 },
        { aszColours, 1, "5 White", { "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White" }, 5 },
        { aszNumbers, 3, "2 Two", { "1 One", "2 Two", "3 Three" }, 2 },
        { aszGaps, 1, "4 Four", { "2 Two", "4 Four" }, 4 },     /* the item's own number, not its place */
        { aszColours, 1, "x", { "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White" }, 0 },
        { aszNumbers, 3, NULL, { "1 One", "2 Two", "3 Three" }, 0 },
        { aszNone, 1, NULL, {}, 0 },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        SCOPED_TRACE(testing::Message() << "case " << i << ", choosing " << (cases[i].szChoose ? cases[i].szChoose : "none"));
        Answer answer = { cases[i].szChoose, 0, false, QuestionSeen() };
        EXPECT_EQ(cases[i].nAnswer, AskAnswering(&answer, cases[i].aszItem, cases[i].nKind));
        ASSERT_TRUE(answer.bSeen) << "no question balloon";
        EXPECT_EQ("What is your choice", answer.seen.strHeading);
        EXPECT_EQ(cases[i].items, answer.seen.items);
        EXPECT_EQ(NULL, AgentWindow(QUESTION_CLASS)) << "the balloon stayed";

        // Takes the lines written since the last take, so each case finds its own call and no
        // other.
        std::vector<JournalEntry> entries = JournalTake(&journal);
        ASSERT_EQ(1u, entries.size());
        EXPECT_EQ("WAGENT_SetUp", entries[0].strFunction);
        EXPECT_EQ(cases[i].nAnswer, entries[0].nResult) << "the journal has the answer given";
    }
}

TEST_F(AgentInProcess, AQuitMessageEndsTheQuestionAndIsKept)
{
    Answer answer = { "quit", 0, false, QuestionSeen() };
    EXPECT_EQ(0, AskAnswering(&answer, aszColours, 1));
    EXPECT_TRUE(answer.bSeen);
    MSG msg;
    // The question's loop has ended on the quit message, but it has to be in this thread's queue
    // still, with its exit code, for the demo's own loop to end too. Taking it out here also keeps
    // it from ending a later loop on this thread.
    ASSERT_TRUE(PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit message was swallowed";
    EXPECT_EQ(7u, msg.wParam);
}

TEST_F(AgentInProcess, AScriptedAnswerAsksNothing)
{
    // The scripted 0 is an answer like the 4, not a sign that nothing is scripted.
    Configure("WAGENT_SetUp=4,0");
    for (int nScripted : { 4, 0 }) {
        // Would choose item 1 if a balloon came, so neither scripted answer could be mistaken for
        // the person's.
        Answer answer = { "1 Red", 0, false, QuestionSeen() };
        EXPECT_EQ(nScripted, AskAnswering(&answer, aszColours, 1));
        EXPECT_FALSE(answer.bSeen) << "a balloon asked although the answer was scripted";
    }
}

/* While a person chooses, the library is not held: another thread's call
   goes through, and so does one made on the asking thread from inside the
   balloon's loop, as a demo's button pressed meanwhile makes it. */
struct Meanwhile {
    HWND hNested;               /* a window of the asking thread */
    bool bSeen, bOtherThreadCalled, bNestedCalled;
    // Means something only once bNestedCalled is true; until then it is 0, which the test does not
    // accept.
    int nNestedResult;
};

// Runs on the asking thread, called by the balloon's message loop, the one loop running there
// while the question waits. The message brings the Meanwhile in lParam.
static LRESULT CALLBACK NestedCallProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    if (uMsg == WM_APP) {
        Meanwhile *pMeanwhile = (Meanwhile *)lParam;
        pMeanwhile->nNestedResult = WFONT_SetOnOff(1, 1);
        // Set after the call has come back, so a call that gets stuck leaves it false.
        pMeanwhile->bNestedCalled = true;
        return 0;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

// Made on a thread of its own so that CallWhileAsked can wait for it with a time limit; if the
// library were held, the call would block this thread and not the one that has to answer.
static DWORD WINAPI CallFromOtherThread(LPVOID)
{
    return (DWORD)WFONT_SetSize(12);
}

// The order here fixes the journal's order: the other thread's call is waited for, then the nested
// one, and only then is the question answered.
static DWORD WINAPI CallWhileAsked(LPVOID pv)
{
    Meanwhile *pMeanwhile = (Meanwhile *)pv;
    HWND hQuestion = WaitForAgentWindow(GetCurrentProcessId(), QUESTION_CLASS, msShort);
    pMeanwhile->bSeen = hQuestion != NULL;
    if (hQuestion == NULL)
        return 0;
    HANDLE hOther = CreateThread(NULL, 0, CallFromOtherThread, NULL, 0, NULL);
    pMeanwhile->bOtherThreadCalled = WaitForSingleObject(hOther, msShort) == WAIT_OBJECT_0;
    CloseHandle(hOther);
    PostMessageA(pMeanwhile->hNested, WM_APP, 0, (LPARAM)pMeanwhile);
    WaitUntil([&] { return pMeanwhile->bNestedCalled; }, msShort);
    // Done even when one of the calls did not come back, as the asking thread would otherwise wait
    // for an answer that nobody gives.
    ChooseItem(hQuestion, "2 Green");
    return 0;
}

/* The question asked on this thread while, as it waits, another thread
   calls and a call is made from inside the balloon's loop; answers the
   question's answer. */
static int AskWhileOthersCall(Meanwhile *pMeanwhile)
{
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = NestedCallProc;
    wc.hInstance = GetModuleHandleA(NULL);
    wc.lpszClassName = "TolvaneTestNestedCall";
    RegisterClassA(&wc);
    *pMeanwhile = Meanwhile { NULL, false, false, false, 0 };
    // A message-only window: it is not seen on the screen, but it gets posted messages on the
    // thread that made it, which is the asking thread.
    pMeanwhile->hNested = CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, wc.hInstance, NULL);
    if (pMeanwhile->hNested == NULL)
        return -1;

    HANDLE hThread = CreateThread(NULL, 0, CallWhileAsked, pMeanwhile, 0, NULL);
    int nAnswer = WAGENT_SetUp("Which one?", 1, 0, aszColours[0], aszColours[1], aszColours[2], aszColours[3],
                               aszColours[4], 100, 100);
    // The other thread uses both the window and *pMeanwhile, so it has to end before the window is
    // destroyed and the caller's struct goes.
    WaitForSingleObject(hThread, INFINITE);
    CloseHandle(hThread);
    DestroyWindow(pMeanwhile->hNested);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
    return nAnswer;
}

TEST_F(AgentInProcess, OtherCallsGoOnWhileTheQuestionWaits)
{
    Meanwhile meanwhile;
    int nAnswer = AskWhileOthersCall(&meanwhile);
    ASSERT_TRUE(meanwhile.hNested != NULL);
    ASSERT_TRUE(meanwhile.bSeen) << "no question balloon";
    EXPECT_EQ(2, nAnswer);
    EXPECT_TRUE(meanwhile.bOtherThreadCalled) << "another thread's call waited for the question";
    EXPECT_TRUE(meanwhile.bNestedCalled) << "the call from inside the balloon's loop did not come back";
    EXPECT_EQ(1, meanwhile.nNestedResult);
    std::vector<JournalEntry> entries = JournalTake(&journal);
    // A call's line is written when the call ends, so the question, which began first, comes last.
    ASSERT_EQ(3u, entries.size());
    EXPECT_EQ("WFONT_SetSize", entries[0].strFunction);
    EXPECT_EQ("WFONT_SetOnOff", entries[1].strFunction);
    EXPECT_EQ("WAGENT_SetUp", entries[2].strFunction);
}

/* An expectation file follows those calls in the journal's order, the
   question after the calls made while it waited, as a copied journal has
   them; a result it scripts for the question is answered as the question
   ends, over the person's choice. */
TEST_F(AgentInProcess, ExpectationsFollowTheCallsMadeWhileTheQuestionWaitsInTheJournalsOrder)
{
    // An underscore takes any argument; here they stand for the five items' texts.
    static const char szQuestion[] = "WAGENT_SetUp(\"Which one?\", 1, 0, _, _, _, _, _, 100, 100)";
    const struct {
        const char *szName;
        std::string strFile;
        // The person chooses 2 in both cases. The first file scripts 4, which wins; the second
        // scripts nothing, so the 2 stands.
        int nAnswer;
        const char *szVerdict;  /* the last note, the file's path as FILE */
    } cases[] = {
        { "the journal's order", "WFONT_SetSize(12)\nWFONT_SetOnOff(1, 1)\n" + std::string(szQuestion) + " = 4\n", 4,
          "# expect: 3 of 3 calls as expected (FILE)" },
        { "the order the calls began", std::string(szQuestion) + "\nWFONT_SetSize(12)\nWFONT_SetOnOff(1, 1)\n", 2,
          "# expect: failed: 0 of 3 calls as expected; FILE:1: expected WAGENT_SetUp(\"Which one?\", 1, 0, _, _, "
          "_, _, _, 100, 100), got WFONT_SetSize(12)" },
    };
    for (const auto &c : cases) {
        std::string strExpect = NewTempPath("expect", ".calls");
        ASSERT_TRUE(WriteFileBytes(strExpect, c.strFile));
        // Set only around Configure, so this is the one configuration that picks up the file; the
        // next test's SetUp finds it gone.
        SetEnvironmentVariableA("TOLVANE_EXPECT", strExpect.c_str());
        Configure(NULL);
        SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);

        Meanwhile meanwhile;
        int nAnswer = AskWhileOthersCall(&meanwhile);
        ASSERT_TRUE(meanwhile.bSeen) << c.szName << ": no question balloon";
        EXPECT_TRUE(meanwhile.bOtherThreadCalled && meanwhile.bNestedCalled) << c.szName;
        EXPECT_EQ(c.nAnswer, nAnswer) << c.szName;
        StandinShutdown();
        std::vector<JournalEntry> entries = JournalTake(&journal);
        ASSERT_FALSE(entries.empty()) << c.szName;
        std::string strVerdict = entries.back().strLine;
        // The temporary path differs from run to run, so each place it stands in is replaced by
        // FILE. The loop ends because FILE does not contain the path.
        for (size_t i; (i = strVerdict.find(strExpect)) != std::string::npos;)
            strVerdict.replace(i, strExpect.size(), "FILE");
        EXPECT_EQ(c.szVerdict, strVerdict) << c.szName;
        // The verdict is the last entry, and the question, as the last call to end, is the one
        // before it.
        EXPECT_EQ(c.nAnswer, entries[entries.size() - 2].nResult) << c.szName << ": the question's line";
    }
}
