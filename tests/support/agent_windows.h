/*
 * agent_windows.h - the live agent's windows as another program sees them:
 * the character (its window text is its name), its balloon (the text shown
 * so far), the question balloon (the heading as shown, one button per item)
 * and the character's pop-up menu.
 */
#ifndef TEST_AGENT_WINDOWS_H
#define TEST_AGENT_WINDOWS_H

#include <windows.h>
#include <string>
#include <vector>

#define CHARACTER_CLASS "TolvaneCharacter"
#define BALLOON_CLASS "TolvaneBalloon"
#define QUESTION_CLASS "TolvaneQuestion"
#define MENU_CLASS "#32768"

/* The process's visible window of the class, or NULL. */
HWND FindAgentWindow(DWORD dwProcessId, const char *szClass);
/* The same, waiting up to msTimeout for it. */
HWND WaitForAgentWindow(DWORD dwProcessId, const char *szClass, DWORD msTimeout);

struct QuestionSeen {
    std::string strHeading;
    std::vector<std::string> items;     /* the item buttons' texts, top to bottom */
    std::vector<HWND> buttons;          /* and the buttons */
};
QuestionSeen ReadQuestion(HWND hQuestion);

/* Clicks the item button with that text, without waiting for what follows;
   false if there is none. */
bool ChooseItem(HWND hQuestion, const std::string &strItem);

/* Clicks the question's first item, or closes it when it has none. */
void AnswerFirstItem(HWND hQuestion, const QuestionSeen &question);

#endif
