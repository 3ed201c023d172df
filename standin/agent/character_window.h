/*
 * character_window.h - the character's thread and its windows: the
 * character (a borderless, always-on-top window whose key colour lets the
 * desktop show through, so that only the robot is seen), its speech balloon,
 * and a window never shown that owns the pop-up menu.
 *
 * The opener starts CharacterThread and waits for CharacterStart.hReady;
 * from then on it talks to the thread only by posting to the window.
 * The character window's text is the character's name.
 */
#ifndef CHARACTER_WINDOW_H
#define CHARACTER_WINDOW_H

#include <windows.h>

/* Posted to the character window: something was queued or stopped; close. */
#define WM_AGENT_WAKE (WM_APP + 1)
#define WM_AGENT_CLOSE (WM_APP + 2)

/* What the opening thread hands the character's thread. */
struct CharacterStart {
    HMODULE hModule;    /* held for the thread, which lets go as it ends */
    HANDLE hReady;      /* set once the window is made, or could not be */
    HWND hWnd;          /* the character window, NULL if it could not be made */
};
/* Runs until the character window is destroyed (WM_AGENT_CLOSE does it),
   then frees everything it made and the module. */
DWORD WINAPI CharacterThread(LPVOID pvStart);

#endif
