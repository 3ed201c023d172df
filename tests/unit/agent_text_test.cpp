/*
 * agent_text_test.cpp - the texts of the live agent's balloons: speech tags
 * taken out of what the character says, formatting codes out of a question's
 * heading.  Each result is written out compactly: a text run as its look and
 * the text in quotes, a pause as |ms|.
 */
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "agent/balloon_codes.h"
#include "agent/speech_tags.h"

/* n"..." normal voice, w"..." whisper, |N| a pause of N ms. */
static std::string DescribeSpeech(const char *szText)
{
    size_t cch = szText != NULL ? strlen(szText) : 0;
    std::vector<char> shown(cch + 1, '\x7f');
    std::vector<SpeechPiece> pieces(cch + 1);
    int cPieces = SpeechParse(szText, &shown[0], &pieces[0]);
    std::string str;
    for (int i = 0; i < cPieces; i++) {
        const SpeechPiece &piece = pieces[i];
        if (!str.empty())
            str += ' ';
        if (piece.bPause)
            str += "|" + std::to_string(piece.msPause) + "|";
        else
            str += (piece.nVoice == VOICE_WHISPER ? "w\"" : "n\"") + std::string(&shown[piece.ichStart], piece.cch) + "\"";
    }
    return str;
}

struct TextCase {
    const char *szName;         /* a test name: letters, digits and underscores */
    const char *szText;
    const char *szExpected;
};

static void PrintTo(const TextCase &c, std::ostream *pos) { *pos << c.szName; }

static std::string CaseName(const testing::TestParamInfo<TextCase> &info) { return info.param.szName; }

class SpeechTags : public testing::TestWithParam<TextCase> {};

TEST_P(SpeechTags, LeaveTheTextInVoicesAndPauses)
{
    EXPECT_EQ(GetParam().szExpected, DescribeSpeech(GetParam().szText));
}

static const TextCase speechCases[] = {
    /* Plain text */
    { "Null", NULL, "" },
    { "Empty", "", "" },
    { "Plain", "Think about it!....", "n\"Think about it!....\"" },
    /* The demo's three lines */
    { "Whisper", "\\chr=\"whisper\"\\Please speak very quietly whilst in the Library",
      "w\"Please speak very quietly whilst in the Library\"" },
    { "WhisperThenNormal", "\\chr=\"whisper\"\\Hello!\\chr=\"normal\"\\I am out of the Library now",
      "w\"Hello!\" n\" I am out of the Library now\"" },
    { "Pause", "For 2 seconds, I will PAUSE\\pau=2000\\for thought",
      "n\"For 2 seconds, I will PAUSE\" |2000| n\" for thought\"" },
    /* Tags: a space where one stands between words, none where blanks are */
    { "PauseBetweenBlanks", "a \\pau=10\\ b", "n\"a \" |10| n\" b\"" },
    { "PausesAtBothEnds", "\\pau=0\\x\\pau=5\\", "|0| n\"x\" |5|" },
    { "AnyCase", "\\CHR=\"Whisper\"\\a\\chr=normal\\b", "w\"a\" n\" b\"" },
    { "TagAfterTag", "\\chr=\"whisper\"\\\\chr=\"whisper\"\\a", "w\"a\"" },
    /* Tags the agent does not know, or values it does not: nothing shown */
    { "UnknownTagWithValue", "loud\\vol=50\\er", "n\"loud er\"" },
    { "UnknownTagAlone", "x\\emp\\y", "n\"x y\"" },
    { "UnknownVoice", "\\chr=\"shout\"\\a", "n\"a\"" },
    { "PauseNotANumber", "a\\pau=soon\\b", "n\"a b\"" },
    { "PauseNegative", "a\\pau=-5\\b", "n\"a b\"" },
    { "PauseTooLong", "a\\pau=99999999999\\b", "n\"a b\"" },
    { "PauseWithoutValue", "a\\pau\\b", "n\"a b\"" },
    /* Tags cut short: dropped with what follows */
    { "VoiceCutShort", "hi \\chr=\"whisper\"", "n\"hi \"" },
    { "PauseCutShort", "wait\\pau=100", "n\"wait\"" },
    { "CutShortAtOnce", "\\pau=", "" },
    /* Backslashes that start no tag show as themselves */
    { "LoneBackslash", "\\", "n\"\\\"" },
    { "TrailingBackslash", "end\\", "n\"end\\\"" },
    { "BackslashBetweenBlanks", "a \\ b", "n\"a \\ b\"" },
    { "BackslashInPath", "C:\\Test.doc", "n\"C:\\Test.doc\"" },
    { "BackslashBeforeWordToTheEnd", "\\nope", "n\"\\nope\"" },
    { "BackslashesAroundDigits", "1\\2\\3", "n\"1\\2\\3\"" },
    { "DoubleBackslash", "a\\\\b", "n\"a\\b\"" },
    { "OnlyDoubleBackslash", "\\\\", "n\"\\\"" },
};

