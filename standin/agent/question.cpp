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

#include "standin_internal.h"
#include "agent_internal.h"
#include "balloon_codes.h"

static const char szQuestionClass[] = "TolvaneQuestion";

#define ID_FIRST_ITEM 101       /* items 1 to 5 are buttons 101 to 105 */
#define PADDING 12
#define TAIL 48                 /* from the tail's tip to the balloon's body */
#define ITEM_HEIGHT 26
#define ITEM_GAP 6
#define CLOSE_SIZE 18
#define HEADING_HEIGHT 17
#define ITEM_FONT_HEIGHT 15
#define ICON_SIZE 24
#define BALLOON_COLOUR RGB(255, 255, 225)
#define BORDER_COLOUR RGB(70, 70, 70)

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

static void PaintIcon(HDC hdc, int nIcon, int x, int y)
{
    static const struct { char c; COLORREF cr; } aIcon[] = {
        { '?', RGB(40, 90, 200) }, { '!', RGB(220, 140, 0) }, { 'i', RGB(40, 150, 70) },
    };
    if (nIcon < 1 || nIcon > 3)
        return;
    HBRUSH hBrush = CreateSolidBrush(aIcon[nIcon - 1].cr);
    HGDIOBJ hOldBrush = SelectObject(hdc, hBrush);
    HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    Ellipse(hdc, x, y, x + ICON_SIZE, y + ICON_SIZE);
    HFONT hFont = CreateFontA(-18, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, VARIABLE_PITCH | FF_SWISS, "Tahoma");
    HGDIOBJ hOldFont = SelectObject(hdc, hFont);
    RECT rc = { x, y, x + ICON_SIZE, y + ICON_SIZE };
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, RGB(255, 255, 255));
    DrawTextA(hdc, &aIcon[nIcon - 1].c, 1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(hdc, hOldFont);
    SelectObject(hdc, hOldPen);
    SelectObject(hdc, hOldBrush);
    DeleteObject(hFont);
    DeleteObject(hBrush);
}

static void PaintQuestion(HWND hWnd, struct Question *pQuestion)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (hdc == NULL)
        return;
    HBRUSH hFill = CreateSolidBrush(BALLOON_COLOUR);
    HBRUSH hBorder = CreateSolidBrush(BORDER_COLOUR);
    FillRgn(hdc, pQuestion->hrgnOutline, hFill);
    FrameRgn(hdc, pQuestion->hrgnOutline, hBorder, 1, 1);
    DeleteObject(hFill);
    DeleteObject(hBorder);

    int xText = pQuestion->xBody + PADDING;
    if (pQuestion->nIcon >= 1 && pQuestion->nIcon <= 3) {
        PaintIcon(hdc, pQuestion->nIcon, xText, pQuestion->yHeading - 3);
        xText += ICON_SIZE + 8;
    }
    DrawWords(hdc, pQuestion->aWord, pQuestion->cWords, xText, pQuestion->yHeading);
    EndPaint(hWnd, &ps);
}

static LRESULT CALLBACK QuestionWindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)
{
    struct Question *pQuestion = (struct Question *)GetWindowLongPtrA(hWnd, GWLP_USERDATA);

    switch (uMsg) {
    case WM_NCCREATE:
        SetWindowLongPtrA(hWnd, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA *)lParam)->lpCreateParams);
        break;
    case WM_PAINT:
        if (pQuestion != NULL) {
            PaintQuestion(hWnd, pQuestion);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_COMMAND:
        if (pQuestion == NULL)
            break;
        if (LOWORD(wParam) >= ID_FIRST_ITEM && LOWORD(wParam) < ID_FIRST_ITEM + 5) {
            pQuestion->nChoice = LOWORD(wParam) - ID_FIRST_ITEM + 1;
            pQuestion->bDone = TRUE;
        } else if (LOWORD(wParam) == IDCANCEL) {
            pQuestion->bDone = TRUE;
        }
        return 0;
    case WM_CLOSE:
        if (pQuestion != NULL)
            pQuestion->bDone = TRUE;
        return 0;
    case WM_DESTROY:
        if (pQuestion != NULL)
            pQuestion->bDone = TRUE;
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
    size = LayOutWords(hdc, pQuestion->aWord, pQuestion->cWords, cxMax);
    DeleteDC(hdc);
    return size;
}

static int ItemWidth(HFONT hFont, const char *szItem)
{
    HDC hdc = CreateCompatibleDC(NULL);
    HGDIOBJ hOld = SelectObject(hdc, hFont);
    SIZE size;
    GetTextExtentPoint32A(hdc, szItem, (int)strlen(szItem), &size);
    SelectObject(hdc, hOld);
    DeleteDC(hdc);
    return size.cx + 24;
}

