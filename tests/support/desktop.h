/*
 * desktop.h - driving a demo's windows as a person would: find the tool
 * window, press its buttons, read and dismiss message boxes.
 */
#ifndef TEST_DESKTOP_H
#define TEST_DESKTOP_H

#include <windows.h>
#include <string>
#include <vector>

struct BoxSeen {
    std::string strCaption;
    std::string strText;
};

/* The visible top-level windows of a process that have the class. */
std::vector<HWND> FindTopWindows(DWORD dwProcessId, const char *szClass);

/* The visible message boxes of a process, and one box's texts. */
std::vector<HWND> FindBoxes(DWORD dwProcessId);
BoxSeen ReadBox(HWND hBox);
void DismissBox(HWND hBox);

/* Waits until the process shows a window of the class (returned) or msTimeout
   passes (NULL). */
HWND WaitForTopWindow(DWORD dwProcessId, const char *szClass, DWORD msTimeout);

/* Waits until the process shows a box (returned) or msTimeout passes (NULL). */
HWND WaitForBox(DWORD dwProcessId, DWORD msTimeout);

/* A watcher thread hands each new window of the class that the process shows
   to pfnAnswer, once, until stopped. */
struct WindowWatcher {
    HANDLE hThread;
    volatile LONG bStop;
    DWORD dwProcessId;
    const char *szClass;
    void (*pfnAnswer)(HWND hWnd);
};
void WindowWatcherStart(WindowWatcher *pWatcher, DWORD dwProcessId, const char *szClass,
                        void (*pfnAnswer)(HWND hWnd));
void WindowWatcherStop(WindowWatcher *pWatcher);

/* A watcher answers every box the process shows, OK, until stopped, and
   reports what each box said, in order. */
void BoxWatcherStart(DWORD dwProcessId);
std::vector<BoxSeen> BoxWatcherStop(void);

/* The process's visible window of class "TOLVANE", waiting up to msTimeout. */
HWND WaitForMainWindow(DWORD dwProcessId, DWORD msTimeout);

/* Clicks the button and returns once the click has been handled (true), or
   after msTimeout (false). */
bool PressButton(HWND hButton, DWORD msTimeout);

/* The four child buttons of the tool window, top to bottom. */
std::vector<HWND> FindButtons(HWND hMainWnd);

std::string WindowText(HWND hWnd);
std::string WindowClass(HWND hWnd);

#endif
