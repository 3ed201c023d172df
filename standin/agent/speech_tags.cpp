/* speech_tags.cpp - splitting a spoken text into voices and pauses. */
#include <ctype.h>
#include <limits.h>
#include <string.h>

#include "speech_tags.h"
#include "agent_helpers.h"

/* The parse in progress: the shown text so far and the open piece. */
struct SpeechParser {
    char *szShown;
    int cchShown;
    struct SpeechPiece *aPiece;
    int cPieces;
    int nVoice;
    int bTagSince;      /* a tag came since the last shown character */
};

static int LetterCount(const char *pch, const char *pchEnd)
{
    int cch = 0;
    while (pch + cch < pchEnd && isalpha((unsigned char)pch[cch]))
        cch++;
    return cch;
}

static void ShowChar(struct SpeechParser *pParser, char c)
{
    struct SpeechPiece *pLast = pParser->cPieces > 0 ? &pParser->aPiece[pParser->cPieces - 1] : NULL;

    if (pLast == NULL || pLast->bPause || pLast->nVoice != pParser->nVoice) {
        pLast = &pParser->aPiece[pParser->cPieces++];
        memset(pLast, 0, sizeof *pLast);
        pLast->nVoice = pParser->nVoice;
        pLast->ichStart = pParser->cchShown;
    }
    pParser->szShown[pParser->cchShown++] = c;
    pLast->cch++;
}

/* A character of the text itself; a tag between two words leaves a space. */
static void ShowTextChar(struct SpeechParser *pParser, char c)
{
    if (pParser->bTagSince && pParser->cchShown > 0 && !IsBlank(c) &&
        !IsBlank(pParser->szShown[pParser->cchShown - 1]))
        ShowChar(pParser, ' ');
    pParser->bTagSince = 0;
    ShowChar(pParser, c);
}

/* A whole number of milliseconds, digits only, that fits an int. */
static int ParseMilliseconds(const char *pch, const char *pchEnd, int *pms)
{
    long long ms = 0;

    if (pch == pchEnd)
        return 0;
    for (; pch < pchEnd; pch++) {
        if (!isdigit((unsigned char)*pch))
            return 0;
        ms = ms * 10 + (*pch - '0');
        if (ms > INT_MAX)
            return 0;
    }
    *pms = (int)ms;
    return 1;
}

/* Acts on the tag between pch and pchEnd (its name is cchName letters). */
static void ApplyTag(struct SpeechParser *pParser, const char *pch, int cchName, const char *pchEnd)
{
    const char *pchValue = pch + cchName + 1;
    int msPause;

    pParser->bTagSince = 1;
    if (pch + cchName == pchEnd)
        return;                 /* no value: none of ours works without one */
    if (SameWord(pch, cchName, "chr")) {
        if (pchEnd - pchValue >= 2 && *pchValue == '"' && pchEnd[-1] == '"') {
            pchValue++;
            pchEnd--;
        }
        if (SameWord(pchValue, (int)(pchEnd - pchValue), "whisper"))
            pParser->nVoice = VOICE_WHISPER;
        else if (SameWord(pchValue, (int)(pchEnd - pchValue), "normal"))
            pParser->nVoice = VOICE_NORMAL;
    } else if (SameWord(pch, cchName, "pau") && ParseMilliseconds(pchValue, pchEnd, &msPause)) {
        struct SpeechPiece *pPause = &pParser->aPiece[pParser->cPieces++];
        memset(pPause, 0, sizeof *pPause);
        pPause->bPause = 1;
        pPause->msPause = msPause;
    }
}

int SpeechParse(const char *szText, char *szShown, struct SpeechPiece *aPiece)
{
    struct SpeechParser parser = { szShown, 0, aPiece, 0, VOICE_NORMAL, 0 };
    const char *pch = szText != NULL ? szText : "";
    const char *pchEnd = pch + strlen(pch);

    while (pch < pchEnd) {
        if (*pch != '\\') {
            ShowTextChar(&parser, *pch++);
            continue;
        }
        const char *pchTag = pch + 1;
        const char *pchClose = (const char *)memchr(pchTag, '\\', (size_t)(pchEnd - pchTag));
        const char *pchTagEnd = pchClose != NULL ? pchClose : pchEnd;
        int cchName = LetterCount(pchTag, pchTagEnd);
        int bTagShaped = cchName > 0 && (pchTag + cchName == pchTagEnd || pchTag[cchName] == '=');

        if (pchClose == pchTag) {
            ShowTextChar(&parser, '\\');        /* "\\" */
            pch = pchClose + 1;
        } else if (pchClose != NULL && bTagShaped) {
            ApplyTag(&parser, pchTag, cchName, pchClose);
            pch = pchClose + 1;
        } else if (pchClose == NULL && bTagShaped && pchTag + cchName < pchEnd) {
            parser.bTagSince = 1;               /* "\name=value" cut short */
            pch = pchEnd;
        } else {
            ShowTextChar(&parser, '\\');        /* a backslash of the text */
            pch++;
        }
    }
    szShown[parser.cchShown] = '\0';
    return parser.cPieces;
}
