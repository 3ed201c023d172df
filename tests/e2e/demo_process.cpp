#include "demo_process.h"

#include <stdio.h>
#include <string.h>

#include "desktop.h"

std::string BinFolder(void)
{
    char szPath[MAX_PATH];
    /* Another build's programs (the clang-cl one, an unpacked zip) are named
       by a Windows path ending in a backslash. */
    DWORD cch = GetEnvironmentVariableA("TOLVANE_DEMO_BIN", szPath, sizeof szPath);
    if (cch > 0 && cch < sizeof szPath)
        return szPath;
    GetModuleFileNameA(NULL, szPath, sizeof szPath);
    strcpy(strrchr(szPath, '\\') + 1, "..\\bin\\");
    return szPath;
}

std::string ProgramPath(const char *szProgram)
{
    return BinFolder() + szProgram + ".exe";
}

/* Every program a test starts belongs to this job, which ends them all when
   the test process ends, however it ends: a leftover would hold the mutex and
   turn every later test into "Already Running!". */
static HANDLE DemoJob(void)
{
    static HANDLE hJob;
    if (hJob == NULL) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits;
        ZeroMemory(&limits, sizeof limits);
        limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        hJob = CreateJobObjectA(NULL, NULL);
        SetInformationJobObject(hJob, JobObjectExtendedLimitInformation, &limits, sizeof limits);
    }
    return hJob;
}

static bool StartDemoWith(const char *szProgram, const char *szResults, const char *szQuiet, DemoProcess *pDemo)
{
    std::string strJournal = NewJournalPath(szProgram);
    JournalReaderStart(&pDemo->journal, strJournal);
    pDemo->hMainWnd = NULL;
    pDemo->buttons.clear();

    /* The child inherits the settings; ours go back to none straight after. */
    SetEnvironmentVariableA("TOLVANE_JOURNAL", strJournal.c_str());
    SetEnvironmentVariableA("TOLVANE_RESULTS", szResults);
    SetEnvironmentVariableA("TOLVANE_QUIET", szQuiet);
    if (pDemo->strOutputFolder.empty())
        pDemo->strOutputFolder = strJournal + ".documents";
    SetEnvironmentVariableA("TOLVANE_OUTPUT", pDemo->strOutputFolder.c_str());
    std::string strProgram = ProgramPath(szProgram);
    std::string strCommandLine = "\"" + strProgram + "\"";
    STARTUPINFOA si;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    BOOL bStarted = CreateProcessA(strProgram.c_str(), &strCommandLine[0], NULL, NULL, FALSE,
                                   CREATE_SUSPENDED, NULL, BinFolder().c_str(), &si, &pDemo->pi);
    if (bStarted) {
        AssignProcessToJobObject(DemoJob(), pDemo->pi.hProcess);
        ResumeThread(pDemo->pi.hThread);
    }
    SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
    SetEnvironmentVariableA("TOLVANE_RESULTS", NULL);
    SetEnvironmentVariableA("TOLVANE_QUIET", NULL);
    SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
    return bStarted != FALSE;
}

bool StartDemo(const char *szProgram, const char *szResults, DemoProcess *pDemo)
{
    return StartDemoWith(szProgram, szResults, "1", pDemo);
}

bool StartLiveDemo(const char *szProgram, const char *szResults, DemoProcess *pDemo)
{
    return StartDemoWith(szProgram, szResults, "0", pDemo);
}

/* The window shows as it is made, before its buttons, and a button is found
   before it is shown: wait for all four, then for the program to wait for
   input, once it has made them all. */
bool WaitForDemoWindow(DemoProcess *pDemo, DWORD msTimeout)
{
    DWORD msStart = GetTickCount();
    pDemo->hMainWnd = WaitForMainWindow(pDemo->pi.dwProcessId, msTimeout);
    if (pDemo->hMainWnd == NULL)
        return false;
    do {
        pDemo->buttons = FindButtons(pDemo->hMainWnd);
        if (pDemo->buttons.size() == 4) {
            DWORD msSpent = GetTickCount() - msStart;
            return WaitForInputIdle(pDemo->pi.hProcess, msSpent < msTimeout ? msTimeout - msSpent : 0) == 0;
        }
        Sleep(5);
    } while (GetTickCount() - msStart < msTimeout);
    return false;
}

void EndAllDemos(void)
{
    TerminateJobObject(DemoJob(), 255);
}

DWORD WaitForDemoExit(DemoProcess *pDemo, DWORD msTimeout)
{
    DWORD dwExitCode = STILL_ACTIVE;
    if (WaitForSingleObject(pDemo->pi.hProcess, msTimeout) == WAIT_OBJECT_0) {
        GetExitCodeProcess(pDemo->pi.hProcess, &dwExitCode);
    } else {
        TerminateProcess(pDemo->pi.hProcess, 255);
        WaitForSingleObject(pDemo->pi.hProcess, 5000);
    }
    CloseHandle(pDemo->pi.hProcess);
    CloseHandle(pDemo->pi.hThread);
    return dwExitCode;
}

DWORD RunTool(const std::string &strCommandLine, const std::string &strOut, DWORD msTimeout, std::string *pstrOut)
{
    pstrOut->clear();
    SECURITY_ATTRIBUTES sa = { sizeof sa, NULL, TRUE };
    HANDLE hOut = CreateFileA(strOut.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, NULL);
    if (hOut == INVALID_HANDLE_VALUE)
        return STILL_ACTIVE;
    STARTUPINFOA si = {};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdOutput = si.hStdError = hOut;
    PROCESS_INFORMATION pi;
    std::string strCommand = strCommandLine;
    DWORD dwExit = STILL_ACTIVE;
    if (CreateProcessA(NULL, &strCommand[0], NULL, NULL, TRUE, 0, NULL, NULL, &si, &pi)) {
        WaitForSingleObject(pi.hProcess, msTimeout);
        GetExitCodeProcess(pi.hProcess, &dwExit);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    CloseHandle(hOut);
    FILE *pf = fopen(strOut.c_str(), "rb");
    char ab[65536];
    size_t cb;
    while (pf != NULL && (cb = fread(ab, 1, sizeof ab, pf)) > 0)
        pstrOut->append(ab, cb);
    if (pf != NULL)
        fclose(pf);
    return dwExit;
}
