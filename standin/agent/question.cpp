/*
 * question.cpp - WAGENT_SetUp's question balloon: the heading with its
 * formatting codes shown, one button per item text that is not empty, and a
 * close box.  It runs its own message loop on the calling thread, as a
 * message box does: the call returns once an item is chosen (its number,
 * 1 to 5) or the balloon is closed (0).  Like a message box without an
 * owner, it leaves the caller's other windows working meanwhile, so a
 * second question may be asked from inside the first.
 *
 * Its window text is the heading as shown and each button's the item's, so
 * that another program can read and answer it.
 */
#include <stdlib.h>
#include <string.h>

#include "call_lock.h"
#include "question.h"
#include "agent_helpers.h"
#include "balloon_codes.h"
#include "balloon_look.h"
#include "text_layout.h"

static const char szQuestionClass[] = "TolvaneQuestion";

#define ID_FIRST_ITEM 101       /* items 1 to 5 are buttons 101 to 105 */
#define PADDING 12
#define TAIL 48                 /* from the tail's tip to the balloon's body */
#define TAIL_BASE_TOP 14        /* where the tail meets the body, from its top */
#define TAIL_BASE_BOTTOM 34
#define TIP_ABOVE_TOP 24        /* the tip's point is this far below the window's top, room allowing */
#define TIP_MARGIN 2            /* the tip keeps this far off the window's top and bottom */
#define CORNER 18               /* the rounding of the body's corners */
#define HEADING_MAX_WIDTH 300   /* icon and heading; wider headings wrap */
#define INNER_MIN_WIDTH 200     /* the body inside its padding */
#define ITEM_TEXT_MARGIN 24     /* an item button's width beyond its text */
#define ITEM_HEIGHT 26
#define ITEM_GAP 6
#define ITEMS_BELOW_HEADING 10
#define CLOSE_SIZE 18
#define CLOSE_GAP 8             /* between the heading and the close box */
#define CLOSE_OVERHANG 4        /* the close box reaches this far into the padding */
#define HEADING_HEIGHT 17
#define ITEM_FONT_HEIGHT 15
#define ICON_SIZE 24
#define ICON_GAP 8              /* between the icon and the heading */
#define ICON_RAISE 3            /* the icon sits this much above the heading's top */
#define ICON_FONT_HEIGHT 18

/* One balloon being asked; nested questions each have their own. */
struct Question {
    int nChoice;                /* 0 until an item is chosen */
    BOOL bDone;
    int nIcon;                  /* 1 "?", 2 "!", 3 "i"; anything else none */
    char *szShown;              /* the heading without its codes */
    struct LaidWord *aWord;
    int cWords;
    HFONT ahFont[2];            /* the heading: plain, underlined */
    HFONT hItemFont;
    HRGN hrgnOutline;           /* the balloon's shape, for painting */
    int xBody, cxBody, cyBody;  /* the body's left edge and size, in the window */
    int yHeading;
};

static int cQuestionsShown;     /* the window class lives while any is */

static BOOL HasIcon(int nIcon)
{
    return nIcon >= 1 && nIcon <= 3;
}

static void PaintIcon(HDC hdc, int nIcon, int x, int y)
{
    static const struct { char c; COLORREF cr; } aIcon[] = {
        { '?', RGB(40, 90, 200) }, { '!', RGB(220, 140, 0) }, { 'i', RGB(40, 150, 70) },
    };
    if (!HasIcon(nIcon))
        return;
    HBRUSH hBrush = CreateSolidBrush(aIcon[nIcon - 1].cr);
    HFONT hFont = CreateAgentFont(ICON_FONT_HEIGHT, FONT_BOLD);
    if (hBrush != NULL && hFont != NULL) {
        HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
        HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
        Ellipse(hdc, x, y, x + ICON_SIZE, y + ICON_SIZE);
        HGDIOBJ hOldFont = SelectObject(hdc, hFont);
        RECT rc = { x, y, x + ICON_SIZE, y + ICON_SIZE };
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, RGB(255, 255, 255));
        DrawTextA(hdc, &aIcon[nIcon - 1].c, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        SelectObject(hdc, hOldFont);
        SelectObject(hdc, hOldPen);
        SelectObject(hdc, hOldBrush);
    }
    if (hFont != NULL)
        DeleteObject(hFont);
    if (hBrush != NULL)
        DeleteObject(hBrush);
}

