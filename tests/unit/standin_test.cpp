/* standin_test.cpp - the stand-in's journal and scripted results. */
#include <windows.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "journal.h"
#include "standin.h"
#include "tolvane.h"

static std::vector<JournalEntry> Configure(const char *szResults, JournalReader *pJournal)
{
    std::string strPath = NewJournalPath("standin");
    StandinConfigure(szResults, strPath.c_str());
    JournalReaderStart(pJournal, strPath);
    return JournalTake(pJournal);
}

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
        char sz[64];
        size_t cch = StandinEscapeText(sz, cases[i].szRaw);
        EXPECT_STREQ(cases[i].szEscaped, sz) << "case " << i;
        EXPECT_EQ(strlen(cases[i].szEscaped), cch) << "case " << i;
    }
}

TEST(StandinJournal, RecordsEveryByteOfATextAsPassed)
{
    char szAll[256];
    for (int i = 1; i < 256; i++)
        szAll[i - 1] = (char)i;
    szAll[255] = '\0';

    JournalReader journal;
    Configure(NULL, &journal);
    WTEXT_WriteText(szAll);
    std::vector<JournalEntry> entries = JournalTake(&journal);

    ASSERT_EQ(1u, entries.size());
    ASSERT_TRUE(entries[0].bReadable) << entries[0].strLine;
    EXPECT_EQ(std::string(szAll), entries[0].texts[0]);
}

TEST(StandinJournal, RecordsArgumentsInOrderWithTheResult)
{
    static const ExpectedCall calls[] = {
        { "WDOCUMENT_Open", { NUM(0), NUM(1), TXT("C:\\Test.doc") } },
        { "WINSERT_Symbol", { NUM(128), TXT("Arial"), NUM(0), NUM(255) } },
        { "WPARAGRAPH_AddShape", { NUM(17), NUM(-1), NUM(2147483647), NUM(-2147483647 - 1), NUM(50),
                                   NUM(0), NUM(1), NUM(255), NUM(65535), NUM(0) } },
        { "SPEECH_Close" },
        END_OF_CALLS
    };
    JournalReader journal;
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
    WAGENT_SetUp(NULL, 1, 0, "a", NULL, "", NULL, NULL, 100, 100);
    std::vector<JournalEntry> entries = JournalTake(&journal);

    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("WTEXT_WriteText(NULL) = 1", entries[0].strLine);
    EXPECT_EQ("WAGENT_SetUp(NULL, 1, 0, \"a\", NULL, \"\", NULL, NULL, 100, 100) = 1", entries[1].strLine);
}

/* What a setting makes the next calls of one function answer. */
TEST(StandinResults, FollowTheSettingCallByCall)
{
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
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        JournalReader journal;
        EXPECT_TRUE(Configure(cases[i].szResults, &journal).empty()) << "case " << i;
        for (int iCall = 0; iCall < 5; iCall++)
            EXPECT_EQ(cases[i].anExpected[iCall], cases[i].pfnCall())
                << "case " << i << " (" << (cases[i].szResults ? cases[i].szResults : "none")
                << "), call " << iCall + 1;
    }
}

TEST(StandinResults, ReportAndIgnoreEachBadEntry)
{
    static const struct { const char *szResults; const char *szNote; } cases[] = {
        { "Bogus=1", "# TOLVANE_RESULTS: ignoring \"Bogus=1\": no function \"Bogus\"" },
        { "WDOCUMENT_Open", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open\": want NAME=VALUE[,VALUE...]" },
        { "WDOCUMENT_Open=", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=\": \"\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=yes", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=yes\": \"yes\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=1,,2", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=1,,2\": \"\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=0x10", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=0x10\": \"0x10\" is not a 32-bit whole number" },
        { "WDOCUMENT_Open=2147483648", "# TOLVANE_RESULTS: ignoring \"WDOCUMENT_Open=2147483648\": \"2147483648\" is not a 32-bit whole number" },
        { "wdocument_open=0", "# TOLVANE_RESULTS: ignoring \"wdocument_open=0\": no function \"wdocument_open\"" },
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; i++) {
        JournalReader journal;
        std::vector<JournalEntry> notes = Configure(cases[i].szResults, &journal);
        ASSERT_EQ(1u, notes.size()) << cases[i].szResults;
        EXPECT_TRUE(notes[0].bNote);
        EXPECT_EQ(cases[i].szNote, notes[0].strLine);
        EXPECT_EQ(1, WDOCUMENT_Open(0, 0, "")) << cases[i].szResults << " must leave the default";
    }
}

TEST(StandinResults, KeepTheGoodEntriesBesideABadOne)
{
    JournalReader journal;
    std::vector<JournalEntry> notes = Configure("Bogus=1;WDOCUMENT_Open=0;SPEECH_Open=x;WAGENT_SetUp=3", &journal);
    EXPECT_EQ(2u, notes.size());
    EXPECT_EQ(0, WDOCUMENT_Open(0, 0, ""));
    EXPECT_EQ(1, SPEECH_Open("merlin"));
    EXPECT_EQ(3, WAGENT_SetUp("", 1, 0, "", "", "", "", "", 0, 0));
}

/* The built DLL: every function exported by its plain name, and its settings
   read from the environment as it loads. */
TEST(StandinDll, ExportsEveryFunctionAndReadsItsSettings)
{
    char szPath[MAX_PATH];
    GetModuleFileNameA(NULL, szPath, sizeof szPath);
    strcpy(strrchr(szPath, '\\') + 1, "..\\bin\\tolvane.dll");

    std::string strJournal = NewJournalPath("dll");
    SetEnvironmentVariableA("TOLVANE_JOURNAL", strJournal.c_str());
    SetEnvironmentVariableA("TOLVANE_RESULTS", "WDOCUMENT_Open=2;Nonsense");
    HMODULE hDll = LoadLibraryA(szPath);
    SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
    SetEnvironmentVariableA("TOLVANE_RESULTS", NULL);
    ASSERT_TRUE(hDll != NULL) << szPath;

    for (int fn = 0; fn < FN_COUNT; fn++)
        EXPECT_TRUE(GetProcAddress(hDll, StandinFunctionTable[fn].szName) != NULL)
            << StandinFunctionTable[fn].szName;

    typedef int(__cdecl * OpenFunction)(int, int, const char *);
    OpenFunction pfnOpen = (OpenFunction)GetProcAddress(hDll, "WDOCUMENT_Open");
    ASSERT_TRUE(pfnOpen != NULL);
    EXPECT_EQ(2, pfnOpen(0, 1, "C:\\Test.doc"));
    FreeLibrary(hDll);

    JournalReader journal;
    JournalReaderStart(&journal, strJournal);
    std::vector<JournalEntry> entries = JournalTake(&journal);
    ASSERT_EQ(2u, entries.size());
    EXPECT_EQ("# TOLVANE_RESULTS: ignoring \"Nonsense\": want NAME=VALUE[,VALUE...]", entries[0].strLine);
    EXPECT_EQ("WDOCUMENT_Open(0, 1, \"C:\\\\Test.doc\") = 2", entries[1].strLine);
}