INSTANTIATE_TEST_SUITE_P(Cases, SpeechTags, testing::ValuesIn(speechCases), CaseName);

/* 0"..." a run in colour 0, 2u"..." colour 2 underlined. */
static std::string DescribeHeading(const char *szText)
{
    size_t cch = szText != NULL ? strlen(szText) : 0;
    std::vector<char> shown(cch + 1, '\x7f');
    std::vector<BalloonRun> runs(cch + 1);
    int cRuns = BalloonParse(szText, &shown[0], &runs[0]);
    std::string str;
    for (int i = 0; i < cRuns; i++) {
        const BalloonRun &run = runs[i];
        if (!str.empty())
            str += ' ';
        str += std::to_string(run.nColour) + (run.bUnderline ? "u" : "") + "\"" +
               std::string(&shown[run.ichStart], run.cch) + "\"";
    }
    return str;
}

class BalloonCodes : public testing::TestWithParam<TextCase> {};

TEST_P(BalloonCodes, LeaveTheHeadingInRunsOfOneLook)
{
    EXPECT_EQ(GetParam().szExpected, DescribeHeading(GetParam().szText));
}

static const TextCase headingCases[] = {
    { "Null", NULL, "" },
    { "Empty", "", "" },
    { "Plain", "plain", "0\"plain\"" },
    /* The demo's heading */
    { "DemoHeading", "{ul}{cf 2}What is your choice{ul 0}", "2u\"What is your choice\"" },
    /* Underline on and off, colours on and off */
    { "UnderlineOnOff", "{ul}a{ul 0}b", "0u\"a\" 0\"b\"" },
    { "UnderlineNumbered", "{ul 1}a{UL 0}b", "0u\"a\" 0\"b\"" },
    { "Colours", "{cf 1}a{cf 0}b{cf 7}c", "1\"a\" 0\"b\" 7\"c\"" },
    { "ColourAndUnderline", "{cf 3}{ul}a{cf 4}b", "3u\"a\" 4u\"b\"" },
    { "CodesOnly", "{ul}{ul 0}", "" },
    /* Codes the balloon does not know, or a colour past its table: nothing shown */
    { "UnknownCode", "{b}bold{b 0}", "0\"bold\"" },
    { "ColourPastTable", "{cf 8}a", "0\"a\"" },
    { "ColourFarPastTable", "{cf 99}a", "0\"a\"" },
    { "ColourWithoutNumber", "{cf}a", "0\"a\"" },
    { "NumbersOfAnyLength", "{cf 000000002}a{cf 99999999999}b{ul 0000000000}c{ul 10000000000}d",
      "2\"abc\" 2u\"d\"" },
    /* Braces that make no code show as themselves */
    { "Unclosed", "a{ul", "0\"a{ul\"" },
    { "LoneOpening", "{", "0\"{\"" },
    { "LoneClosing", "a}b", "0\"a}b\"" },
    { "EmptyBraces", "{}", "0\"{}\"" },
    { "WordsInBraces", "{not a code}", "0\"{not a code}\"" },
    { "ColourNotANumber", "{cf x}a", "0\"{cf x}a\"" },
    { "ColourNegative", "{cf -1}a", "0\"{cf -1}a\"" },
    { "BraceBeforeCode", "{{ul}a}", "0\"{\" 0u\"a}\"" },
};

INSTANTIATE_TEST_SUITE_P(Cases, BalloonCodes, testing::ValuesIn(headingCases), CaseName);
