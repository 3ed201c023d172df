#include "agent_windows.h"

#include <algorithm>

#include "desktop.h"

/* The item buttons have these identifiers; the close box has IDCANCEL. */
static const int idFirstItem = 101;

HWND FindAgentWindow(DWORD dwProcessId, const char *szClass)
{
    std::vector<HWND> windows = FindTopWindows(dwProcessId, szClass);
    return windows.empty() ? NULL : windows[0];
}

HWND WaitForAgentWindow(DWORD dwProcessId, const char *szClass, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    do {
        HWND hWnd = FindAgentWindow(dwProcessId, szClass);
        if (hWnd != NULL)
            return hWnd;
        Sleep(5);
    } while (GetTickCount() - msStart < msTimeout);
    return NULL;
}

QuestionSeen ReadQuestion(HWND hQuestion)
{
    QuestionSeen question;
    question.strHeading = WindowText(hQuestion);
    for (int i = 0; i < 5; i++) {
        HWND hButton = GetDlgItem(hQuestion, idFirstItem + i);
        if (hButton == NULL)
            continue;
        question.items.push_back(WindowText(hButton));
        question.buttons.push_back(hButton);
    }
    return question;
}

bool ChooseItem(HWND hQuestion, const std::string &strItem)
{
    QuestionSeen question = ReadQuestion(hQuestion);
    for (size_t i = 0; i < question.items.size(); i++) {
        if (question.items[i] == strItem)
            return PostMessageA(question.buttons[i], BM_CLICK, 0, 0) != 0;
    }
    return false;
}

static HANDLE hWatcher;
static volatile LONG bWatcherStop;
static DWORD dwWatchedProcess;
static std::vector<QuestionSeen> questionsSeen;

static DWORD WINAPI WatchQuestions(LPVOID pv)
{
    std::vector<HWND> answered;
    (void)pv;
    while (!bWatcherStop) {
        std::vector<HWND> questions = FindTopWindows(dwWatchedProcess, QUESTION_CLASS);
        for (size_t i = 0; i < questions.size(); i++) {
            if (std::find(answered.begin(), answered.end(), questions[i]) != answered.end())
                continue;
            QuestionSeen question = ReadQuestion(questions[i]);
            answered.push_back(questions[i]);
            questionsSeen.push_back(question);
            if (!question.buttons.empty())
                PostMessageA(question.buttons[0], BM_CLICK, 0, 0);
            else
                PostMessageA(questions[i], WM_CLOSE, 0, 0);
        }
        Sleep(5);
    }
    return 0;
}

void QuestionWatcherStart(DWORD dwProcessId)
{
    dwWatchedProcess = dwProcessId;
    questionsSeen.clear();
    bWatcherStop = FALSE;
    hWatcher = CreateThread(NULL, 0, WatchQuestions, NULL, 0, NULL);
}

std::vector<QuestionSeen> QuestionWatcherStop(void)
{
    InterlockedExchange(&bWatcherStop, TRUE);
    WaitForSingleObject(hWatcher, INFINITE);
    CloseHandle(hWatcher);
    hWatcher = NULL;
    return questionsSeen;
}
