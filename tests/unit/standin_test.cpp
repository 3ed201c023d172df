/* standin_test.cpp - the stand-in's journal, scripted results and settings,
   and calls from several threads, and processes, at once. */
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "journal.h"
#include "json_reader.h"
#include "rtf_reader.h"
#include "call_lock.h"
#include "standin.h"
#include "tolvane.h"

// Starts a new journal with the given results and hands back the lines written while configuring,
// which are the notes on bad settings. The reader has then passed them, so the test's next
// JournalTake gives only what its own calls wrote.
static std::vector<JournalEntry> Configure(const char *szResults, JournalReader *pJournal)
{
    std::string strPath = NewJournalPath("standin");
    StandinConfigure(szResults, strPath.c_str());
    JournalReaderStart(pJournal, strPath);
    return JournalTake(pJournal);
}

// The length returned must be that of the escaped text, not of the raw one: "\r\t" is 2 bytes and
// gives 4, and three bytes from 0x80 up give 12. Hex digits are lower case and always two.
TEST(StandinJournal, EscapesEveryByteAPersonCouldMisread)
{
    static const struct { const char *szRaw; const char *szEscaped; } cases[] = {
        { "", "" },
        { "Chapter 1", "Chapter 1" },
        { " ~", " ~" },                             /* the ends of printable ASCII */
        { "c:\\crest.jpg", "c:\\\\crest.jpg" },
        { "\\chr=\"whisper\"\\", "\\\\chr=\\\"whisper\\\"\\\\" },
        { "Justifie\n\n", "Justifie\\n\\n" },
        { "\r\t", "\\r\\t" },
        { "\x01\x1f\x7f", "\\x01\\x1f\\x7f" },
        { "\x80\xe9\xff", "\\x80\\xe9\\xff" },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        // A byte grows to at most four characters. The longest case here has 15 bytes and gives 19
        // characters, well within 64 with the terminator.
        char sz[64];
        size_t cch = StandinEscapeText(sz, cases[i].szRaw);
        EXPECT_STREQ(cases[i].szEscaped, sz) << "case " << i;
        EXPECT_EQ(strlen(cases[i].szEscaped), cch) << "case " << i;
    }
}

TEST(StandinJournal, RecordsEveryByteOfATextAsPassed)
{
    char szAll[256];
    // Bytes 1 to 255 land at places 0 to 254 and the terminator at 255. Zero is left out because
    // it would end the text.
    for (int i = 1; i < 256; i++)
        szAll[i - 1] = (char)i;
    szAll[255] = '\0';

    JournalReader journal;
    Configure(NULL, &journal);
    WTEXT_WriteText(szAll);
    std::vector<JournalEntry> entries = JournalTake(&journal);

    ASSERT_EQ(1u, entries.size());
    ASSERT_TRUE(entries[0].bReadable) << entries[0].strLine;
    // Compares the text after the reader has undone the escapes, so the writing and the reading of
    // the journal are tested together: an escape that one of them treats differently shows here.
    EXPECT_EQ(std::string(szAll), entries[0].texts[0]);
}

TEST(StandinJournal, RecordsArgumentsInOrderWithTheResult)
{
    // The lowest int is written as -2147483647 - 1 because 2147483648 does not fit an int, so a
    // minus sign before it would not give an int constant. AddShape uses all ten arguments, with
    // both ends of the range among them.
    static const ExpectedCall calls[] = {
        { "WDOCUMENT_Open", { NUM(0), NUM(1), TXT("C:\\Test.doc") } },
        { "WINSERT_Symbol", { NUM(128), TXT("Arial"), NUM(0), NUM(255) } },
        { "WPARAGRAPH_AddShape", { NUM(17), NUM(-1), NUM(2147483647), NUM(-2147483647 - 1), NUM(50),
                                   NUM(0), NUM(1), NUM(255), NUM(65535), NUM(0) } },
        { "SPEECH_Close" },
        END_OF_CALLS
    };
    JournalReader journal;
    // Only the open is scripted, so its line must end in -5 while SPEECH_Close, with no entry of
    // its own, ends in the default 1.
    Configure("WDOCUMENT_Open=-5", &journal);
    WDOCUMENT_Open(0, 1, "C:\\Test.doc");
    WINSERT_Symbol(128, "Arial", 0, 255);
    WPARAGRAPH_AddShape(17, -1, 2147483647, -2147483647 - 1, 50, 0, 1, 255, 65535, 0);
    SPEECH_Close();
    std::vector<JournalEntry> entries = JournalTake(&journal);

    ExpectCalls("journal lines", calls, entries);
    ASSERT_EQ(4u, entries.size());
    EXPECT_EQ("WDOCUMENT_Open(0, 1, \"C:\\\\Test.doc\") = -5", entries[0].strLine);
    EXPECT_EQ("SPEECH_Close() = 1", entries[3].strLine);
}

TEST(StandinJournal, RecordsANullTextWithoutReadingIt)
{
    JournalReader journal;
    Configure(NULL, &journal);
    EXPECT_EQ(1, WTEXT_WriteText(NULL));
    // Mixes null, empty and ordinary texts in one call: a null is written as NULL without quotes
    // and an empty text as "", so the journal keeps the two apart.
    WAGENT_SetUp(NULL, 1, 0, "a", NULL, "", NULL, NULL, 100, 100);
    std::vector<JournalEntry> entries = JournalTake(&journal);

    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("WTEXT_WriteText(NULL) = 1", entries[0].strLine);
    EXPECT_EQ("WAGENT_SetUp(NULL, 1, 0, \"a\", NULL, \"\", NULL, NULL, 100, 100) = 1", entries[1].strLine);
}

/* A note names what it was given as it was given, but stays one line. */
TEST(StandinJournal, ANoteIsOneLineWhateverItNames)
{
    JournalReader journal;
    Configure(NULL, &journal);
    // The path holds a line break followed by something shaped like a call's line. Left unescaped,
    // it would be read back as a call that was never made.
    EXPECT_EQ(0, WDOCUMENT_Open(0, 0, "C:\\missing\r\nWTEXT_WriteText(\"forged\") = 1\n\x01.doc"));
    std::vector<JournalEntry> entries = JournalTake(&journal);

    ASSERT_EQ(2u, entries.size());
    // Line breaks and control bytes are escaped in a note, but quotes and backslashes are left as
    // they are, unlike in a call's line, where both get a backslash.
    std::string strNamed = "C:\\missing\\r\\nWTEXT_WriteText(\"forged\") = 1\\n\\x01.doc";
    EXPECT_NE(std::string::npos, entries[0].strLine.find(strNamed)) << entries[0].strLine;
    // Sixteen characters are the "# " and the fourteen of the function's name.
    EXPECT_EQ("# WDOCUMENT_Open", entries[0].strLine.substr(0, 16));
    EXPECT_EQ("WDOCUMENT_Open", entries[1].strFunction);
}

/* ---- The journal as JSON Lines ---- */

/* The lines written since the journal was configured, read as JSON. */
static std::vector<JsonJournalEntry> JsonLines(const std::vector<JournalEntry> &lines)
{
    // The entries come from the reader of the text journal, which cannot take a JSON line apart.
    // Only strLine, the raw line, is used of them.
    std::vector<JsonJournalEntry> entries;
    for (const JournalEntry &line : lines)
        entries.push_back(ParseJsonJournalLine(line.strLine));
    return entries;
}

/* The text journal's line of a note, from its bytes: the test's own quoting,
   as the README gives it. */
static std::string TextNoteLine(const std::string &strNote)
{
    static const char szHex[] = "0123456789abcdef";
    std::string str = "# ";
    for (char c : strNote) {
        // Plain char may be signed, and 0xe9 would then be negative: the shift would give a
        // negative index into szHex. The unsigned copy keeps it from 0 to 255.
        unsigned char b = (unsigned char)c;
        if (c == '\n')
            str += "\\n";
        else if (c == '\r')
            str += "\\r";
        else if (c == '\t')
            str += "\\t";
        else if (b < 0x20 || b > 0x7e)
            str += std::string("\\x") + szHex[b >> 4] + szHex[b & 15];
        else
            str += c;
    }
    return str;
}

/* Calls of every kind of argument, a scripted result, notes at the start
   and inside a call, and bytes that are no character. */
static void CallsOfEveryKind(void)
{
    // DescribesTheSameCallsAsTheText counts on these eight calls in this order, the failing open
    // first. A call added here changes the ten lines it expects and may move the line it compares
    // in full.
    char szAll[256];
    for (int i = 1; i < 256; i++)
        szAll[i - 1] = (char)i;
    szAll[255] = '\0';
    WDOCUMENT_Open(0, 1, "C:\\missing\\caf\xe9\x81\xff\r\n.doc");
    WTEXT_WriteText(szAll);
    WTEXT_WriteText(NULL);
    WAGENT_SetUp(NULL, 1, 0, "a", NULL, "", NULL, NULL, 100, 100);
    WPARAGRAPH_AddShape(17, -1, 2147483647, -2147483647 - 1, 50, 0, 1, 255, 65535, 0);
    WFONT_SetSize(12);
    WFONT_SetName("Caf\xe9 \"Sans\"\\");
    SPEECH_Close();
}

// Runs the calls with the journal in the given format, NULL leaving the setting out, and returns
// all lines from the start of the journal. The results always script WFONT_SetSize and hold one
// bad entry, so each run has a scripted answer and a note written outside any call.
static std::vector<JournalEntry> RunInFormat(const char *szFormat, void (*pfnCalls)(void))
{
    JournalReader journal;
    // The format is read while configuring, so the variable can be removed again before the calls
    // are made.
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", szFormat);
    std::vector<JournalEntry> lines = Configure("WFONT_SetSize=7;Nonsense", &journal);
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", NULL);
    pfnCalls();
    std::vector<JournalEntry> more = JournalTake(&journal);
    // The lines of configuring come first, then those of the calls, which keeps the order in which
    // they were written. Tests that compare line numbers rely on it.
    lines.insert(lines.end(), more.begin(), more.end());
    StandinConfigure(NULL, NULL);
    return lines;
}

