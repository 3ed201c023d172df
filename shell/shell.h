/*
 * shell.h - what the shared shell and a demo see of each other.
 *
 * A demo supplies DemoLabels and DemoCommand; the shell owns the window, the
 * buttons and the cells in which the demo keeps the library's results.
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
extern HWND hButton4;
extern int nResult;             /* status cell: every result that decides nothing */
extern int nDocOpen;            /* result of the latest document open */
extern int nSpeechOpen;         /* result of the latest agent open */

/* Supplied by the demo */
extern const char *const DemoLabels[4];
void DemoCommand(HWND hButton);

int RegisterMainClass(void);
HWND CreateMainWindow(void);
HWND CreateButton(int x, int y, int nWidth, int nHeight, const char *szLabel);
LRESULT CALLBACK MainWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

#endif
