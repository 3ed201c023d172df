/* demo_process.h - one real demo program, started under test with the stand-in. */
#ifndef TEST_DEMO_PROCESS_H
#define TEST_DEMO_PROCESS_H

#include <windows.h>
#include <string>
#include <vector>

#include "journal.h"

struct DemoProcess {
    PROCESS_INFORMATION pi;
    JournalReader journal;
    HWND hMainWnd;
    std::vector<HWND> buttons;  /* top to bottom */
    std::string strOutputFolder; /* where the stand-in writes documents: set before
                                    starting, or a fresh folder beside the journal */
};

/* The folder of the programs and tolvane.dll (this build's bin\, or
   TOLVANE_DEMO_BIN), and a program in it. */
std::string BinFolder(void);
std::string ProgramPath(const char *szProgram);

/* Starts the program with its own journal and scripted results, the
   stand-in quiet; false if it could not be started.  Does not wait for its
   window. */
bool StartDemo(const char *szProgram, const char *szResults, DemoProcess *pDemo);
/* The same with the stand-in live, as a person runs it: the agent shows its
   windows and takes its time. */
bool StartLiveDemo(const char *szProgram, const char *szResults, DemoProcess *pDemo);

/* Waits for the tool window and its buttons; false after msTimeout. */
bool WaitForDemoWindow(DemoProcess *pDemo, DWORD msTimeout);

/* Waits for the process to end and answers its exit code; a process still
   running after msTimeout is killed and STILL_ACTIVE answered. */
DWORD WaitForDemoExit(DemoProcess *pDemo, DWORD msTimeout);

/* A tool of this build (tolvane-check.exe, tolvane-doc.exe) run on its
   command line, its standard output and error into the file strOut, then
   read into *pstrOut: its exit code, STILL_ACTIVE when it did not end
   within msTimeout or could not be started. */
DWORD RunTool(const std::string &strCommandLine, const std::string &strOut, DWORD msTimeout, std::string *pstrOut);

/* Ends every program the tests started that still runs. */
void EndAllDemos(void);

#endif