static HWND CreateQuestionWindow(struct Question *pQuestion, const char *szHeading,
                                 const char *const aszItem[5], int x, int y)
{
    int cxIcon = pQuestion->nIcon >= 1 && pQuestion->nIcon <= 3 ? ICON_SIZE + 8 : 0;
    SIZE sizeHeading = LayOutHeading(pQuestion, szHeading, 300 - cxIcon);
    int cItems = 0;
    int cxInner = Larger(200, (int)sizeHeading.cx + cxIcon + CLOSE_SIZE + 8);
    for (int i = 0; i < 5; i++) {
        if (aszItem[i] != NULL && aszItem[i][0] != '\0') {
            cItems++;
            cxInner = Larger(cxInner, ItemWidth(pQuestion->hItemFont, aszItem[i]));
        }
    }
    int cyHeading = Larger((int)sizeHeading.cy, cxIcon > 0 ? ICON_SIZE : 0);
    int cyInner = Larger(cyHeading, CLOSE_SIZE) + (cItems > 0 ? 10 + cItems * (ITEM_HEIGHT + ITEM_GAP) - ITEM_GAP : 0);
    pQuestion->xBody = TAIL;
    pQuestion->cxBody = cxInner + 2 * PADDING;
    pQuestion->cyBody = cyInner + 2 * PADDING;
    pQuestion->yHeading = PADDING;

    /* The tail's tip is at x, y; the body stands to its right.  Kept on the
       screen, tip and all. */
    int cxWindow = TAIL + pQuestion->cxBody, cyWindow = pQuestion->cyBody;
    int xWindow = Smaller(Larger(x, 0), Larger(0, GetSystemMetrics(SM_CXSCREEN) - cxWindow));
    int yWindow = Smaller(Larger(y - 24, 0), Larger(0, GetSystemMetrics(SM_CYSCREEN) - cyWindow));
    int yTip = Smaller(Larger(y - yWindow, 2), cyWindow - 2);

    HWND hWnd = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_CONTROLPARENT, szQuestionClass,
                                pQuestion->szShown != NULL ? pQuestion->szShown : "", WS_POPUP | WS_CLIPCHILDREN,
                                xWindow, yWindow, cxWindow, cyWindow, NULL, NULL, ThisModule(), pQuestion);
    if (hWnd == NULL)
        return NULL;

    HRGN hrgnBody = CreateRoundRectRgn(TAIL, 0, cxWindow + 1, cyWindow + 1, 18, 18);
    POINT aptTail[3] = { { TAIL + 2, 14 }, { TAIL + 2, 34 }, { 0, yTip } };
    HRGN hrgnTail = CreatePolygonRgn(aptTail, 3, WINDING);
    CombineRgn(hrgnBody, hrgnBody, hrgnTail, RGN_OR);
    DeleteObject(hrgnTail);
    pQuestion->hrgnOutline = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(pQuestion->hrgnOutline, hrgnBody, NULL, RGN_COPY);
    if (!SetWindowRgn(hWnd, hrgnBody, FALSE))
        DeleteObject(hrgnBody);

    HWND hClose = CreateWindowExA(0, "BUTTON", "x", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON | BS_FLAT,
                                  TAIL + pQuestion->cxBody - PADDING - CLOSE_SIZE + 4, PADDING - 4,
                                  CLOSE_SIZE, CLOSE_SIZE, hWnd, (HMENU)(UINT_PTR)IDCANCEL, ThisModule(), NULL);
    SendMessageA(hClose, WM_SETFONT, (WPARAM)pQuestion->hItemFont, FALSE);
    int yItem = PADDING + Larger(cyHeading, CLOSE_SIZE) + 10;
    HWND hFirst = NULL;
    for (int i = 0; i < 5; i++) {
        if (aszItem[i] == NULL || aszItem[i][0] == '\0')
            continue;
        HWND hItem = CreateWindowExA(0, "BUTTON", aszItem[i], WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON,
                                     TAIL + PADDING, yItem, cxInner, ITEM_HEIGHT, hWnd,
                                     (HMENU)(UINT_PTR)(ID_FIRST_ITEM + i), ThisModule(), NULL);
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
    question.ahFont[0] = CreateBalloonFont(HEADING_HEIGHT, FALSE, FALSE);
    question.ahFont[1] = CreateBalloonFont(HEADING_HEIGHT, FALSE, TRUE);
    question.hItemFont = CreateBalloonFont(ITEM_FONT_HEIGHT, FALSE, FALSE);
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