static void QuestionOnPaint(HWND hWnd, struct Question *pQuestion)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (hdc == NULL)
        return;
    PaintBalloonShape(hdc, pQuestion->hrgnOutline);
    int xText = pQuestion->xBody + PADDING;
    if (HasIcon(pQuestion->nIcon)) {
        PaintIcon(hdc, pQuestion->nIcon, xText, pQuestion->yHeading - ICON_RAISE);
        xText += ICON_SIZE + ICON_GAP;
    }
    DrawWords(hdc, pQuestion->aWord, pQuestion->cWords, xText, pQuestion->yHeading);
    EndPaint(hWnd, &ps);
}

/* A button: an item's, or the close box. */
static void QuestionOnCommand(struct Question *pQuestion, WORD wId)
{
    if (wId >= ID_FIRST_ITEM && wId < ID_FIRST_ITEM + 5) {
        pQuestion->nChoice = wId - ID_FIRST_ITEM + 1;
        pQuestion->bDone = TRUE;
    } else if (wId == IDCANCEL) {
        pQuestion->bDone = TRUE;
    }
}

/* Closed or destroyed: asked no more. */
static void QuestionOnClose(struct Question *pQuestion)
{
    pQuestion->bDone = TRUE;
}

static LRESULT CALLBACK QuestionWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    struct Question *pQuestion = (struct Question *)GetWindowLongPtrA(hWnd, GWLP_USERDATA);

    switch (uMsg) {
    case WM_NCCREATE:
        /* The question rides with the window from here on. */
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA *)lParam)->lpCreateParams);
        break;
    case WM_PAINT:
        if (pQuestion == NULL)
            break;
        QuestionOnPaint(hWnd, pQuestion);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        if (pQuestion == NULL)
            break;
        QuestionOnCommand(pQuestion, LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        if (pQuestion != NULL)
            QuestionOnClose(pQuestion);
        return 0;
    case WM_DESTROY:
        if (pQuestion != NULL)
            QuestionOnClose(pQuestion);
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, 0);
        break;
    }
    return DefWindowProcA(hWnd, uMsg, wParam, lParam);
}

static HINSTANCE ThisModule(void)
{
    HMODULE hModule = NULL;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCSTR)QuestionWindowProc, &hModule);
    return hModule;
}

