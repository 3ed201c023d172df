/*
 * speech_balloon.cpp - the balloon of a speech or a thought.  It stands above
 * the head if there is room, else beside it, on the right if there is room;
 * its tail (a thought's two small bubbles) points at the head.
 */
#include <stdlib.h>
#include <string.h>

#include "speech_balloon.h"
#include "agent_helpers.h"
#include "balloon_look.h"
#include "frame.h"
#include "speech_tags.h"
#include "text_layout.h"

#define BALLOON_PADDING 10
#define BALLOON_TAIL 16         /* from the tail's tip to the body */
#define BALLOON_MIN_WIDTH 80
#define BALLOON_TEXT_WIDTH 230
#define SPEECH_CORNER 20        /* the rounding of the body's corners */
#define THOUGHT_CORNER 40
#define TAIL_HALF_WIDTH 8       /* of its base, on the body's bottom or side */
#define TAIL_HALF_HEIGHT 7
#define TAIL_BASE_MARGIN 20     /* the base keeps off the body's corners */
#define TIP_ROOM 3              /* the window reaches this far past the tip */
#define NORMAL_TEXT_COLOUR RGB(0, 0, 0)
#define WHISPER_TEXT_COLOUR RGB(96, 96, 150)
#define NORMAL_FONT_HEIGHT 16
#define WHISPER_FONT_HEIGHT 15

/* Speech shows a word at a time, each for longer the longer it is. */
#define WORD_MS 120
#define WORD_MS_PER_LETTER 35
#define WORD_MAX_MS 700
#define MOUTH_OPEN_PERCENT 60   /* of a word's time, the mouth is open */
#define SPEECH_HOLD_MS 1400     /* the balloon stays this long after the last word */
#define THOUGHT_HOLD_MS 2200

static HWND hBalloonWnd;
static HFONT ahVoiceFont[2];            /* VOICE_NORMAL, VOICE_WHISPER */

static char *szSpeechShown;             /* the shown text the words point into */
static struct LaidWord *aSpeechWord;
static int *amsWordAt;                  /* when each word shows, from the start */
static int *amsWordLength;
static int cSpeechWords, cRevealed;
static int msSpeechEnd;                 /* the last word said, trailing pause taken */
static BOOL bThought;
static HRGN hrgnBalloon;                /* its shape, for painting */
static int xBalloonText, yBalloonText;

BOOL SpeechBalloonStart(HWND hWnd)
{
    hBalloonWnd = hWnd;
    ahVoiceFont[VOICE_NORMAL] = CreateAgentFont(NORMAL_FONT_HEIGHT, 0);
    ahVoiceFont[VOICE_WHISPER] = CreateAgentFont(WHISPER_FONT_HEIGHT, FONT_ITALIC);
    return ahVoiceFont[VOICE_NORMAL] != NULL && ahVoiceFont[VOICE_WHISPER] != NULL;
}

static void FreeSpeech(void)
{
    free(szSpeechShown);
    free(aSpeechWord);
    free(amsWordAt);
    free(amsWordLength);
    szSpeechShown = NULL;
    aSpeechWord = NULL;
    amsWordAt = amsWordLength = NULL;
    cSpeechWords = cRevealed = 0;
    if (hrgnBalloon != NULL)
        DeleteObject(hrgnBalloon);
    hrgnBalloon = NULL;
}

void SpeechBalloonHide(void)
{
    if (hBalloonWnd != NULL) {
        ShowWindow(hBalloonWnd, SW_HIDE);
        SetWindowTextA(hBalloonWnd, "");
    }
    FreeSpeech();
}

/* The balloon's shape in its window: the body with its corners rounded, and
   the tail from ptBase on the body's edge to ptTip (bTipBelow: under the
   body); NULL if it could not be made. */
