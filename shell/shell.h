/*
 * shell.h - what the shared shell and a demo see of each other.
 *
 * The shell owns the window, the four buttons and the cells in which a demo
 * keeps the library's results. A demo supplies two things, DemoLabels and
 * DemoCommand, and its button 4 must be Quit: the shell runs it when the
 * window goes away some other way, to close what the demo has open and end
 * the message loop.
 */
#ifndef SHELL_H
#define SHELL_H

#include <windows.h>

extern HINSTANCE hInstance;     /* this program's instance */
extern HWND hMainWnd;           /* the tool window */
extern HDC hMainDC;             /* taken once at start-up as a check, never drawn on */
extern HWND hButton1;           /* the four buttons, top to bottom */
extern HWND hButton2;
extern HWND hButton3;
extern HWND hButton4;           /* always Quit */
extern int nResult;             /* status cell: every result that decides nothing */
extern int nDocOpen;            /* result of the latest document open */
extern int nSpeechOpen;         /* result of the latest agent open */

/*
 * Supplied by the demo.
 * DemoLabels: the four captions, top to bottom; "" gives a blank button that
 * still works. DemoCommand: runs the script of the button whose handle it is
 * given (a handle of none of the four does nothing); for hButton4 it closes
 * what its open flag says is open and calls PostQuitMessage(0).
 */
extern const char *const DemoLabels[4];
void DemoCommand(HWND hButton);

/* Supplied by the shell, in the order WinMain calls them. */
int RegisterMainClass(void);            /* 1 when the class is registered, else 0 */
HWND CreateMainWindow(void);
HWND CreateButton(int x, int y, int nWidth, int nHeight, const char *szLabel);
LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

#endif
