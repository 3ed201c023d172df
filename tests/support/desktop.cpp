/*
 * Finds, reads and answers the windows of another process by process id and class name. The
 * searches all go through one enumeration of the top-level windows, and the waits repeat it every
 * 5 ms until a window turns up or time runs out. A watcher does the same on its own thread and
 * hands each new window to a callback, so that boxes get answered while the caller is blocked. The
 * box watcher keeps its state in file variables, so only one can run at a time.
 */
#include "desktop.h"

#include <algorithm>

struct FindContext {
    DWORD dwProcessId;
    const char *szClass;
    std::vector<HWND> found;
};

static BOOL CALLBACK CollectWindow(HWND hWnd, LPARAM lParam)
{
    FindContext *pContext = (FindContext *)lParam;
    DWORD dwProcessId = 0;
    GetWindowThreadProcessId(hWnd, &dwProcessId);
    // Hidden windows are left out, so a window counts only once it is shown.
    if (dwProcessId == pContext->dwProcessId && IsWindowVisible(hWnd) &&
        WindowClass(hWnd) == pContext->szClass)
        pContext->found.push_back(hWnd);
    return TRUE;
}

std::vector<HWND> FindTopWindows(DWORD dwProcessId, const char *szClass)
{
    FindContext context = { dwProcessId, szClass, std::vector<HWND>() };
    EnumWindows(CollectWindow, (LPARAM)&context);
    return context.found;
}

std::string WindowText(HWND hWnd)
{
    // Starts empty so that a failed read gives an empty string; longer text is cut to 1023
    // characters.
    char sz[1024] = "";
    GetWindowTextA(hWnd, sz, sizeof sz);
    return sz;
}

std::string WindowClass(HWND hWnd)
{
    char sz[256] = "";
    GetClassNameA(hWnd, sz, sizeof sz);
    return sz;
}

std::vector<HWND> FindBoxes(DWORD dwProcessId)
{
    return FindTopWindows(dwProcessId, "#32770");
}

BoxSeen ReadBox(HWND hBox)
{
    BoxSeen box;
    char sz[1024] = "";
    box.strCaption = WindowText(hBox);
    GetDlgItemTextA(hBox, 0xffff, sz, sizeof sz);   /* the message box's text control */
    box.strText = sz;
    return box;
}

void DismissBox(HWND hBox)
{
    PostMessageA(hBox, WM_COMMAND, IDOK, 0);
}

HWND WaitForTopWindow(DWORD dwProcessId, const char *szClass, DWORD msTimeout)
{
    // The unsigned difference stays right when the tick count wraps: from 0xfffffff0 to 0x10 is 32
    // ms. The loop looks before it checks the time, so a timeout of 0 still gets one look.
    DWORD msStart = GetTickCount();
    do {
        std::vector<HWND> windows = FindTopWindows(dwProcessId, szClass);
        if (!windows.empty())
            return windows[0];
        Sleep(5);
    } while (GetTickCount() - msStart < msTimeout);
    return NULL;
}

HWND WaitForBox(DWORD dwProcessId, DWORD msTimeout)
{
    return WaitForTopWindow(dwProcessId, "#32770", msTimeout);
}

static DWORD WINAPI Watch(LPVOID pv)
{
    WindowWatcher *pWatcher = (WindowWatcher *)pv;
    // An answered window may stay visible for a few rounds; remembering its handle keeps it from
    // being answered twice.
    std::vector<HWND> answered;
    while (!pWatcher->bStop) {
        std::vector<HWND> windows = FindTopWindows(pWatcher->dwProcessId, pWatcher->szClass);
        for (size_t i = 0; i < windows.size(); i++) {
            if (std::find(answered.begin(), answered.end(), windows[i]) != answered.end())
                continue;
            answered.push_back(windows[i]);
            pWatcher->pfnAnswer(windows[i]);
        }
        Sleep(5);
    }
    return 0;
}

void WindowWatcherStart(WindowWatcher *pWatcher, DWORD dwProcessId, const char *szClass,
                        void (*pfnAnswer)(HWND hWnd))
{
    pWatcher->dwProcessId = dwProcessId;
    pWatcher->szClass = szClass;
    pWatcher->pfnAnswer = pfnAnswer;
    pWatcher->bStop = FALSE;
    // The thread works on the caller's own structure, which must stay alive until
    // WindowWatcherStop; all fields are set before the thread starts.
    pWatcher->hThread = CreateThread(NULL, 0, Watch, pWatcher, 0, NULL);
}

void WindowWatcherStop(WindowWatcher *pWatcher)
{
    InterlockedExchange(&pWatcher->bStop, TRUE);
    // Once this returns, no callback is running any more. Calling it from the callback would make
    // the thread wait for itself.
    WaitForSingleObject(pWatcher->hThread, INFINITE);
    CloseHandle(pWatcher->hThread);
    pWatcher->hThread = NULL;
}

static WindowWatcher boxWatcher;        /* answers the message boxes */
static std::vector<BoxSeen> boxesSeen;  /* what they said */

static void AnswerBox(HWND hBox)
{
    // Read before dismissing, as the text is gone with the box. This runs on the watcher's thread.
    boxesSeen.push_back(ReadBox(hBox));
    DismissBox(hBox);
}

void BoxWatcherStart(DWORD dwProcessId)
{
    boxesSeen.clear();
    WindowWatcherStart(&boxWatcher, dwProcessId, "#32770", AnswerBox);
}

std::vector<BoxSeen> BoxWatcherStop(void)
{
    // Stopping first ends the thread that fills the list, so the copy returned is complete.
    WindowWatcherStop(&boxWatcher);
    return boxesSeen;
}

HWND WaitForMainWindow(DWORD dwProcessId, DWORD msTimeout)
{
    return WaitForTopWindow(dwProcessId, "TOLVANE", msTimeout);
}
bool PressButton(HWND hButton, DWORD msTimeout)
{
    DWORD_PTR dwResult;
    // Unlike a posted click, this waits for the button's handler. A handler that shows a modal box
    // holds it up until the box is answered; false means a timeout or a failed send.
    return SendMessageTimeoutA(hButton, BM_CLICK, 0, 0, SMTO_NORMAL, msTimeout, &dwResult) != 0;
}

std::vector<HWND> FindButtons(HWND hMainWnd)
{
    std::vector<HWND> buttons;
    // Takes each direct child in Z order, without checking its class.
    for (HWND h = GetWindow(hMainWnd, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
        buttons.push_back(h);
    return buttons;
}