TEST(StandinJsonJournal, DescribesTheSameCallsAsTheText)
{
    // The same calls run three times: with the format unset, as "text", and as "jsonl". Because
    // they are made in the same order, line i of one journal can be compared with line i of
    // another.
    std::vector<JournalEntry> text = RunInFormat(NULL, CallsOfEveryKind);
    std::vector<JournalEntry> textAgain = RunInFormat("text", CallsOfEveryKind);
    std::vector<JsonJournalEntry> json = JsonLines(RunInFormat("jsonl", CallsOfEveryKind));

    ASSERT_EQ(text.size(), textAgain.size());
    for (size_t i = 0; i < text.size(); i++)
        EXPECT_EQ(text[i].strLine, textAgain[i].strLine) << "\"text\" is the journal as unset";
    ASSERT_EQ(text.size(), json.size());
    // Gathered only so that a wrong number of lines shows the whole journal in the failure.
    std::string strAll;
    for (const JsonJournalEntry &j : json)
        strAll += j.entry.strLine + "\n";
    ASSERT_EQ(10u, text.size()) << "the bad entry's note, the missing file's, and 8 calls:\n" << strAll;
    unsigned long long cMicrosecondsBefore = 0;
    // Times may be equal from one line to the next, as two lines can fall within one microsecond,
    // but they must not go back. The sequence number counts notes and calls alike from 1, so line
    // i, counted from 0, has number i + 1.
    for (size_t i = 0; i < text.size(); i++) {
        const JournalEntry &t = text[i];
        const JsonJournalEntry &j = json[i];
        std::string strContext = "line " + std::to_string(i + 1) + ": " + t.strLine + "\n" + j.entry.strLine;
        ASSERT_TRUE(j.bReadable) << strContext << "\n" << j.strWhy;
        EXPECT_EQ(i + 1, j.nSeq) << strContext;
        EXPECT_EQ(GetCurrentThreadId(), j.nThread) << strContext;
        EXPECT_LE(cMicrosecondsBefore, j.cMicroseconds) << strContext;
        cMicrosecondsBefore = j.cMicroseconds;
        ASSERT_EQ(t.bNote, j.entry.bNote) << strContext;
        if (t.bNote) {
            // The JSON note gives the bytes themselves. Quoting them by the text journal's rules
            // must give the text journal's line, which shows that both describe the same note.
            EXPECT_EQ(t.strLine, TextNoteLine(j.strNote)) << strContext;
            // Depth is 0 for what is written outside a call. The note on the missing file is
            // written while WDOCUMENT_Open runs, hence 1.
            EXPECT_EQ(i == 0 ? 0 : 1, j.nDepth) << strContext << ": the second note comes inside its call";
            continue;
        }
        ASSERT_TRUE(t.bReadable) << strContext;
        EXPECT_EQ(0, j.nDepth) << strContext;
        EXPECT_EQ(t.strFunction, j.entry.strFunction) << strContext;
        EXPECT_EQ(t.kinds, j.entry.kinds) << strContext;
        EXPECT_EQ(t.numbers, j.entry.numbers) << strContext;
        EXPECT_EQ(t.texts, j.entry.texts) << strContext;
        EXPECT_EQ(t.nResult, j.entry.nResult) << strContext;
        EXPECT_EQ(t.strFunction == "WFONT_SetSize", j.bScripted) << strContext;
        // A name that is not in the table gives a negative number, and the assertion below stops
        // the test before that is used as an index.
        int fn = StandinFindFunction(t.strFunction.c_str(), t.strFunction.size());
        ASSERT_GE(fn, 0) << strContext;
        // The table has one kind letter for each argument, so the length of szKinds is the number
        // of parameter names the JSON line must carry.
        ASSERT_EQ(strlen(StandinFunctionTable[fn].szKinds), j.names.size()) << strContext;
        for (size_t iArg = 0; iArg < j.names.size(); iArg++)
            EXPECT_EQ(StandinParameterNames[fn][iArg], j.names[iArg]) << strContext;
    }
    /* As the README shows it. */
    const std::string &strOpen = json[2].entry.strLine;
    std::string strShown = "\"call\":\"WDOCUMENT_Open\",\"args\":{\"nFormat\":0,\"nReadOnly\":1,"
        "\"szFileName\":\"C:\\\\missing\\\\caf\\u00e9\\u0081\\u00ff\\r\\n.doc\"},\"result\":0,\"scripted\":false,"
        "\"cp\":" + std::to_string(GetACP()) + ",\"read\":{\"szFileName\":";
    EXPECT_EQ(strShown, strOpen.substr(strOpen.find("\"call\":"), strShown.size()));
}

/* sz read through the process's code page, as UTF-8: what the stand-in's
   JSON journal gives beside the bytes. */
static std::string ReadThroughAnsiCodePage(const char *sz)
{
    // A length of -1 takes the terminator along, so cwch counts it and the UTF-8 text ends
    // properly. The second buffer is three times the first because one UTF-16 unit takes at most
    // three bytes of UTF-8.
    WCHAR wsz[512];
    char szUtf8[1536];
    int cwch = MultiByteToWideChar(CP_ACP, 0, sz, -1, wsz, 512);
    WideCharToMultiByte(CP_UTF8, 0, wsz, cwch, szUtf8, sizeof szUtf8, NULL, NULL);
    return szUtf8;
}

/* A text's bytes come back exactly, whatever they are; a text beyond ASCII
   also gets its reading through the code page, which an ASCII one needs
   not. */
TEST(StandinJsonJournal, KeepsEveryByteAndReadsItThroughTheCodePage)
{
    // In Windows-1252 the byte 0x80 is the euro sign, U+20AC, which UTF-8 writes as e2 82 ac. The
    // last case passes bytes that are already UTF-8 and shows that they are not recognised as
    // such: each of the two is read as a character of its own.
    static const struct {
        const char *szText;
        const char *szRead1252;     /* as Windows-1252 reads it; NULL: no reading given */
    } cases[] = {
        { "", NULL },
        { "Chapter 1", NULL },
        { "\x01\x1f\x7f\"\\/\n\r\t", NULL },
        { "caf\xe9", "caf\xc3\xa9" },
        { "\x80 5", "\xe2\x82\xac 5" },
        { "\xff\xa0", "\xc3\xbf\xc2\xa0" },
        { "\x81\x8d\x8f\x90\x9d", "" },          /* no characters in Windows-1252: the system's reading */
        { "\xc3\xa9", "\xc3\x83\xc2\xa9" },      /* UTF-8 passed in: the bytes, read as the code page reads them */
    };
    for (const auto &c : cases) {
        JournalReader journal;
        // Upper case on purpose: the value is accepted in either case.
        SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", "JSONL");
        Configure(NULL, &journal);
        SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", NULL);
        WFONT_SetName(c.szText);
        std::vector<JsonJournalEntry> json = JsonLines(JournalTake(&journal));
        std::string strContext = std::string("\"") + c.szText + "\"";

        ASSERT_EQ(1u, json.size()) << strContext;
        ASSERT_TRUE(json[0].bReadable) << json[0].entry.strLine << "\n" << json[0].strWhy;
        ASSERT_EQ(1u, json[0].entry.texts.size()) << json[0].entry.strLine;
        EXPECT_EQ(std::string(c.szText), json[0].entry.texts[0]) << json[0].entry.strLine;
        // An ASCII text gets neither a reading nor a code page number, since the bytes already say
        // all there is.
        if (c.szRead1252 == NULL) {
            EXPECT_TRUE(json[0].readings.empty()) << json[0].entry.strLine;
            EXPECT_FALSE(json[0].bCodePage) << json[0].entry.strLine;
            continue;
        }
        ASSERT_EQ(1u, json[0].readings.size()) << json[0].entry.strLine;
        EXPECT_EQ("szFont", json[0].readings[0].first);
        EXPECT_EQ(GetACP(), json[0].nCodePage) << json[0].entry.strLine;
        EXPECT_EQ(ReadThroughAnsiCodePage(c.szText), json[0].readings[0].second) << json[0].entry.strLine;
        // The readings in the table hold only where the ANSI code page is 1252; elsewhere the
        // comparison with the system's own conversion above has to do. An empty entry leaves the
        // case to that comparison too.
        if (GetACP() == 1252 && c.szRead1252[0] != '\0')
            EXPECT_EQ(c.szRead1252, json[0].readings[0].second) << json[0].entry.strLine;
    }
    StandinConfigure(NULL, NULL);
}

/* A note names what it was given byte for byte too, with its reading. */
TEST(StandinJsonJournal, ANoteKeepsEveryByteItNames)
{
    JournalReader journal;
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", "jsonl");
    Configure(NULL, &journal);
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", NULL);
    // Holds quotes, a line break, something shaped like a JSON line, and bytes beyond ASCII. If
    // any of them went out unescaped, the line would break in two or could not be parsed.
    const char *szPath = "C:\\missing\\\"caf\xe9\"\r\n{\"seq\":1}\x01\x81.doc";
    EXPECT_EQ(0, WDOCUMENT_Open(0, 0, szPath));
    std::vector<JsonJournalEntry> json = JsonLines(JournalTake(&journal));
    StandinConfigure(NULL, NULL);

    ASSERT_EQ(2u, json.size());
    ASSERT_TRUE(json[0].bReadable) << json[0].entry.strLine << "\n" << json[0].strWhy;
    ASSERT_TRUE(json[0].entry.bNote) << json[0].entry.strLine;
    EXPECT_NE(std::string::npos, json[0].strNote.find(szPath)) << json[0].entry.strLine;
    // A JSON note has no "# " in front, so it begins with the function's name, whose length is 14.
    EXPECT_EQ("WDOCUMENT_Open", json[0].strNote.substr(0, 14));
    ASSERT_EQ(1u, json[0].readings.size()) << json[0].entry.strLine;
    EXPECT_EQ(ReadThroughAnsiCodePage(json[0].strNote.c_str()), json[0].readings[0].second);
    EXPECT_EQ(1, json[0].nDepth);
    ASSERT_TRUE(json[1].bReadable) << json[1].entry.strLine << "\n" << json[1].strWhy;
    EXPECT_EQ(std::string(szPath), json[1].entry.texts[2]);
    EXPECT_EQ(2u, json[1].nSeq);
}

