/*
 * fuzz_speech_tags.cpp - any text through SpeechParse: the shown text and the
 * pieces stay within the room the header states, the pieces cover the shown
 * text in order, no tag is ever shown, nor what follows one cut short, and a
 * text with every backslash doubled is shown exactly as it was.
 */
#include <ctype.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "fuzz_check.h"
#include "speech_tags.h"

/* "\name\", "\name=value\" or, at the end, "\name=value" cut short. */
static bool ShowsATag(const char *sz)
{
    for (const char *pch = strchr(sz, '\\'); pch != NULL; pch = strchr(pch + 1, '\\')) {
        const char *pchName = pch + 1, *pchAfter = pchName;
        while (isalpha((unsigned char)*pchAfter))
            pchAfter++;
        if (pchAfter == pchName)
            continue;
        if (*pchAfter == '\\')
            return true;
        if (*pchAfter == '=')
            return true;    /* closed later by a backslash, or cut short */
    }
    return false;
}

struct Parsed {
    std::string strShown;
    int cPieces;
    std::string strFirstPiece;
    int nFirstVoice;
};

static Parsed Parse(const char *szText)
{
    size_t cch = szText != NULL ? strlen(szText) : 0;
    /* Exactly the room stated, so that AddressSanitizer sees a byte more. */
    char *szShown = (char *)malloc(cch + 1);
    struct SpeechPiece *aPiece = (struct SpeechPiece *)malloc((cch + 1) * sizeof *aPiece);
    int cPieces = SpeechParse(szText, szShown, aPiece);

    FUZZ_CHECK(cPieces >= 0 && (size_t)cPieces <= cch + 1, "%d pieces from %zu bytes", cPieces, cch);
    size_t cchShown = strlen(szShown);
    FUZZ_CHECK(cchShown <= cch, "%zu bytes shown from %zu", cchShown, cch);
    int ichNext = 0;
    for (int i = 0; i < cPieces; i++) {
        const struct SpeechPiece &piece = aPiece[i];
        if (piece.bPause) {
            FUZZ_CHECK(piece.msPause >= 0, "a pause of %d ms", piece.msPause);
            continue;
        }
        FUZZ_CHECK(piece.nVoice == VOICE_NORMAL || piece.nVoice == VOICE_WHISPER, "voice %d", piece.nVoice);
        FUZZ_CHECK(piece.ichStart == ichNext && piece.cch > 0, "piece %d at %d+%d, the last ended at %d", i,
                   piece.ichStart, piece.cch, ichNext);
        ichNext += piece.cch;
    }
    FUZZ_CHECK((size_t)ichNext == cchShown, "pieces cover %d of %zu bytes shown", ichNext, cchShown);

    Parsed parsed = { szShown, cPieces, "", VOICE_NORMAL };
    if (cPieces > 0 && !aPiece[0].bPause) {
        parsed.strFirstPiece.assign(szShown + aPiece[0].ichStart, (size_t)aPiece[0].cch);
        parsed.nFirstVoice = aPiece[0].nVoice;
    }
    free(szShown);
    free(aPiece);
    return parsed;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    std::string strText((const char *)pb, cb);
    strText.resize(strlen(strText.c_str()));    /* a text ends at its first NUL */

    Parsed parsed = Parse(cb == 0 ? NULL : strText.c_str());
    if (strText.find("\\\\") == std::string::npos)
        FUZZ_CHECK(!ShowsATag(parsed.strShown.c_str()), "\"%s\" shows a tag of \"%s\"", parsed.strShown.c_str(),
                   strText.c_str());

    std::string strEscaped;
    for (char c : strText) {
        strEscaped.push_back(c);
        if (c == '\\')
            strEscaped.push_back('\\');
    }
    Parsed plain = Parse(strEscaped.c_str());
    FUZZ_CHECK(plain.strShown == strText, "\"%s\" shown as \"%s\"", strEscaped.c_str(), plain.strShown.c_str());
    FUZZ_CHECK(plain.cPieces == (strText.empty() ? 0 : 1) && plain.strFirstPiece == strText &&
               plain.nFirstVoice == VOICE_NORMAL, "\"%s\" is not one piece in the normal voice", strEscaped.c_str());

    /* A tag cut short at the end is dropped with all after it. */
    std::string strWords;
    for (char c : strText)
        if (c != '\\')
            strWords.push_back(c);
    std::string strCut = Parse((strWords + " \\chr=\"" + strWords).c_str()).strShown;
    std::string strUncut = Parse((strWords + " ").c_str()).strShown;
    FUZZ_CHECK(strCut == strUncut, "a tag cut short shows as \"%s\"", strCut.c_str());
    return 0;
}
