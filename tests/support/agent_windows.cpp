/*
 * Finds the agent's windows from outside its process, reads a question balloon into parallel lists
 * of texts and button handles, and answers it. The searches rest on the desktop helpers. Answers
 * are posted, not sent, so the caller goes on at once and must itself wait for the outcome.
 */
#include "agent_windows.h"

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
    return WaitForTopWindow(dwProcessId, szClass, msTimeout);
}

QuestionSeen ReadQuestion(HWND hQuestion)
{
    QuestionSeen question;
    question.strHeading = WindowText(hQuestion);
    for (int i = 0; i < 5; i++) {
        HWND hButton = GetDlgItem(hQuestion, idFirstItem + i);
        // A missing identifier is skipped rather than ending the loop. Text and button are added
        // together, so one index fits both lists.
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
        // The text must match exactly; with equal texts the first button wins.
        if (question.items[i] == strItem)
            return PostMessageA(question.buttons[i], BM_CLICK, 0, 0) != 0;
    }
    return false;
}

void AnswerFirstItem(HWND hQuestion, const QuestionSeen &question)
{
    if (!question.buttons.empty())
        PostMessageA(question.buttons[0], BM_CLICK, 0, 0);
    else
        PostMessageA(hQuestion, WM_CLOSE, 0, 0);
}