/* An expectation's result is scripted as TOLVANE_RESULTS' is. */
TEST(StandinJsonJournal, TellsWhichResultsAreScripted)
{
    std::string strExpect = NewTempPath("expect", ".calls");
    // The expected calls are met in order. WFONT_SetSize(12) takes the first line and its 9,
    // WFONT_SetSize(14) takes the second, which gives no result, and the three calls after that
    // fall under "...". Those are answered by TOLVANE_RESULTS where it has an entry, and by the
    // default 1 otherwise.
    ASSERT_TRUE(WriteFileBytes(strExpect, "WFONT_SetSize(12) = 9\nWFONT_SetSize(_)\n...\n"));
    static const struct { const char *szFont; int nSize; int nResult; bool bScripted; } cases[] = {
        { NULL, 12, 9, true },              /* the expectation's "= 9" */
        { NULL, 14, 1, false },             /* expected, its result left to the stand-in */
        { "x", 0, 3, true },                /* TOLVANE_RESULTS' */
        { NULL, 18, 1, false },             /* among "..." */
        { "y", 0, 4, true },                /* an entry with arguments */
    };
    JournalReader journal;
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", "jsonl");
    SetEnvironmentVariableA("TOLVANE_EXPECT", strExpect.c_str());
    Configure("WFONT_SetName=3;WFONT_SetName(\"y\")=4", &journal);
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", NULL);
    SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);
    for (const auto &c : cases)
        EXPECT_EQ(c.nResult, c.szFont != NULL ? WFONT_SetName(c.szFont) : WFONT_SetSize(c.nSize));
    std::vector<JsonJournalEntry> json = JsonLines(JournalTake(&journal));
    StandinConfigure(NULL, NULL);

    // Notes are dropped because an entry with arguments, such as the one for "y", writes one
    // beside its call. Without them, calls[i] belongs to cases[i].
    std::vector<JsonJournalEntry> calls;
    for (const auto &j : json)
        if (!j.entry.bNote)
            calls.push_back(j);
    ASSERT_EQ(5u, calls.size());
    for (size_t i = 0; i < 5; i++) {
        ASSERT_TRUE(calls[i].bReadable) << calls[i].entry.strLine << "\n" << calls[i].strWhy;
        EXPECT_EQ(cases[i].szFont != NULL ? "WFONT_SetName" : "WFONT_SetSize", calls[i].entry.strFunction);
        EXPECT_EQ(cases[i].nResult, calls[i].entry.nResult) << calls[i].entry.strLine;
        EXPECT_EQ(cases[i].bScripted, calls[i].bScripted) << calls[i].entry.strLine;
    }
}

/* The child of ProcessesSharingOneJournalLoseNoLineNorTearOne, in a
   process of its own ("standin_tests --journal-calls JOURNAL READY GO N
   LENGTH", taken by main below): says it is ready, waits to be told to go,
   then journals N calls of a text LENGTH long that names it and the call. */
static int JournalCalls(const char *szJournal, const char *szReady, const char *szGo, int cCalls, int cchText)
{
    // The journal is set up before the child reports that it is ready, so the time this takes does
    // not stagger the start. Exit code 2 means that an object could not be opened, that readiness
    // could not be reported, or that the signal to go did not come within a minute.
    StandinConfigure(NULL, szJournal);
    HANDLE hReady = OpenSemaphoreA(SEMAPHORE_MODIFY_STATE, FALSE, szReady);
    HANDLE hGo = OpenEventA(SYNCHRONIZE, FALSE, szGo);
    if (hReady == NULL || hGo == NULL || !ReleaseSemaphore(hReady, 1, NULL) ||
        WaitForSingleObject(hGo, 60000) != WAIT_OBJECT_0)
        return 2;
    std::string strText;
    for (int i = 0; i < cCalls; i++) {
        char sz[64];
        snprintf(sz, sizeof sz, "process %lu call %d ", GetCurrentProcessId(), i);
        strText = sz;
        // Fills the text up with x to exactly cchText characters, or would cut it if the beginning
        // were longer. The longest beginning here, with a ten-digit process number and call 1999,
        // has 29 characters and so fits in the shorter length of 40. The parent needs it whole to
        // tell process and call.
        strText.resize((size_t)cchText, 'x');
        WTEXT_WriteText(strText.c_str());
    }
    return 0;
}

/* Processes appending to one journal at once: every line whole, none lost,
   each process's in its order; short lines, and long ones that take the
   platform more than one write. */