static BOOL RegisterQuestionClass(void)
{
    if (cQuestionsShown > 0)
        return TRUE;
    WNDCLASSA wc;
    ZeroMemory(&wc, sizeof wc);
    wc.lpfnWndProc = QuestionWindowProc;
    wc.hInstance = ThisModule();
    wc.hCursor = LoadCursorA(NULL, IDC_ARROW);
    wc.lpszClassName = szQuestionClass;
    return RegisterClassA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

/* The heading's words in their looks, laid out; answers its size. */
static SIZE LayOutHeading(struct Question *pQuestion, const char *szHeading, int cxMax)
{
    size_t cch = szHeading != NULL ? strlen(szHeading) : 0;
    SIZE size = { 0, 0 };
    struct BalloonRun *aRun = (struct BalloonRun *)malloc((cch + 1) * sizeof *aRun);
    pQuestion->szShown = (char *)malloc(cch + 1);
    pQuestion->aWord = (struct LaidWord *)malloc((cch + 2) * sizeof *pQuestion->aWord);
    if (aRun == NULL || pQuestion->szShown == NULL || pQuestion->aWord == NULL) {
        free(aRun);
        return size;
    }
    int cRuns = BalloonParse(szHeading, pQuestion->szShown, aRun);
    for (int i = 0; i < cRuns; i++)
        pQuestion->cWords = SplitWords(pQuestion->szShown + aRun[i].ichStart, aRun[i].cch,
                                       pQuestion->ahFont[aRun[i].bUnderline ? 1 : 0],
                                       (COLORREF)aBalloonColour[aRun[i].nColour], pQuestion->aWord, pQuestion->cWords);
    free(aRun);

    HDC hdc = CreateCompatibleDC(NULL);
    if (hdc != NULL) {
        size = LayOutWords(hdc, pQuestion->aWord, pQuestion->cWords, cxMax);
        DeleteDC(hdc);
    }
    return size;
}

static int ItemWidth(HFONT hFont, const char *szItem)
{
    SIZE size = { 0, 0 };
    HDC hdc = CreateCompatibleDC(NULL);
    if (hdc != NULL) {
        HGDIOBJ hOld = SelectObject(hdc, hFont);
        if (hOld == NULL || !GetTextExtentPoint32A(hdc, szItem, (int)strlen(szItem), &size))
            size.cx = 0;
        if (hOld != NULL)
            SelectObject(hdc, hOld);
        DeleteDC(hdc);
    }
    return size.cx + ITEM_TEXT_MARGIN;
}

/* The balloon's shape, for painting and for the window; FALSE if it could
   not be made. */
static BOOL MakeOutline(struct Question *pQuestion, int cxWindow, int cyWindow, int yTip, HWND hWnd)
{
    HRGN hrgnBody = CreateRoundRectRgn(TAIL, 0, cxWindow + 1, cyWindow + 1, CORNER, CORNER);
    POINT aptTail[3] = { { TAIL + 2, TAIL_BASE_TOP }, { TAIL + 2, TAIL_BASE_BOTTOM }, { 0, yTip } };
    HRGN hrgnTail = CreatePolygonRgn(aptTail, 3, WINDING);
    pQuestion->hrgnOutline = CreateRectRgn(0, 0, 0, 0);
    BOOL bMade = hrgnBody != NULL && hrgnTail != NULL && pQuestion->hrgnOutline != NULL &&
                 CombineRgn(hrgnBody, hrgnBody, hrgnTail, RGN_OR) != ERROR &&
                 CombineRgn(pQuestion->hrgnOutline, hrgnBody, NULL, RGN_COPY) != ERROR;
    if (hrgnTail != NULL)
        DeleteObject(hrgnTail);
    if (bMade && SetWindowRgn(hWnd, hrgnBody, FALSE))
        hrgnBody = NULL;        /* the window's now */
    if (hrgnBody != NULL)
        DeleteObject(hrgnBody);
    return bMade;
}

static HWND CreateQuestionWindow(struct Question *pQuestion, const char *szHeading,
                                 const char *const aszItem[5], int x, int y)
{
    int cxIcon = HasIcon(pQuestion->nIcon) ? ICON_SIZE + ICON_GAP : 0;
    SIZE sizeHeading = LayOutHeading(pQuestion, szHeading, HEADING_MAX_WIDTH - cxIcon);
    int cItems = 0;
    int cxInner = Larger(INNER_MIN_WIDTH, (int)sizeHeading.cx + cxIcon + CLOSE_SIZE + CLOSE_GAP);
    for (int i = 0; i < 5; i++) {
        if (aszItem[i] != NULL && aszItem[i][0] != '\0') {
            cItems++;
            cxInner = Larger(cxInner, ItemWidth(pQuestion->hItemFont, aszItem[i]));
        }
    }
    int cyHeading = Larger((int)sizeHeading.cy, cxIcon > 0 ? ICON_SIZE : 0);
    int cyInner = Larger(cyHeading, CLOSE_SIZE) +
                  (cItems > 0 ? ITEMS_BELOW_HEADING + cItems * (ITEM_HEIGHT + ITEM_GAP) - ITEM_GAP : 0);
    pQuestion->xBody = TAIL;
    pQuestion->cxBody = cxInner + 2 * PADDING;
    pQuestion->cyBody = cyInner + 2 * PADDING;
    pQuestion->yHeading = PADDING;

    /* The tail's tip is at x, y; the body stands to its right.  Kept on the
       screen, tip and all. */
    int cxWindow = TAIL + pQuestion->cxBody, cyWindow = pQuestion->cyBody;
    int xWindow = Within(x, 0, Larger(0, GetSystemMetrics(SM_CXSCREEN) - cxWindow));
    int yWindow = Within(y - TIP_ABOVE_TOP, 0, Larger(0, GetSystemMetrics(SM_CYSCREEN) - cyWindow));
    int yTip = Smaller(Larger(y - yWindow, TIP_MARGIN), cyWindow - TIP_MARGIN);

    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, szQuestionClass,
                                pQuestion->szShown != NULL ? pQuestion->szShown : "", WS_POPUP | WS_CLIPCHILDREN,
                                xWindow, yWindow, cxWindow, cyWindow, NULL, NULL, ThisModule(), pQuestion);
    if (hWnd == NULL)
        return NULL;

    if (!MakeOutline(pQuestion, cxWindow, cyWindow, yTip, hWnd)) {
        DestroyWindow(hWnd);
        return NULL;
    }

    HWND hClose = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT,
                                  TAIL + pQuestion->cxBody - PADDING - CLOSE_SIZE + CLOSE_OVERHANG,
                                  PADDING - CLOSE_OVERHANG,
                                  CLOSE_SIZE, CLOSE_SIZE, hWnd, (HMENU)(UINT_PTR)IDCANCEL, ThisModule(), NULL);
    if (hClose == NULL) {
        DestroyWindow(hWnd);
        return NULL;
    }
    SendMessageA(hClose, WM_SETFONT, (WPARAM)pQuestion->hItemFont, FALSE);
    int yItem = PADDING + Larger(cyHeading, CLOSE_SIZE) + ITEMS_BELOW_HEADING;
    HWND hFirst = NULL;
    for (int i = 0; i < 5; i++) {
        if (aszItem[i] == NULL || aszItem[i][0] == '\0')
            continue;
        HWND hItem = CreateWindowExA(0, "BUTTON", aszItem[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     TAIL + PADDING, yItem, cxInner, ITEM_HEIGHT, hWnd,
                                     (HMENU)(UINT_PTR)(ID_FIRST_ITEM + i), ThisModule(), NULL);
        if (hItem == NULL) {
            DestroyWindow(hWnd);    /* a question short of an item asks another */
            return NULL;
        }
        SendMessageA(hItem, WM_SETFONT, (WPARAM)pQuestion->hItemFont, FALSE);
        if (hFirst == NULL)
            hFirst = hItem;
        yItem += ITEM_HEIGHT + ITEM_GAP;
    }

    ShowWindow(hWnd, SW_SHOW);
    SetForegroundWindow(hWnd);
    SetFocus(hFirst != NULL ? hFirst : hClose);
    return hWnd;
}

