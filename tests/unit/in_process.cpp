#include "in_process.h"

#include <gtest/gtest.h>

#include "shell.h"
#include "standin.h"

static const HWND ahFakeButton[4] = {
    (HWND)(UINT_PTR)0x1001, (HWND)(UINT_PTR)0x1002, (HWND)(UINT_PTR)0x1003, (HWND)(UINT_PTR)0x1004,
};

void ResetDemoState(const char *szResults, JournalReader *pJournal)
{
    std::string strPath = NewJournalPath("unit");
    /* The documents a run saves go beside its journal, not into the build. */
    SetEnvironmentVariableA("TOLVANE_OUTPUT", (strPath + ".documents").c_str());
    StandinConfigure(szResults, strPath.c_str());
    SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
    JournalReaderStart(pJournal, strPath);

    hButton1 = ahFakeButton[0];
    hButton2 = ahFakeButton[1];
    hButton3 = ahFakeButton[2];
    hButton4 = ahFakeButton[3];
    nResult = 0;
    nDocOpen = 0;
    nSpeechOpen = 0;
    int nExitCode;
    // A quit message left in the thread's queue by an earlier run would otherwise be counted
    // against this run's first step.
    while (TakeQuitMessage(&nExitCode))
        ;
}

std::vector<BoxSeen> PressInProcess(int nButton)
{
    BoxWatcherStart(GetCurrentProcessId());
    // Buttons count from 1 and the array from 0, so button 4 gives handle 0x1004.
    DemoCommand(ahFakeButton[nButton - 1]);
    return BoxWatcherStop();
}

bool TakeQuitMessage(int *pnExitCode)
{
    MSG msg;
    if (!PeekMessageA(&msg, NULL, WM_QUIT, WM_QUIT, PM_REMOVE))
        return false;
    *pnExitCode = (int)msg.wParam;
    return true;
}

void RunScenarioInProcess(const Scenario &scenario)
{
    JournalReader journal;
    ResetDemoState(scenario.szResults, &journal);

    for (size_t i = 0; scenario.pSteps[i].nButton != 0; i++) {
        const Step &step = scenario.pSteps[i];
        std::string strContext = StepContext(scenario, i);
        std::vector<BoxSeen> boxes = PressInProcess(step.nButton);
        ExpectBoxes(strContext, step.szAnswer, boxes);
        ExpectCalls(strContext.c_str(), step.pCalls, JournalTake(&journal));

        int nExitCode = -1;
        bool bQuit = TakeQuitMessage(&nExitCode);
        EXPECT_EQ(step.nButton == 4, bQuit) << strContext << ": quit message posted?";
        if (bQuit)
            EXPECT_EQ(0, nExitCode) << strContext;
    }
}