TEST(StandinJournal, ProcessesSharingOneJournalLoseNoLineNorTearOne)
{
    // With four processes this makes 8000 short lines and 600 long ones.
    static const struct { int cCalls, cchText; } cases[] = { { 2000, 40 }, { 150, 20000 } };
    static const int cProcesses = 4;
    // The children are this same program, started with --journal-calls, which main hands on to
    // JournalCalls.
    char szSelf[MAX_PATH];
    GetModuleFileNameA(NULL, szSelf, sizeof szSelf);
    for (const auto &c : cases) {
        SCOPED_TRACE(std::to_string(c.cCalls) + " calls of " + std::to_string(c.cchText) + " characters");
        std::string strJournal = NewJournalPath("shared");
        // The objects' names are made from the journal's file name. The folders before it must go,
        // because a name after "Local\" may not hold a further backslash.
        std::string strTag = strJournal.substr(strJournal.rfind('\\') + 1);
        std::string strReady = "Local\\" + strTag + "-ready", strGo = "Local\\" + strTag + "-go";
        // Starts at 0 and each child adds one. Both objects are made before the first child
        // starts, as a child only opens them and gives up if they are not there.
        HANDLE hReady = CreateSemaphoreA(NULL, 0, cProcesses, strReady.c_str());
        // A manual-reset event: one SetEvent lets all the children go. An automatic one would let
        // a single child through and leave the others waiting.
        HANDLE hGo = CreateEventA(NULL, TRUE, FALSE, strGo.c_str());
        ASSERT_TRUE(hReady != NULL && hGo != NULL);
        HANDLE ahProcess[cProcesses];
        int cStarted = 0;
        for (; cStarted < cProcesses; cStarted++) {
            std::string strCommand = std::string("\"") + szSelf + "\" --journal-calls \"" + strJournal + "\" " + strReady
                                     + " " + strGo + " " + std::to_string(c.cCalls) + " " + std::to_string(c.cchText);
            STARTUPINFOA si;
            PROCESS_INFORMATION pi;
            ZeroMemory(&si, sizeof si);
            si.cb = sizeof si;
            // CreateProcess takes its command line as a writable buffer, hence the address of the
            // string's own first character.
            if (!CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
                break;
            // Only the process handle is needed, for the wait and the exit code.
            CloseHandle(pi.hThread);
            ahProcess[cStarted] = pi.hProcess;
        }
        /* All of them at once: each waits to be told to go. */
        int cReady = 0;
        // Waits for readiness and for the end of a child together. The semaphore stands first, so
        // WAIT_OBJECT_0 means one more child is ready; any other answer is a child that ended
        // early or a minute gone by, and stops the count. Without the processes in the list, a
        // child that failed at once would cost the full minute.
        while (cStarted == cProcesses && cReady < cProcesses) {
            HANDLE ah[1 + cProcesses] = { hReady };
            for (int i = 0; i < cProcesses; i++)
                ah[1 + i] = ahProcess[i];
            if (WaitForMultipleObjects(1 + cProcesses, ah, FALSE, 60000) != WAIT_OBJECT_0)
                break;
            cReady++;
        }
        // Set even when not all children started or became ready, so that those waiting do not sit
        // out their minute.
        SetEvent(hGo);
        // A wait on no handles is an error, so with nothing started the result is set to
        // WAIT_FAILED directly.
        DWORD dwWait = cStarted > 0 ? WaitForMultipleObjects(cStarted, ahProcess, TRUE, 60000) : WAIT_FAILED;
        std::vector<DWORD> exitCodes;
        // Exit codes are collected and handles closed before the assertions below, because a
        // failed ASSERT leaves the function at once.
        for (int i = 0; i < cStarted; i++) {
            DWORD dwExit = 1;
            GetExitCodeProcess(ahProcess[i], &dwExit);
            exitCodes.push_back(dwExit);
            CloseHandle(ahProcess[i]);
        }
        CloseHandle(hReady);
        CloseHandle(hGo);
        ASSERT_EQ(cProcesses, cStarted) << "processes started";
        ASSERT_EQ(cProcesses, cReady) << "processes ready: one ended before it was";
        ASSERT_EQ(WAIT_OBJECT_0, dwWait) << "the processes did not end within a minute";
        EXPECT_EQ(std::vector<DWORD>(cProcesses, 0), exitCodes);

        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        // Holds the number of the call expected next from each process. A process not seen before
        // starts at 0, since the map makes a missing entry with that value.
        std::map<unsigned long, int> nextCall;
        size_t cCalls = 0, cBroken = 0, cOutOfOrder = 0;
        for (const JournalEntry &entry : JournalTake(&journal)) {
            if (entry.bNote)
                continue;
            unsigned long nProcess = 0;
            int nCall = -1;
            // A line is whole only if it reads as a WTEXT_WriteText call with one text of the full
            // length that still begins with process and call. Two lines run together, or one cut
            // short, fail at least one of these.
            if (!entry.bReadable || entry.strFunction != "WTEXT_WriteText" || entry.texts.size() != 1 ||
                entry.texts[0].size() != (size_t)c.cchText ||
                sscanf(entry.texts[0].c_str(), "process %lu call %d ", &nProcess, &nCall) != 2) {
                // Counts every torn line but describes only the first three, so that a bad run
                // does not flood the output with thousands of messages.
                if (cBroken++ < 3)
                    ADD_FAILURE() << "a line torn: " << entry.strLine.substr(0, 200);
                continue;
            }
            cCalls++;
            // If call 5 is missing, call 6 arrives while 5 is expected and is reported as "call 6
            // after 4". The expected number then becomes 7, so one gap is counted once and not for
            // every later call.
            if (nCall != nextCall[nProcess] && cOutOfOrder++ < 3)
                ADD_FAILURE() << "process " << nProcess << ": call " << nCall << " after "
                              << nextCall[nProcess] - 1;
            nextCall[nProcess] = nCall + 1;
        }
        EXPECT_EQ(0u, cBroken) << "lines torn";
        EXPECT_EQ(0u, cOutOfOrder) << "calls lost or out of order";
        // Needed beside the order check, which does not notice when the last calls of a process
        // are missing.
        EXPECT_EQ((size_t)(cProcesses * c.cCalls), cCalls) << "whole lines of calls";
        EXPECT_EQ((size_t)cProcesses, nextCall.size()) << "processes journaled";
    }
}

/* What a setting makes the next calls of one function answer. */
TEST(StandinResults, FollowTheSettingCallByCall)
{
    // Values are used one a call and the last one stays: "1,0,2" answers 1, 0, 2, 2, 2. Spaces
    // around names and values do not matter, nor do leading zeros or a plus sign. Of two plain
    // entries for one function the later wins, so 5 and then 6 gives 6 from the first call on. An
    // entry for another function leaves the default 1.
    static const struct {
        const char *szResults;
        int (*pfnCall)(void);
        int anExpected[5];
    } cases[] = {
        { NULL, [] { return WDOCUMENT_Open(0, 0, ""); }, { 1, 1, 1, 1, 1 } },
        { NULL, [] { return SPEECH_Open("merlin"); }, { 1, 1, 1, 1, 1 } },
        { NULL, [] { return WDOCUMENT_Close(); }, { 1, 1, 1, 1, 1 } },
        { "WDOCUMENT_Open=0", [] { return WDOCUMENT_Open(0, 0, ""); }, { 0, 0, 0, 0, 0 } },
        { "WDOCUMENT_Open=1,0,2", [] { return WDOCUMENT_Open(0, 0, ""); }, { 1, 0, 2, 2, 2 } },
        { "WAGENT_SetUp=3,0,-7", [] { return WAGENT_SetUp("", 1, 0, "", "", "", "", "", 0, 0); }, { 3, 0, -7, -7, -7 } },
        { " SPEECH_Open = 0 , 4 ;", [] { return SPEECH_Open("merlin"); }, { 0, 4, 4, 4, 4 } },
        { "WDOCUMENT_Open=2147483647,-2147483648", [] { return WDOCUMENT_Open(0, 0, ""); },
          { 2147483647, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1, -2147483647 - 1 } },
        { "WDOCUMENT_Open=0", [] { return WDOCUMENT_PrintCurrentPage(); }, { 1, 1, 1, 1, 1 } },
        { "WDOCUMENT_Open=5;WDOCUMENT_Open=6", [] { return WDOCUMENT_Open(0, 0, ""); }, { 6, 6, 6, 6, 6 } },
        { "WDOCUMENT_Open=0000000000000000001,-007,+0002147483647,-0",
          [] { return WDOCUMENT_Open(0, 0, ""); }, { 1, -7, 2147483647, 0, 0 } },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        JournalReader journal;
        // An empty list means no notes: each of these settings must be accepted without complaint.
        EXPECT_TRUE(Configure(cases[i].szResults, &journal).empty()) << "case " << i;
        for (int iCall = 0; iCall < 5; iCall++)
            EXPECT_EQ(cases[i].anExpected[iCall], cases[i].pfnCall())
                << "case " << i << " (" << (cases[i].szResults ? cases[i].szResults : "none")
                << "), call " << iCall + 1;
    }
}

TEST(StandinResults, ReportAndIgnoreEachBadEntry)
{
    // Each entry breaks one rule, and its note quotes the entry and gives the reason. Numbers must
    // fit 32 bits however many zeros they begin with, so 0000000000002147483648 is refused just as
    // 2147483648 is. An "=" inside a quoted text does not separate name and value, which leaves
    // the entry with "a=b" without a value. A delay needs a unit and may be at most 60 s, so 61s
    // and 60001ms are both too long.
    static const struct { const char *szResults; const char *szNote; } cases[] = {
        { "Bogus=1", "# TOLVANE_RESULTS: ignoring \"Bogus=1\": no function \"Bogus\"" },
        { "WDOCUMENT_Open", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open\": want NAME=VALUE[,VALUE...]" },
        { "WDOCUMENT_Open=", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=\": \"\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=yes", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=yes\": \"yes\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=1,,2", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1,,2\": \"\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=0x10", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=0x10\": \"0x10\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=2147483648", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=2147483648\": \"2147483648\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=-2147483649", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=-2147483649\": \"-2147483649\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=0000000000002147483648", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=0000000000002147483648\": \"0000000000002147483648\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=+-1", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=+-1\": \"+-1\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=1 2", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1 2\": \"1 2\" is not a 32-bit whole number" },
        { "wdocument_open=0", "# TOLVANE_RESULTS: ignoring \"wdocument_open=0\": no function \"wdocument_open\"" },
        { "Bogus(_)=1", "# TOLVANE_RESULTS: ignoring \"Bogus(_)=1\": no function \"Bogus\"" },
        { "WDOCUMENT_Open(_, _)=0", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open(_, _)=0\": WDOCUMENT_Open takes 3 arguments, not 2" },
        { "WDOCUMENT_Open(_, _, 5)=0", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open(_, _, 5)=0\": WDOCUMENT_Open: argument 3 is a text, not a number" },
        { "WDOCUMENT_Open(_, _, \"x)=0", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open(_, _, \"x)=0\": WDOCUMENT_Open: argument 3: the text does not end: the line is cut short" },
        { "WDOCUMENT_Open(_, _, \"a=b\")", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open(_, _, \"a=b\")\": want NAME=VALUE[,VALUE...]" },
        { "WDOCUMENT_Open(_, _, _) 1=0", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open(_, _, _) 1=0\": \"1\" before the \"=\" (want NAME(ARGUMENTS)@CALLS=VALUES)" },
        { "WDOCUMENT_Open@0=1", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open@0=1\": \"@0\" is not @N, @N..M or @N.. (calls from 1)" },
        { "WDOCUMENT_Open@5..3=1", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open@5..3=1\": \"@5..3\" is not @N, @N..M or @N.. (calls from 1)" },
        { "WDOCUMENT_Open@..3=1", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open@..3=1\": \"@..3\" is not @N, @N..M or @N.. (calls from 1)" },
        { "WDOCUMENT_Open@x=1", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open@x=1\": \"@x\" is not @N, @N..M or @N.. (calls from 1)" },
        { "WDOCUMENT_Open=1+5", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1+5\": \"1+5\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=1+61s", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1+61s\": the delay \"+61s\" is not a whole number of ms or s, at most 60 s" },
        { "WDOCUMENT_Open=1+60001ms", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1+60001ms\": the delay \"+60001ms\" is not a whole number of ms or s, at most 60 s" },
        { "WDOCUMENT_Open=1+0.5s", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1+0.5s\": the delay \"+0.5s\" is not a whole number of ms or s, at most 60 s" },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        JournalReader journal;
        std::vector<JournalEntry> notes = Configure(cases[i].szResults, &journal);
        ASSERT_EQ(1u, notes.size()) << cases[i].szResults;
        EXPECT_TRUE(notes[0].bNote);
        EXPECT_EQ(cases[i].szNote, notes[0].strLine);
        // A refused entry must have no effect at all: the open still gives the default 1, even
        // where part of the entry could be read, as in "1,,2".
        EXPECT_EQ(1, WDOCUMENT_Open(0, 0, "")) << cases[i].szResults << " must leave the default";
    }
}

TEST(StandinResults, KeepTheGoodEntriesBesideABadOne)
{
    // Three of the six entries are bad: the unknown function, the value "x", and WFONT_SetSize
    // with two arguments where it takes one. SPEECH_Open therefore keeps the default 1, while the
    // good entries after each bad one still answer.
    JournalReader journal;
    std::vector<JournalEntry> notes =
        Configure("Bogus=1;WDOCUMENT_Open=0;SPEECH_Open=x;WAGENT_SetUp=3;WFONT_SetSize(1, 2)=5;WFONT_SetSize(7)=4", &journal);
    EXPECT_EQ(3u, notes.size());
    EXPECT_EQ(0, WDOCUMENT_Open(0, 0, ""));
    EXPECT_EQ(1, SPEECH_Open("merlin"));
    EXPECT_EQ(3, WAGENT_SetUp("", 1, 0, "", "", "", "", "", 0, 0));
    EXPECT_EQ(4, WFONT_SetSize(7));
}

/* Which entry answers each call, and the note that names it: the first
   entry with arguments or calls that fits, its values one a call it
   answers; else the plain one, by the function's count of calls, with no
   note, as before entries could say more.  A call is WFONT_SetSize(n), or
   WTEXT_WriteText(sz) when sz is given ("NULL" for a null text). */
TEST(StandinResults, EachCallIsAnsweredByTheEntryThatFitsItAndNamed)
{
    struct Call {
        const char *szText;
        int nSize;
        int nAnswer;
        const char *szMark;         /* the note before the call's line; NULL: none */
    };
    // In "WFONT_SetSize@2..3=7,8" calls 2 and 3 get 7 and 8, and calls 1 and 4 the default. In
    // "WFONT_SetSize=5,6,7,8;WFONT_SetSize@2=9" call 2 gets 9, but the plain list moves on with
    // it, so call 3 gets 7 and not 6. In a text, * matches any run of characters and \* a star
    // itself. The notes quote the entry with its own quotes and backslashes escaped once more,
    // which accounts for the long runs of backslashes.
    static const struct { const char *szResults; Call aCall[5]; } cases[] = {
        { "WFONT_SetSize=5,6", { { NULL, 1, 5, NULL }, { NULL, 2, 6, NULL }, { NULL, 3, 6, NULL } } },
        { "WFONT_SetSize(12)=9,8",
          { { NULL, 10, 1, NULL },
            { NULL, 12, 9, "# WFONT_SetSize: answered 9 by TOLVANE_RESULTS \"WFONT_SetSize(12)=9,8\"" },
            { NULL, 11, 1, NULL },
            { NULL, 12, 8, "# WFONT_SetSize: answered 8 by TOLVANE_RESULTS \"WFONT_SetSize(12)=9,8\"" },
            { NULL, 12, 8, "# WFONT_SetSize: answered 8 by TOLVANE_RESULTS \"WFONT_SetSize(12)=9,8\"" } } },
        { "WFONT_SetSize@2..3=7,8",
          { { NULL, 1, 1, NULL },
            { NULL, 1, 7, "# WFONT_SetSize: answered 7 by TOLVANE_RESULTS \"WFONT_SetSize@2..3=7,8\"" },
            { NULL, 1, 8, "# WFONT_SetSize: answered 8 by TOLVANE_RESULTS \"WFONT_SetSize@2..3=7,8\"" },
            { NULL, 1, 1, NULL } } },
        { "WFONT_SetSize@3=-1",
          { { NULL, 1, 1, NULL }, { NULL, 1, 1, NULL },
            { NULL, 1, -1, "# WFONT_SetSize: answered -1 by TOLVANE_RESULTS \"WFONT_SetSize@3=-1\"" },
            { NULL, 1, 1, NULL } } },
        { "WFONT_SetSize@3..=4",
          { { NULL, 1, 1, NULL }, { NULL, 1, 1, NULL },
            { NULL, 1, 4, "# WFONT_SetSize: answered 4 by TOLVANE_RESULTS \"WFONT_SetSize@3..=4\"" },
            { NULL, 1, 4, "# WFONT_SetSize: answered 4 by TOLVANE_RESULTS \"WFONT_SetSize@3..=4\"" } } },
        /* the window counts every call of the function, those it passes over too */
        { "WFONT_SetSize(20)@3=6",
          { { NULL, 20, 1, NULL }, { NULL, 10, 1, NULL },
            { NULL, 20, 6, "# WFONT_SetSize: answered 6 by TOLVANE_RESULTS \"WFONT_SetSize(20)@3=6\"" },
            { NULL, 20, 1, NULL } } },
        /* a plain entry goes by the function's count, whatever answered the calls between */
        { "WFONT_SetSize=5,6,7,8;WFONT_SetSize@2=9",
          { { NULL, 1, 5, NULL },
            { NULL, 1, 9, "# WFONT_SetSize: answered 9 by TOLVANE_RESULTS \"WFONT_SetSize@2=9\"" },
            { NULL, 1, 7, NULL }, { NULL, 1, 8, NULL } } },
        /* the first that fits, in the order written */
        { "WFONT_SetSize@2..=3;WFONT_SetSize(20)=4",
          { { NULL, 20, 4, "# WFONT_SetSize: answered 4 by TOLVANE_RESULTS \"WFONT_SetSize(20)=4\"" },
            { NULL, 20, 3, "# WFONT_SetSize: answered 3 by TOLVANE_RESULTS \"WFONT_SetSize@2..=3\"" },
            { NULL, 10, 3, "# WFONT_SetSize: answered 3 by TOLVANE_RESULTS \"WFONT_SetSize@2..=3\"" } } },
        { "WFONT_SetSize(20)=4;WFONT_SetSize@2..=3",
          { { NULL, 10, 1, NULL },
            { NULL, 20, 4, "# WFONT_SetSize: answered 4 by TOLVANE_RESULTS \"WFONT_SetSize(20)=4\"" },
            { NULL, 10, 3, "# WFONT_SetSize: answered 3 by TOLVANE_RESULTS \"WFONT_SetSize@2..=3\"" } } },
        /* a quoted text may hold ; = @ ) and quotes */
        { "WTEXT_WriteText(\"a;b=c@d)\\\"\")=3;WFONT_SetSize=2",
          { { "a;b=c@d)\"", 0, 3, "# WTEXT_WriteText: answered 3 by TOLVANE_RESULTS \"WTEXT_WriteText(\\\"a;b=c@d)\\\\\\\"\\\")=3\"" },
            { "a;b=c@d)", 0, 1, NULL }, { NULL, 1, 2, NULL } } },
        { "WTEXT_WriteText(NULL)=4",
          { { "NULL", 0, 4, "# WTEXT_WriteText: answered 4 by TOLVANE_RESULTS \"WTEXT_WriteText(NULL)=4\"" },
            { "", 0, 1, NULL } } },
        { "WTEXT_WriteText(\"\\*\")=5;WTEXT_WriteText(\"*x\")=6",
          { { "*", 0, 5, "# WTEXT_WriteText: answered 5 by TOLVANE_RESULTS \"WTEXT_WriteText(\\\"\\\\*\\\")=5\"" },
            { "ab", 0, 1, NULL },
            { "abx", 0, 6, "# WTEXT_WriteText: answered 6 by TOLVANE_RESULTS \"WTEXT_WriteText(\\\"*x\\\")=6\"" } } },
        { "WFONT_SetSize=2+1ms",
          { { NULL, 1, 2, "# WFONT_SetSize: answered 2 after 1 ms by TOLVANE_RESULTS \"WFONT_SetSize=2+1ms\"" } } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szResults);
        JournalReader journal;
        EXPECT_TRUE(Configure(c.szResults, &journal).empty());
        // Places not filled in are zero, so a null text with size 0 ends the list. A case can for
        // that reason not test WFONT_SetSize(0).
        for (size_t i = 0; i < 5 && (c.aCall[i].szText != NULL || c.aCall[i].nSize != 0); i++) {
            const Call &call = c.aCall[i];
            int nAnswer = call.szText == NULL ? WFONT_SetSize(call.nSize)
                          : WTEXT_WriteText(strcmp(call.szText, "NULL") == 0 ? NULL : call.szText);
            EXPECT_EQ(call.nAnswer, nAnswer) << "call " << i + 1;
            // Taken after each single call, so a note found here belongs to this call and not to a
            // neighbour.
            std::vector<JournalEntry> entries = JournalTake(&journal);
            std::vector<std::string> notes;
            for (const JournalEntry &entry : entries)
                if (entry.bNote)
                    notes.push_back(entry.strLine);
            // The whole list is compared, so an unexpected note fails as a missing one does.
            EXPECT_EQ(call.szMark != NULL ? std::vector<std::string>{ call.szMark } : std::vector<std::string>(), notes)
                << "call " << i + 1;
        }
    }
}

/* The test's wait for a scripted delay: it says it is waiting, and waits
   to be let go. */
static HANDLE hInDelay, hDelayOver;
static unsigned nDelayAsked;
static void WaitAsTheTestSays(unsigned nMs)
{
    // Stored before the event is set, as the test thread goes on from that moment. The wait that
    // follows ends after 30 seconds, so a failing test cannot hang here for ever.
    nDelayAsked = nMs;
    SetEvent(hInDelay);
    WaitForSingleObject(hDelayOver, 30000);
}

// Makes the delayed call on a second thread and leaves its answer in the test's nSlow, which must
// stay alive until the thread has ended.
static DWORD WINAPI WriteSlowly(LPVOID pvResult)
{
    *(int *)pvResult = WTEXT_WriteText("slow");
    return 0;
}

/* A call held by its delay lets go of the call lock: another thread's call
   goes through meanwhile, and is journaled first. */
TEST(StandinResults, ADelayedCallLetsTheOtherThreadsCallsGoOn)
{
    JournalReader journal;
    EXPECT_TRUE(Configure("WTEXT_WriteText(\"slow\")=5+2s", &journal).empty());
    // One event says that the slow call has reached its delay, the other ends the delay. With them
    // the order of the calls is fixed and no real two seconds pass.
    hInDelay = CreateEventA(NULL, TRUE, FALSE, NULL);
    hDelayOver = CreateEventA(NULL, TRUE, FALSE, NULL);
    // Replaces the real wait. It is put in place before the thread starts and taken out after the
    // wait for its end, so the slow call does not meet a change halfway.
    pfnCallLockTestWait = WaitAsTheTestSays;
    int nSlow = 0;
    HANDLE hThread = CreateThread(NULL, 0, WriteSlowly, &nSlow, 0, NULL);
    ASSERT_TRUE(hThread != NULL);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hInDelay, 30000));
    // Made while the other call is held in its delay. If the delay kept the call lock, this call
    // could not go on until the hook's wait had run out.
    EXPECT_EQ(1, WTEXT_WriteText("fast"));
    SetEvent(hDelayOver);
    WaitForSingleObject(hThread, 30000);
    pfnCallLockTestWait = NULL;
    CloseHandle(hThread);
    CloseHandle(hInDelay);
    CloseHandle(hDelayOver);

    EXPECT_EQ(5, nSlow);
    EXPECT_EQ(2000u, nDelayAsked);
    std::vector<std::string> expected = {
        "# WTEXT_WriteText: answered 5 after 2000 ms by TOLVANE_RESULTS \"WTEXT_WriteText(\\\"slow\\\")=5+2s\"",
        "WTEXT_WriteText(\"fast\") = 1",
        "WTEXT_WriteText(\"slow\") = 5",
    };
    // The slow call's note is written before its delay begins and its own line only when it
    // returns, so the fast call's line stands between the two.
    EXPECT_EQ(expected, JournalTakeLines(&journal));
}

/* The table's functions by name, in order. */
static std::vector<std::string> TableFunctions(void)
{
    std::vector<std::string> names;
    for (int fn = 0; fn < FN_COUNT; fn++)
        names.push_back(StandinFunctionTable[fn].szName);
    // Sorted because LeftOut compares the lists with std::set_difference, which needs both in
    // order.
    std::sort(names.begin(), names.end());
    return names;
}

/* The names of the first list that the second lacks (each as often as the
   first has it more), one a line: what a failure names. */
static std::string LeftOut(const std::vector<std::string> &names, const std::vector<std::string> &from)
{
    // Both lists must be sorted. Repeats count: a name twice in the first list and once in the
    // second is left over once, which is how an entry given twice is caught.
    std::vector<std::string> left;
    std::set_difference(names.begin(), names.end(), from.begin(), from.end(), std::back_inserter(left));
    std::string str;
    for (const std::string &strName : left)
        str += strName + "\n";
    return str;
}

/* What a module exports by name, in order. */
static std::vector<std::string> ExportedNames(HMODULE hModule)
{
    // A loaded module's handle is the address of its image in memory. e_lfanew leads from there to
    // the PE headers, and the addresses in these are offsets from the same base, so each is added
    // to pbBase. The module must stay loaded while this runs; the names are copied and may outlive
    // it.
    const BYTE *pbBase = (const BYTE *)hModule;
    const IMAGE_NT_HEADERS *pNt = (const IMAGE_NT_HEADERS *)(pbBase + ((const IMAGE_DOS_HEADER *)pbBase)->e_lfanew);
    const IMAGE_DATA_DIRECTORY *pDir = &pNt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    // A module without an export table has 0 here, and reading on would take the image's own
    // header for one.
    if (pDir->VirtualAddress == 0)
        return names;
    const IMAGE_EXPORT_DIRECTORY *pExports = (const IMAGE_EXPORT_DIRECTORY *)(pbBase + pDir->VirtualAddress);
    // An array of offsets, one for each exported name. Functions exported by number only do not
    // appear in it.
    const DWORD *adwName = (const DWORD *)(pbBase + pExports->AddressOfNames);
    for (DWORD i = 0; i < pExports->NumberOfNames; i++)
        names.push_back((const char *)(pbBase + adwName[i]));
    std::sort(names.begin(), names.end());
    return names;
}

/* The import library of the demos is made from tolvane.def alone, written by
   hand as tolvane.h is: it names each function of the table once, and
   nothing else. */
TEST(StandinDll, DefinitionNamesExactlyTheTablesFunctions)
{
    std::string strDef = ReadFileBytes(TOLVANE_DEF_FILE);
    ASSERT_FALSE(strDef.empty()) << TOLVANE_DEF_FILE;
    std::vector<std::string> names;
    bool bExports = false;
    for (std::string strLine : TextLines(strDef)) {
        // Drops a comment from the ";" on. Without one, find gives npos and the whole line stays.
        strLine = strLine.substr(0, strLine.find(';'));
        size_t iFirst = strLine.find_first_not_of(" \t\r");
        if (iFirst == std::string::npos)
            continue;
        // The name ends at a space, "=" or "@", so "NAME @1" gives "NAME". With none of these
        // after it, the length becomes larger than what is left of the line, and substr stops at
        // its end.
        std::string strWord = strLine.substr(iFirst, strLine.find_first_of(" \t\r=@", iFirst) - iFirst);
        // Words before EXPORTS, such as a LIBRARY line, are passed over. EXPORTS itself only turns
        // the switch and is not taken as a name.
        if (bExports)
            names.push_back(strWord);
        else
            bExports = strWord == "EXPORTS";
    }
    std::sort(names.begin(), names.end());
    // Compared both ways, since each direction shows only what the other list lacks. The empty
    // text expected means nothing is left over.
    EXPECT_EQ("", LeftOut(TableFunctions(), names)) << "of the table, not in " << TOLVANE_DEF_FILE;
    EXPECT_EQ("", LeftOut(names, TableFunctions())) << "in " << TOLVANE_DEF_FILE << ", not of the table (or twice)";
}

/* The built DLL: every function exported by its plain name, and nothing
   else, and its settings read from the environment as it loads. */
TEST(StandinDll, ExportsEveryFunctionAndReadsItsSettings)
{
    char szPath[MAX_PATH];
    GetModuleFileNameA(NULL, szPath, sizeof szPath);
    strcpy(strrchr(szPath, '\\') + 1, "..\\bin\\tolvane.dll");

    std::string strJournal = NewJournalPath("dll");
    SetEnvironmentVariableA("TOLVANE_JOURNAL", strJournal.c_str());
    // One good entry and one bad: the good one shows in the open's answer, the bad one as a note
    // in the journal.
    SetEnvironmentVariableA("TOLVANE_RESULTS", "WDOCUMENT_Open=2;Nonsense");
    HMODULE hDll = LoadLibraryA(szPath);
    SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
    SetEnvironmentVariableA("TOLVANE_RESULTS", NULL);
    ASSERT_TRUE(hDll != NULL) << szPath;

    // Finds each function of the table in the DLL; the comparison after it looks for exports that
    // the table does not have. It must come before FreeLibrary, which takes the image away.
    for (int fn = 0; fn < FN_COUNT; fn++)
        EXPECT_TRUE(GetProcAddress(hDll, StandinFunctionTable[fn].szName) != NULL)
            << StandinFunctionTable[fn].szName;
    EXPECT_EQ("", LeftOut(ExportedNames(hDll), TableFunctions())) << "exported, not of the table";

    typedef int(__cdecl * OpenFunction)(int, int, const char *);
    OpenFunction pfnOpen = (OpenFunction)GetProcAddress(hDll, "WDOCUMENT_Open");
    ASSERT_TRUE(pfnOpen != NULL);
    EXPECT_EQ(2, pfnOpen(0, 1, "C:\\Test.doc"));
    FreeLibrary(hDll);

    JournalReader journal;
    // The journal was started by the DLL while it loaded, so the note on the bad entry is its
    // first line and the call its second.
    JournalReaderStart(&journal, strJournal);
    std::vector<JournalEntry> entries = JournalTake(&journal);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("# TOLVANE_RESULTS: ignoring \"Nonsense\": want NAME=VALUE[,VALUE...]", entries[0].strLine);
    EXPECT_EQ("WDOCUMENT_Open(0, 1, \"C:\\\\Test.doc\") = 2", entries[1].strLine);
}

/* ---- Settings ---- */

static std::string CurrentFolder(void)
{
    char sz[MAX_PATH];
    GetCurrentDirectoryA(sizeof sz, sz);
    return sz;
}

/* A folder nobody may make anything in, root neither: under Wine, Linux's
   /sys.  Access denied is the cause a note must give for it. */
static const char szDenied[] = "Z:\\sys";

static void ExpectDeniedFolder(void)
{
    std::string strProbe = std::string(szDenied) + "\\tolvane-probe";
    BOOL bMade = CreateDirectoryA(strProbe.c_str(), NULL);
    // Read straight after the attempt, before RemoveDirectoryA or another call can replace the
    // error.
    DWORD dwError = GetLastError();
    if (bMade)
        RemoveDirectoryA(strProbe.c_str());
    ASSERT_TRUE(!bMade && dwError == ERROR_ACCESS_DENIED)
        << szDenied << " lets folders be made in it (error " << dwError << "): the tests need one that does not";
}

/* Each value of a setting: the note it gets (empty for none) and what the
   stand-in does instead.  Quiet shows in AGENT_Speak with no character
   open: quiet answers 1, live 0. */
TEST(StandinSettings, EachBadValueIsNamedAndWhatIsUsedInstead)
{
    // The cases with access denied depend on this folder, so it is tried first with a probe that
    // is removed again if it could be made.
    ExpectDeniedFolder();
    std::string strFile = NewTempPath("settings", ".txt");
    ASSERT_TRUE(WriteFileBytes(strFile, ""));
    // Two levels that do not exist yet, so saving has to make both.
    std::string strGood = NewTempPath("settings", "") + "\\made\\later";
    std::string strGoodSlash = NewTempPath("settings", "") + "\\";
    // 3 characters of "C:\" and 252 more make 255, which leaves no room for a document's name
    // within 259. The next one is 3 + 200 + 1 + 20 = 224 characters long and is refused too, so
    // the room kept for the name is more than a few characters.
    std::string strLong = "C:\\" + std::string(252, 'x');
    std::string strDeep = "C:\\" + std::string(200, 'y') + "\\" + std::string(20, 'z');
    std::string strDefault = CurrentFolder() + "\\tolvane-documents";
    const struct {
        const char *szVariable;
        std::string strValue;
        std::string strNote;        /* the start of the note; empty: none */
        std::string strNoteEnd;
        int nAgentSpeak;            /* 1 quiet, 0 live */
        std::string strFolder;      /* where the documents go */
    } cases[] = {
        { "TOLVANE_QUIET", "1", "", "", 1, strDefault },
        { "TOLVANE_QUIET", "0", "", "", 0, strDefault },
        { "TOLVANE_QUIET", "true", "", "", 1, strDefault },
        { "TOLVANE_QUIET", "YES", "", "", 1, strDefault },
        { "TOLVANE_QUIET", " On ", "", "", 1, strDefault },
        { "TOLVANE_QUIET", "False", "", "", 0, strDefault },
        { "TOLVANE_QUIET", "no", "", "", 0, strDefault },
        { "TOLVANE_QUIET", "OFF", "", "", 0, strDefault },
        { "TOLVANE_QUIET", "ture",
          "# TOLVANE_QUIET: \"ture\" is neither on (1, true, yes, on) nor off (0, false, no, off): taken as quiet", "",
          1, strDefault },
        { "TOLVANE_QUIET", "2", "# TOLVANE_QUIET: \"2\" is neither on", ": taken as quiet", 1, strDefault },
        { "TOLVANE_QUIET", std::string(100, 'q'), "# TOLVANE_QUIET: \"(too long to show)\" is neither on",
          ": taken as quiet", 1, strDefault },
        { "TOLVANE_JOURNAL_FORMAT", "text", "", "", 1, strDefault },
        { "TOLVANE_JOURNAL_FORMAT", "JsonL", "", "", 1, strDefault },
        { "TOLVANE_JOURNAL_FORMAT", "json",
          "# TOLVANE_JOURNAL_FORMAT: \"json\" is neither text nor jsonl: the journal is text", "", 1, strDefault },
        { "TOLVANE_JOURNAL_FORMAT", " jsonl", "# TOLVANE_JOURNAL_FORMAT: \" jsonl\" is neither", "", 1, strDefault },
        { "TOLVANE_JOURNAL_FORMAT", std::string(100, 'j'),
          "# TOLVANE_JOURNAL_FORMAT: \"(too long to show)\" is neither", "", 1, strDefault },
        { "TOLVANE_MEMORY_LIMIT", "4096", "", "", 1, strDefault },
        { "TOLVANE_MEMORY_LIMIT", " 262144 ", "", "", 1, strDefault },
        { "TOLVANE_MEMORY_LIMIT", "2147483647", "", "", 1, strDefault },
        { "TOLVANE_MEMORY_LIMIT", "0",
          "# TOLVANE_MEMORY_LIMIT: \"0\" is not a whole number of bytes from 1 to 2147483647: no limit", "", 1,
          strDefault },
        { "TOLVANE_MEMORY_LIMIT", "64k", "# TOLVANE_MEMORY_LIMIT: \"64k\" is not", ": no limit", 1, strDefault },
        { "TOLVANE_MEMORY_LIMIT", "-1", "# TOLVANE_MEMORY_LIMIT: \"-1\" is not", ": no limit", 1, strDefault },
        { "TOLVANE_MEMORY_LIMIT", "2147483648", "# TOLVANE_MEMORY_LIMIT: \"2147483648\" is not", ": no limit", 1,
          strDefault },
        { "TOLVANE_MEMORY_LIMIT", std::string(100, '9'), "# TOLVANE_MEMORY_LIMIT: \"(too long to show)\" is not",
          ": no limit", 1, strDefault },
        { "TOLVANE_OUTPUT", strGood, "", "", 1, strGood },
        { "TOLVANE_OUTPUT", strGoodSlash, "", "", 1, strGoodSlash.substr(0, strGoodSlash.size() - 1) },
        { "TOLVANE_OUTPUT", strFile,
          "# TOLVANE_OUTPUT: cannot use \"" + strFile + "\": it is a file, not a folder; documents go to " + strDefault,
          "", 1, strDefault },
        { "TOLVANE_OUTPUT", strFile + "\\below",
          "# TOLVANE_OUTPUT: cannot use \"" + strFile + "\\below\": it cannot be made: ",
          " (error 3); documents go to " + strDefault, 1, strDefault },
        { "TOLVANE_OUTPUT", std::string(szDenied) + "\\tolvane-out",
          "# TOLVANE_OUTPUT: cannot use \"" + std::string(szDenied) + "\\tolvane-out\": it cannot be made: Access denied "
          "(error 5); documents go to " + strDefault, "", 1, strDefault },
        { "TOLVANE_OUTPUT", std::string(szDenied) + "\\sub\\out",
          "# TOLVANE_OUTPUT: cannot use \"" + std::string(szDenied) + "\\sub\\out\": it cannot be made: Access denied "
          "(error 5); documents go to " + strDefault, "", 1, strDefault },
        { "TOLVANE_OUTPUT", strLong,
          "# TOLVANE_OUTPUT: cannot use \"" + strLong + "\": it is 255 characters long as a full path, which "
          "leaves no room for a document's name in a path of at most 259; documents go to " + strDefault,
          "", 1, strDefault },
        { "TOLVANE_OUTPUT", strDeep, "# TOLVANE_OUTPUT: cannot use \"" + strDeep + "\": it is 224 characters long",
          "; documents go to " + strDefault, 1, strDefault },
        { "TOLVANE_OUTPUT", std::string(600, 'w'),
          "# TOLVANE_OUTPUT: cannot use \"(too long to show)\": it is 600 characters long, and a document's path "
          "may have at most 259; documents go to " + strDefault, "", 1, strDefault },
    };
    for (const auto &c : cases) {
        std::string strContext = std::string(c.szVariable) + "=\"" + c.strValue + "\"";
        std::string strJournal = NewJournalPath("settings");
        // Quiet is the ground state. A case for TOLVANE_QUIET overwrites it on the next line, and
        // the other cases keep it.
        SetEnvironmentVariableA("TOLVANE_QUIET", "1");
        SetEnvironmentVariableA(c.szVariable, c.strValue.c_str());
        StandinConfigure(NULL, strJournal.c_str());
        // Whatever the case has set is undone here, and quiet is put back to 1 so that the tests
        // after this one do not run live.
        SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
        SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", NULL);
        SetEnvironmentVariableA("TOLVANE_MEMORY_LIMIT", NULL);
        SetEnvironmentVariableA("TOLVANE_QUIET", "1");

        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        std::vector<JournalEntry> notes = JournalTake(&journal);
        if (c.strNote.empty()) {
            EXPECT_TRUE(notes.empty()) << strContext << ": " << (notes.empty() ? "" : notes[0].strLine);
        } else {
            ASSERT_EQ(1u, notes.size()) << strContext;
            const std::string &strLine = notes[0].strLine;
            // Long notes are checked at both ends only, where the middle is left out or depends on
            // the system's wording. An empty strNoteEnd matches any line.
            EXPECT_EQ(c.strNote, strLine.substr(0, c.strNote.size())) << strContext << ": " << strLine;
            EXPECT_TRUE(strLine.size() >= c.strNoteEnd.size() &&
                        strLine.compare(strLine.size() - c.strNoteEnd.size(), std::string::npos, c.strNoteEnd) == 0)
                << strContext << ": " << strLine << " should end in " << c.strNoteEnd;
        }
        EXPECT_EQ(c.nAgentSpeak, AGENT_Speak("Hello", 0)) << strContext;
        // Only the cases with a usable folder of their own go on to save a document. It is the
        // first since configuring and so becomes Document1.rtf. This also shows that the two
        // missing levels are made, and that a backslash at the end of the setting is dropped.
        if (c.strFolder != strDefault) {
            EXPECT_EQ(INVALID_FILE_ATTRIBUTES, GetFileAttributesA(c.strFolder.c_str()))
                << strContext << ": the folder is made when the first document is saved, not before";
            EXPECT_EQ(1, WDOCUMENT_Open(0, 0, ""));
            EXPECT_EQ(1, WDOCUMENT_Close());
            EXPECT_NE(INVALID_FILE_ATTRIBUTES, GetFileAttributesA((c.strFolder + "\\Document1.rtf").c_str()))
                << strContext;
        }
    }
    StandinConfigure(NULL, NULL);
}

/* The default folder is tried as the library loads, as a set one is: one
   that cannot be used is named then, with the cause, and so is the cause
   at each save that cannot be made. */
TEST(StandinSettings, TheDefaultFolderIsTriedAsTheLibraryLoads)
{
    ExpectDeniedFolder();
    // With the current folder set to the denied one, the default folder lies below it and cannot
    // be made.
    const std::string strDenied = szDenied, strDefault = strDenied + "\\tolvane-documents";
    const struct { const char *szOutput; std::string strNote; } cases[] = {
        { NULL, "# TOLVANE_OUTPUT: unset: documents go to " + strDefault + ", which cannot be used: it cannot be made: "
          "Access denied (error 5)" },
        { "Z:\\sys\\out", "# TOLVANE_OUTPUT: cannot use \"Z:\\sys\\out\": it cannot be made: Access denied (error 5); "
          "documents go to " + strDefault + ", which cannot be used either: it cannot be made: Access denied (error 5)" },
    };
    std::string strWasCurrent = CurrentFolder();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szOutput != NULL ? c.szOutput : "unset");
        std::string strJournal = NewJournalPath("settings");
        // The default folder is worked out from the current folder while configuring, so the
        // change lasts only for that. It is undone before the checks, because one that fails
        // leaves the test, and the tests after it need their own folder back.
        ASSERT_TRUE(SetCurrentDirectoryA(szDenied));
        SetEnvironmentVariableA("TOLVANE_OUTPUT", c.szOutput);
        StandinConfigure(NULL, strJournal.c_str());
        SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
        SetCurrentDirectoryA(strWasCurrent.c_str());
        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        std::vector<JournalEntry> notes = JournalTake(&journal);
        ASSERT_EQ(1u, notes.size());
        EXPECT_EQ(c.strNote, notes[0].strLine);

        // Opening succeeds without a folder, as nothing is written yet. The trouble shows at the
        // close, which answers 0 and writes a note that names the folder, the cause and the
        // document.
        EXPECT_EQ(1, WDOCUMENT_Open(0, 0, ""));
        EXPECT_EQ(0, WDOCUMENT_Close());
        std::vector<JournalEntry> entries = JournalTake(&journal);
        ASSERT_EQ(3u, entries.size()) << "the open, a note and the close";
        // The note stands before the close's own line, which is written when the call ends.
        EXPECT_EQ("# WDOCUMENT_Close: cannot make the output folder " + strDefault + ": Access denied (error 5): "
                  "Document1 not saved", entries[1].strLine);
        StandinConfigure(NULL, NULL);
    }
}