static HRGN MakeShape(RECT rcBody, POINT ptTip, POINT ptBase, BOOL bTipBelow)
{
    int nCorner = bThought ? THOUGHT_CORNER : SPEECH_CORNER;
    HRGN hrgn = CreateRoundRectRgn(rcBody.left, rcBody.top, rcBody.right + 1, rcBody.bottom + 1, nCorner, nCorner);
    if (hrgn == NULL)
        return NULL;
    BOOL bWhole = TRUE;
    if (bThought) {
        /* Two small bubbles rise from the head to the thought. */
        static const int anPercent[2] = { 35, 75 }, anRadius[2] = { 6, 4 };
        for (int i = 0; i < 2; i++) {
            int x = ptBase.x + (ptTip.x - ptBase.x) * anPercent[i] / 100;
            int y = ptBase.y + (ptTip.y - ptBase.y) * anPercent[i] / 100;
            HRGN hrgnBubble = CreateEllipticRgn(x - anRadius[i], y - anRadius[i], x + anRadius[i] + 1, y + anRadius[i] + 1);
            bWhole = bWhole && hrgnBubble != NULL && CombineRgn(hrgn, hrgn, hrgnBubble, RGN_OR) != ERROR;
            if (hrgnBubble != NULL)
                DeleteObject(hrgnBubble);
        }
    } else {
        POINT apt[3] = { ptTip, ptBase, ptBase };
        if (bTipBelow) {
            apt[1].x -= TAIL_HALF_WIDTH;
            apt[2].x += TAIL_HALF_WIDTH;
        } else {
            apt[1].y -= TAIL_HALF_HEIGHT;
            apt[2].y += TAIL_HALF_HEIGHT;
        }
        HRGN hrgnTail = CreatePolygonRgn(apt, 3, WINDING);
        bWhole = hrgnTail != NULL && CombineRgn(hrgn, hrgn, hrgnTail, RGN_OR) != ERROR;
        if (hrgnTail != NULL)
            DeleteObject(hrgnTail);
    }
    if (!bWhole) {
        DeleteObject(hrgn);
        return NULL;
    }
    return hrgn;
}

/* Places the balloon by the character and shows it; FALSE if its shape
   could not be made. */
