/*
 * agent_internal.h - how the live agent's pieces call each other.
 *
 * The demo's thread queues requests (agent.cpp); the character's own thread
 * plays them one after another in its window (character.cpp), with the
 * moves of animations.cpp; the question balloon runs on the calling thread
 * (question.cpp).  Both balloons lay out their words with text_layout.cpp.
 */
#ifndef AGENT_INTERNAL_H
#define AGENT_INTERNAL_H

#include <windows.h>

static inline int Smaller(int n1, int n2) { return n1 < n2 ? n1 : n2; }
static inline int Larger(int n1, int n2) { return n1 > n2 ? n1 : n2; }
/* A time in milliseconds, summed from the caller's numbers, kept in an int. */
static inline int CapMilliseconds(long long ms) { return ms > 0x3fffffff ? 0x3fffffff : (int)ms; }

enum AgentRequestKind {
    REQUEST_SHOW,       /* open, or bring forward: szText is the character's name */
    REQUEST_SPEAK,      /* szText */
    REQUEST_THINK,      /* szText */
    REQUEST_ANIMATE,    /* n1: the animation's number */
    REQUEST_MOVE,       /* n1, n2: the screen position of its top-left corner */
    REQUEST_GESTURE,    /* n1, n2: the screen point it points at */
    REQUEST_MENU,       /* n1, n2: the screen point of the menu */
    REQUEST_HIDE
};

struct AgentRequest {
    struct AgentRequest *pNext;
    int nKind;
    LONG nSerial;       /* in the order queued: a stop ends every one before it */
    int n1, n2;
    char *szText;       /* our own copy, or NULL */
};

/* Posted to the character window: something was queued or stopped; close. */
#define WM_AGENT_WAKE (WM_APP + 1)
#define WM_AGENT_CLOSE (WM_APP + 2)

/* agent.cpp, for the character's thread. */
struct AgentRequest *AgentTakeRequest(void);    /* the next to play, or NULL */
void AgentFreeRequest(struct AgentRequest *pRequest);
BOOL AgentStopped(const struct AgentRequest *pRequest);    /* a stop came after it was queued */
BOOL AgentQueueEmpty(void);

/* character.cpp: what the opening thread hands the character's thread. */
struct CharacterStart {
    HMODULE hModule;    /* held for the thread, which lets go as it ends */
    HANDLE hReady;      /* set once the window is made, or could not be */
    HWND hWnd;          /* the character window, NULL if it could not be made */
};
DWORD WINAPI CharacterThread(LPVOID pvStart);

/* question.cpp: asks the question of WAGENT_SetUp's arguments on this thread
   and answers the item chosen, 0 for none; FALSE if no balloon could be shown. */
BOOL QuestionAsk(const char *szHeading, int nIcon, const char *const aszItem[5], int x, int y, int *pnChoice);

/* text_layout.cpp: words placed in lines, as both balloons show them. */
struct LaidWord {
    const char *pch;    /* the word, not NUL-terminated */
    int cch;
    HFONT hFont;
    COLORREF crText;
    int bBreakBefore;   /* starts a new line */
    int x, y;           /* where it goes: its left end and its line's baseline */
    int cx;             /* its width */
    int cxSpace;        /* the space after it, when the next word is on its line */
};
/* Appends the words of pch..+cch (split at blanks; a line feed breaks the
   line) to aWord; answers how many there are now.  aWord needs room for cch/2+1 more. */
int SplitWords(const char *pch, int cch, HFONT hFont, COLORREF crText, struct LaidWord *aWord, int cWords);
/* Places the words in lines at most cxMax wide; answers the size they take. */
SIZE LayOutWords(HDC hdc, struct LaidWord *aWord, int cWords, int cxMax);
/* Draws the first cShown words (with their spaces) at xOrigin, yOrigin. */
void DrawWords(HDC hdc, const struct LaidWord *aWord, int cShown, int xOrigin, int yOrigin);

/* A font of the balloons: Tahoma, or whatever the system has like it. */
HFONT CreateBalloonFont(int nHeight, BOOL bItalic, BOOL bUnderline);

#endif