static void FreeQuestion(struct Question *pQuestion)
{
    free(pQuestion->szShown);
    free(pQuestion->aWord);
    for (int i = 0; i < 2; i++)
        if (pQuestion->ahFont[i] != NULL)
            DeleteObject(pQuestion->ahFont[i]);
    if (pQuestion->hItemFont != NULL)
        DeleteObject(pQuestion->hItemFont);
    if (pQuestion->hrgnOutline != NULL)
        DeleteObject(pQuestion->hrgnOutline);
}

BOOL QuestionAsk(const char *szHeading, int nIcon, const char *const aszItem[5], int x, int y, int *pnChoice)
{
    struct Question question;
    ZeroMemory(&question, sizeof question);
    question.nIcon = nIcon;

    if (!RegisterQuestionClass())
        return FALSE;
    cQuestionsShown++;
    question.ahFont[0] = CreateAgentFont(HEADING_HEIGHT, 0);
    question.ahFont[1] = CreateAgentFont(HEADING_HEIGHT, FONT_UNDERLINE);
    question.hItemFont = CreateAgentFont(ITEM_FONT_HEIGHT, 0);
    HWND hWnd = CreateQuestionWindow(&question, szHeading, aszItem, x, y);

    /* The balloon's own loop, as a message box runs one.  A quit message
       ends it without a choice and is left for the caller's loop.  Other
       threads' calls go on while a person chooses. */
    int cCallsHeld = CallLockSuspend();
    BOOL bQuit = FALSE;
    WPARAM wQuitCode = 0;
    while (hWnd != NULL && !question.bDone) {
        MSG msg;
        BOOL bGot = GetMessageA(&msg, NULL, 0, 0);
        if (bGot <= 0) {
            bQuit = bGot == 0;
            wQuitCode = msg.wParam;
            break;
        }
        if (!IsDialogMessageA(hWnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    CallLockResume(cCallsHeld);
    if (hWnd != NULL) {
        *pnChoice = question.nChoice;
        if (IsWindow(hWnd))
            DestroyWindow(hWnd);
    }
    FreeQuestion(&question);
    if (--cQuestionsShown == 0)
        UnregisterClassA(szQuestionClass, ThisModule());
    if (bQuit)
        PostQuitMessage((int)wQuitCode);
    return hWnd != NULL;
}