static BOOL PlaceBalloon(SIZE sizeText, int xCharacter, int yCharacter)
{
    int cxScreen = GetSystemMetrics(SM_CXSCREEN), cyScreen = GetSystemMetrics(SM_CYSCREEN);
    int cxBody = Larger((int)sizeText.cx + 2 * BALLOON_PADDING, BALLOON_MIN_WIDTH);
    int cyBody = sizeText.cy + 2 * BALLOON_PADDING;
    POINT ptTip;                /* on the screen */
    RECT rcBody;                /* on the screen */

    ptTip.x = xCharacter + CHARACTER_WIDTH / 2;
    ptTip.y = yCharacter + HEAD_TOP_Y;
    if (ptTip.y - BALLOON_TAIL - cyBody >= 0) {
        rcBody.left = Within(ptTip.x - cxBody / 2, 0, Larger(cxScreen - cxBody, 0));
        rcBody.top = ptTip.y - BALLOON_TAIL - cyBody;
    } else {
        ptTip.x = xCharacter + CHARACTER_WIDTH - HEAD_SIDE_INSET;
        ptTip.y = yCharacter + HEAD_SIDE_Y;
        rcBody.left = ptTip.x + BALLOON_TAIL;
        if (rcBody.left + cxBody > cxScreen) {
            ptTip.x = xCharacter + HEAD_SIDE_INSET;
            rcBody.left = ptTip.x - BALLOON_TAIL - cxBody;
        }
        rcBody.top = Within((int)ptTip.y - cyBody / 2, 0, Larger(cyScreen - cyBody, 0));
    }
    rcBody.right = rcBody.left + cxBody;
    rcBody.bottom = rcBody.top + cyBody;

    RECT rcWindow = rcBody;
    rcWindow.left = Smaller(rcWindow.left, ptTip.x - TIP_ROOM);
    rcWindow.right = Larger(rcWindow.right, ptTip.x + TIP_ROOM);
    rcWindow.top = Smaller(rcWindow.top, ptTip.y - TIP_ROOM);
    rcWindow.bottom = Larger(rcWindow.bottom, ptTip.y + TIP_ROOM);
    OffsetRect(&rcBody, -rcWindow.left, -rcWindow.top);
    ptTip.x -= rcWindow.left;
    ptTip.y -= rcWindow.top;

    /* The tail starts on the body's side nearest the tip. */
    POINT ptBase;
    BOOL bTipBelow = ptTip.y >= rcBody.bottom;
    if (bTipBelow) {
        ptBase.x = Smaller(Larger((int)ptTip.x, (int)rcBody.left + TAIL_BASE_MARGIN),
                           (int)rcBody.right - TAIL_BASE_MARGIN);
        ptBase.y = rcBody.bottom - 2;
    } else {
        ptBase.x = ptTip.x < rcBody.left ? rcBody.left + 2 : rcBody.right - 2;
        ptBase.y = ptTip.y;
    }

    HRGN hrgn = MakeShape(rcBody, ptTip, ptBase, bTipBelow);
    hrgnBalloon = hrgn != NULL ? CreateRectRgn(0, 0, 0, 0) : NULL;
    if (hrgnBalloon == NULL || CombineRgn(hrgnBalloon, hrgn, NULL, RGN_COPY) == ERROR) {
        if (hrgn != NULL)
            DeleteObject(hrgn);
        return FALSE;
    }
    xBalloonText = rcBody.left + BALLOON_PADDING;
    yBalloonText = rcBody.top + BALLOON_PADDING;

    SetWindowPos(hBalloonWnd, HWND_TOPMOST, rcWindow.left, rcWindow.top, rcWindow.right - rcWindow.left,
                 rcWindow.bottom - rcWindow.top, SWP_NOACTIVATE);
    if (!SetWindowRgn(hBalloonWnd, hrgn, TRUE))
        DeleteObject(hrgn);
    SetWindowTextA(hBalloonWnd, "");
    ShowWindow(hBalloonWnd, SW_SHOWNOACTIVATE);
    InvalidateRect(hBalloonWnd, NULL, TRUE);
    return TRUE;
}

BOOL SpeechBalloonShow(const char *szText, BOOL bThinking, int xCharacter, int yCharacter)
{
    size_t cch = strlen(szText);
    struct SpeechPiece *aPiece = (struct SpeechPiece *)malloc((cch + 1) * sizeof *aPiece);
    int *amsPauseBefore = (int *)calloc(cch + 2, sizeof *amsPauseBefore);
    szSpeechShown = (char *)malloc(cch + 1);
    aSpeechWord = (struct LaidWord *)malloc((cch + 2) * sizeof *aSpeechWord);
    amsWordAt = (int *)malloc((cch + 2) * sizeof *amsWordAt);
    amsWordLength = (int *)malloc((cch + 2) * sizeof *amsWordLength);
    bThought = bThinking;
    if (aPiece == NULL || amsPauseBefore == NULL || szSpeechShown == NULL || aSpeechWord == NULL ||
        amsWordAt == NULL || amsWordLength == NULL) {
        free(aPiece);
        free(amsPauseBefore);
        FreeSpeech();
        return FALSE;
    }

    int cPieces = SpeechParse(szText, szSpeechShown, aPiece);
    for (int i = 0; i < cPieces; i++) {
        if (aPiece[i].bPause) {
            int *pms = &amsPauseBefore[cSpeechWords];
            *pms = CapMilliseconds((long long)*pms + aPiece[i].msPause);
            continue;
        }
        int nVoice = aPiece[i].nVoice;
        cSpeechWords = SplitWords(szSpeechShown + aPiece[i].ichStart, aPiece[i].cch, ahVoiceFont[nVoice],
                                  nVoice == VOICE_WHISPER ? WHISPER_TEXT_COLOUR : NORMAL_TEXT_COLOUR,
                                  aSpeechWord, cSpeechWords);
    }
    free(aPiece);

    /* A thought shows at once, up to a pause; speech a word at a time. */
    long long msAt = amsPauseBefore[0];
    for (int i = 0; i < cSpeechWords; i++) {
        amsWordAt[i] = CapMilliseconds(msAt);
        amsWordLength[i] = bThought ? 0 : Smaller(WORD_MS + WORD_MS_PER_LETTER * aSpeechWord[i].cch, WORD_MAX_MS);
        msAt += amsWordLength[i] + amsPauseBefore[i + 1];
    }
    msSpeechEnd = CapMilliseconds(msAt);
    free(amsPauseBefore);
    if (cSpeechWords == 0) {
        FreeSpeech();
        return FALSE;
    }

    HDC hdc = CreateCompatibleDC(NULL);
    if (hdc == NULL) {
        FreeSpeech();
        return FALSE;
    }
    SIZE sizeText = LayOutWords(hdc, aSpeechWord, cSpeechWords, BALLOON_TEXT_WIDTH);
    DeleteDC(hdc);
    if (!PlaceBalloon(sizeText, xCharacter, yCharacter)) {
        FreeSpeech();
        return FALSE;
    }
    return TRUE;
}

