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

HWND WaitForBox(DWORD dwProcessId, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    do {
        std::vector<HWND> boxes = FindBoxes(dwProcessId);
        if (!boxes.empty())
            return boxes[0];
        Sleep(5);
    } while (GetTickCount() - msStart < msTimeout);
    return NULL;
}

static HANDLE hWatcher;                 /* the watching thread */
static volatile LONG bWatcherStop;      /* asks it to finish */
static DWORD dwWatchedProcess;          /* whose boxes it answers */
static std::vector<BoxSeen> boxesSeen;  /* what they said */

static DWORD WINAPI WatchBoxes(LPVOID pv)
{
    std::vector<HWND> answered;
    (void)pv;
    while (!bWatcherStop) {
        std::vector<HWND> boxes = FindBoxes(dwWatchedProcess);
        for (size_t i = 0; i < boxes.size(); i++) {
            if (std::find(answered.begin(), answered.end(), boxes[i]) != answered.end())
                continue;
            boxesSeen.push_back(ReadBox(boxes[i]));
            answered.push_back(boxes[i]);
            DismissBox(boxes[i]);
        }
        Sleep(5);
    }
    return 0;
}

void BoxWatcherStart(DWORD dwProcessId)
{
    dwWatchedProcess = dwProcessId;
    boxesSeen.clear();
    bWatcherStop = FALSE;
    hWatcher = CreateThread(NULL, 0, WatchBoxes, NULL, 0, NULL);
}

std::vector<BoxSeen> BoxWatcherStop(void)
{
    InterlockedExchange(&bWatcherStop, TRUE);
    WaitForSingleObject(hWatcher, INFINITE);
    CloseHandle(hWatcher);
    hWatcher = NULL;
    return boxesSeen;
}

HWND WaitForMainWindow(DWORD dwProcessId, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    do {
        std::vector<HWND> windows = FindTopWindows(dwProcessId, "TOLVANE");
        if (!windows.empty())
            return windows[0];
        Sleep(5);
    } while (GetTickCount() - msStart < msTimeout);
    return NULL;
}

bool PressButton(HWND hButton, DWORD msTimeout)
{
    DWORD_PTR dwResult;
    return SendMessageTimeoutA(hButton, BM_CLICK, 0, 0, SMTO_NORMAL, msTimeout, &dwResult) != 0;
}

std::vector<HWND> FindButtons(HWND hMainWnd)
{
    std::vector<HWND> buttons;
    for (HWND h = GetWindow(hMainWnd, GW_CHILD); h != NULL; h = GetWindow(h, GW_HWNDNEXT))
        buttons.push_back(h);
    return buttons;
}