static std::wstring Wide(const std::string &str)
{
    // Twice MAX_PATH characters with the terminator, enough for the paths made here. An argument
    // of -1 converts the terminator too.
    WCHAR wsz[MAX_PATH * 2];
    MultiByteToWideChar(CP_ACP, 0, str.c_str(), -1, wsz, sizeof wsz / sizeof wsz[0]);
    return wsz;
}

static bool ExistsW(const std::wstring &wstrPath)
{
    // Asks through the wide call, so a name with characters outside the code page is looked up
    // exactly and not by its nearest match.
    return GetFileAttributesW(wstrPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

/* A folder named with a character the ANSI code page lacks is that folder
   (by its short name, when it is there to have one) or none: never the
   folder the platform's nearest characters would name ("O" for "Ω", "\"
   for "∖" and "∕"), which the test makes to lure the document. */
TEST(StandinSettings, AFolderNamedInUnicodeIsThatFolderOrNone)
{
    // In the fifth case the string is written in two parts because the letter b is a hex digit and
    // would otherwise be read as part of \x2215. The u and the y in the other names are not, so
    // those stay whole.
    const struct {
        const char *szVariable;
        const wchar_t *wszName;     /* below a folder of the case's own */
        bool bThere;                /* made before the library loads */
        const wchar_t *wszLure;     /* what the nearest characters name, made too */
        const char *szNote;         /* the note begins so, after the variable's name */
        bool bUsed;                 /* the document goes there */
    } cases[] = {
        { "TOLVANE_OUTPUT", L"\x03a9ut", true, L"Out", "\"", true },
        { "TOLVANE_OUTPUT", L"\x03a9ut", false, L"Out", "cannot use \"", false },
        { "TOLVANE_OUTPUT", L"x\x2216y", true, L"x\\y", "\"", true },
        { "TOLVANE_OUTPUT", L"x\x2216y", false, L"x\\y", "cannot use \"", false },
        { "TOLVANE_OUTPUT", L"a\x2215" L"b", false, L"a\\b", "cannot use \"", false },
        { "TOLVANE_SNAPSHOTS", L"\x03a9ut", false, L"Out", "cannot use \"", false },
        { "TOLVANE_SNAPSHOTS", L"\x03a9ut", true, L"Out", "\"", true },
    };
    std::string strWasCurrent = CurrentFolder();
    for (const auto &c : cases) {
        std::string strBase = NewTempPath("unicode", "");
        std::wstring wstrBase = Wide(strBase), wstrFolder = wstrBase + L"\\" + c.wszName;
        std::wstring wstrLure = wstrBase + L"\\" + c.wszLure;
        SCOPED_TRACE(std::string(c.szVariable) + (c.bThere ? ", there" : ", missing") + ": "
                     + strBase.substr(strBase.rfind('\\') + 1));
        ASSERT_TRUE(CreateDirectoryA(strBase.c_str(), NULL));
        // Makes each level of the lure in turn: for "x\y" it stops at the backslash and makes "x",
        // then at the end and makes "x\y". A folder is not made below one that is missing, so the
        // order matters.
        for (size_t i = wstrBase.size() + 1; i <= wstrLure.size(); i++)
            if (i == wstrLure.size() || wstrLure[i] == L'\\')
                CreateDirectoryW(wstrLure.substr(0, i).c_str(), NULL);
        ASSERT_TRUE(ExistsW(wstrLure));
        if (c.bThere)
            ASSERT_TRUE(CreateDirectoryW(wstrFolder.c_str(), NULL));
        /* The default folder, where a refused setting's documents go, in the case's own folder. */
        std::string strDefault = strBase + "\\tolvane-documents";
        std::string strJournal = NewJournalPath("settings");
        bool bOutput = strcmp(c.szVariable, "TOLVANE_OUTPUT") == 0;
        ASSERT_TRUE(SetCurrentDirectoryA(strBase.c_str()));
        SetEnvironmentVariableW(Wide(c.szVariable).c_str(), wstrFolder.c_str());
        StandinConfigure(NULL, strJournal.c_str());
        SetEnvironmentVariableW(Wide(c.szVariable).c_str(), NULL);
        SetCurrentDirectoryA(strWasCurrent.c_str());

        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        std::vector<JournalEntry> notes = JournalTake(&journal);
        // One note comes in every case, even where the folder is used, as it then tells which name
        // stands for it.
        ASSERT_EQ(1u, notes.size());
        std::string strStart = std::string("# ") + c.szVariable + ": " + c.szNote + strBase + "\\";
        EXPECT_EQ(strStart, notes[0].strLine.substr(0, strStart.size())) << notes[0].strLine;
        EXPECT_NE(std::string::npos, notes[0].strLine.find("has characters the ANSI code page (1252) lacks"))
            << notes[0].strLine;

        // A document with some text, closed at once, so that a file lands somewhere and its place
        // can be checked.
        WDOCUMENT_Open(0, 0, "");
        WTEXT_WriteText("where");
        EXPECT_EQ(1, WDOCUMENT_Close());
        StandinConfigure(NULL, NULL);
        /* A snapshot is named as the saved document is. */
        const std::wstring wstrName = L"\\Document1.rtf";
        EXPECT_EQ(c.bUsed, ExistsW(wstrFolder + wstrName)) << "the folder named";
        EXPECT_FALSE(ExistsW(wstrLure + wstrName)) << "the folder of the nearest characters";
        // The document goes to the default folder unless TOLVANE_OUTPUT named one that is used. In
        // the two cases for TOLVANE_SNAPSHOTS it is therefore in the default folder whether or not
        // the snapshot is taken.
        EXPECT_EQ(!bOutput || !c.bUsed, ExistsW(Wide(strDefault) + wstrName)) << "the default folder";
    }
}

/* The journal's file too: one named with a character the code page lacks
   is not opened, and the journal goes to standard error with a note. */
TEST(StandinDll, AJournalNamedInUnicodeIsThatFileOrNone)
{
    char szPath[MAX_PATH];
    GetModuleFileNameA(NULL, szPath, sizeof szPath);
    strcpy(strrchr(szPath, '\\') + 1, "..\\bin\\tolvane.dll");
    std::string strBase = NewTempPath("unicode", "");
    ASSERT_TRUE(CreateDirectoryA(strBase.c_str(), NULL));
    std::wstring wstrJournal = Wide(strBase) + L"\\j\x03a9.journal";
    std::string strErrors = strBase + "\\errors.txt";
    // Takes the place of standard error before the DLL loads, so that what falls back to it can be
    // read afterwards. CREATE_NEW makes sure that the file holds nothing from elsewhere.
    HANDLE hErrors = CreateFileA(strErrors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, NULL, CREATE_NEW, 0, NULL);
    ASSERT_NE(INVALID_HANDLE_VALUE, hErrors);
    HANDLE hWasErrors = GetStdHandle(STD_ERROR_HANDLE);
    SetStdHandle(STD_ERROR_HANDLE, hErrors);
    SetEnvironmentVariableW(L"TOLVANE_JOURNAL", wstrJournal.c_str());
    // Gives the documents a usable folder below the test's own, so no note about the default
    // folder gets among the errors.
    SetEnvironmentVariableA("TOLVANE_OUTPUT", (strBase + "\\documents").c_str());
    HMODULE hDll = LoadLibraryA(szPath);
    SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
    SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
    if (hDll != NULL)
        FreeLibrary(hDll);
    // Standard error is put back before the file is closed and before any assertion, so a failure
    // is reported in the usual place and not to a closed handle.
    SetStdHandle(STD_ERROR_HANDLE, hWasErrors);
    CloseHandle(hErrors);
    ASSERT_TRUE(hDll != NULL) << szPath;

    EXPECT_FALSE(ExistsW(wstrJournal));
    EXPECT_FALSE(ExistsW(Wide(strBase) + L"\\jO.journal")) << "the file of the nearest characters";
    // The note shows the missing character as "?", while the file of the nearest characters would
    // be jO.journal. The test checks that neither that file nor the one named was made.
    std::string strNote = "# TOLVANE_JOURNAL: cannot use \"" + strBase + "\\j?.journal\": it has characters the ANSI "
                          "code page (1252) lacks, shown as ?; the journal goes to standard error\n";
    std::string strErrorsRead = ReadFileBytes(strErrors);
    // Only the beginning is compared, as the journal's other lines may follow in the same output.
    EXPECT_EQ(strNote, strErrorsRead.substr(0, strNote.size())) << strErrorsRead;
}

/* ---- Calls from several threads ---- */

static const int cThreadRounds = 300;

// Ten calls a round, which cCallsPerRound in the test must match. The text names thread and round,
// and the test reads both back from WTEXT_WriteText's line to check the order.
static DWORD WINAPI CallManyTimes(LPVOID pv)
{
    // The thread's number travels in the pointer itself, so there is no variable that must outlive
    // the loop starting the threads.
    int nThread = (int)(INT_PTR)pv;
    char szText[64];
    for (int i = 0; i < cThreadRounds; i++) {
        snprintf(szText, sizeof szText, "thread %d, round %d", nThread, i);
        WDOCUMENT_Open(0, 0, "");
        WFONT_SetSize(10 + nThread);
        WTEXT_WriteText(szText);
        WPARAGRAPH_Add();
        WINSERT_HyperLink("http://example.org/", szText, szText);
        SPEECH_Open("merlin");
        AGENT_Speak(szText, 0);
        WAGENT_SetUp(szText, 1, 0, "a", "b", NULL, NULL, NULL, 0, 0);
        SPEECH_Close();
        WDOCUMENT_Close();
    }
    return 0;
}

/* Four threads at once, in quiet mode: every call whole in the journal, in
   each thread's order, and every document saved whole.  Three runs, for a
   fault that shows only sometimes; each a test, so that they run side by side. */
class StandinThreads : public testing::TestWithParam<int> {};

TEST_P(StandinThreads, FourAtOnceTakeTurnsAndLoseNothing)
{
    // Four threads of 300 rounds with 10 calls each make 12,000 lines of calls and 1,200 saved
    // documents.
    static const int cThreads = 4, cCallsPerRound = 10;
    std::string strFolder = NewTempPath("threads", "");
    std::string strJournal = NewJournalPath("threads");
    SetEnvironmentVariableA("TOLVANE_OUTPUT", strFolder.c_str());
    StandinConfigure(NULL, strJournal.c_str());
    SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);

    HANDLE ahThread[cThreads];
    for (int i = 0; i < cThreads; i++)
        ahThread[i] = CreateThread(NULL, 0, CallManyTimes, (LPVOID)(INT_PTR)i, 0, NULL);
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(cThreads, ahThread, TRUE, 60000));
    for (int i = 0; i < cThreads; i++)
        CloseHandle(ahThread[i]);
    StandinShutdown();

    JournalReader journal;
    JournalReaderStart(&journal, strJournal);
    int aNextRound[cThreads] = {};
    size_t cCalls = 0, cSaved = 0;
    for (const JournalEntry &entry : JournalTake(&journal)) {
        if (entry.bNote) {
            // The comparison counts as 1 or 0, so this adds up the notes that report a saved
            // document.
            cSaved += entry.strLine.find(": saved ") != std::string::npos;
            continue;
        }
        ASSERT_TRUE(entry.bReadable) << "a call's line broken: " << entry.strLine;
        cCalls++;
        if (entry.strFunction != "WTEXT_WriteText")
            continue;
        int nThread = -1, nRound = -1;
        ASSERT_EQ(2, sscanf(entry.texts[0].c_str(), "thread %d, round %d", &nThread, &nRound)) << entry.strLine;
        // Threads may mix freely in the journal, but the rounds of each one must come as 0, 1, 2
        // and so on. One call a round is enough to check this.
        EXPECT_EQ(aNextRound[nThread]++, nRound) << "thread " << nThread << "'s calls out of order";
    }
    EXPECT_EQ((size_t)(cThreads * cThreadRounds * cCallsPerRound), cCalls) << "calls missing from the journal";

    size_t cFiles = 0;
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA((strFolder + "\\*.rtf").c_str(), &found);
    // With no file found the handle is invalid, the loop does not run, and the count of 0 fails
    // below. Each file is parsed, since a document mixed from two threads could be there and still
    // not be whole.
    for (BOOL b = hFind != INVALID_HANDLE_VALUE; b; b = FindNextFileA(hFind, &found)) {
        cFiles++;
        RtfDocument doc = ReadRtf(ReadFileBytes(strFolder + "\\" + found.cFileName));
        EXPECT_TRUE(doc.bParsed) << found.cFileName << ": " << doc.strProblem;
    }
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    EXPECT_EQ((size_t)(cThreads * cThreadRounds), cSaved) << "every open is closed and saved";
    // Each save reported must have left a file of its own; two saves under one name would leave
    // fewer files than notes.
    EXPECT_EQ(cSaved, cFiles);
    StandinConfigure(NULL, NULL);
}

// Gives the parameters 0, 1 and 2. The test does not read them; they only make three separate
// runs.
INSTANTIATE_TEST_SUITE_P(Run, StandinThreads, testing::Range(0, 3));

/* The tests, or a child of ProcessesSharingOneJournalLoseNoLineNorTearOne. */
int main(int argc, char **argv)
{
    // Seven are the program's name, the switch and its five values. This comes before GoogleTest
    // starts, so a child makes its calls and ends without running any test.
    if (argc == 7 && strcmp(argv[1], "--journal-calls") == 0)
        return JournalCalls(argv[2], argv[3], argv[4], atoi(argv[5]), atoi(argv[6]));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