/* The words said by now in the balloon and in its window text. */
static void RevealWords(int cWords)
{
    if (cWords == cRevealed)
        return;
    cRevealed = cWords;
    size_t cb = 1;
    for (int i = 0; i < cWords; i++)
        cb += (size_t)aSpeechWord[i].cch + 1;
    char *sz = (char *)malloc(cb);
    if (sz != NULL) {
        char *pch = sz;
        for (int i = 0; i < cWords; i++) {
            if (i > 0)
                *pch++ = ' ';
            memcpy(pch, aSpeechWord[i].pch, (size_t)aSpeechWord[i].cch);
            pch += aSpeechWord[i].cch;
        }
        *pch = '\0';
        SetWindowTextA(hBalloonWnd, sz);
        free(sz);
    }
    InvalidateRect(hBalloonWnd, NULL, FALSE);
}

BOOL SpeechBalloonStep(int ms, struct Pose *pPose)
{
    int cWords = 0;
    while (cWords < cSpeechWords && amsWordAt[cWords] <= ms)
        cWords++;
    RevealWords(cWords);

    if (bThought) {
        pPose->nRightArm = ARM_RIGHT_TO_CHIN;
        pPose->nEyes = EYES_UP;
        pPose->nMouth = MOUTH_FLAT;
    } else if (cWords > 0) {
        const struct LaidWord *pWord = &aSpeechWord[cWords - 1];
        int msInto = ms - amsWordAt[cWords - 1];
        if (msInto < amsWordLength[cWords - 1] * MOUTH_OPEN_PERCENT / 100)
            pPose->nMouth = MOUTH_OPEN;
        if (pWord->hFont == ahVoiceFont[VOICE_WHISPER] && ms < msSpeechEnd)
            pPose->nLeftArm = ARM_LEFT_TO_MOUTH;
    }
    return ms < msSpeechEnd + (bThought ? THOUGHT_HOLD_MS : SPEECH_HOLD_MS);
}

void SpeechBalloonOnPaint(HWND hWnd)
{
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hWnd, &ps);
    if (hdc == NULL)
        return;
    if (hrgnBalloon != NULL && PaintBalloonShape(hdc, hrgnBalloon))
        DrawWords(hdc, aSpeechWord, cRevealed, xBalloonText, yBalloonText);
    EndPaint(hWnd, &ps);
}

void SpeechBalloonEnd(void)
{
    FreeSpeech();
    for (int i = 0; i < 2; i++) {
        if (ahVoiceFont[i] != NULL)
            DeleteObject(ahVoiceFont[i]);
        ahVoiceFont[i] = NULL;
    }
    hBalloonWnd = NULL;
}
