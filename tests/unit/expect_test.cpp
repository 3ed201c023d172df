/* expect_test.cpp - TOLVANE_EXPECT in process: the calls followed through an
   expectation file, the results it scripts, the notes and the verdict, and
   the files it refuses. */
#include <windows.h>
#include <string.h>

#include <gtest/gtest.h>

#include "expect.h"
#include "journal.h"
#include "rtf_reader.h"
#include "standin.h"
#include "tolvane.h"

/* The whole journal of a run with the expectation file holding szFile (its
   path shown as FILE), the verdict at the end included. */
static std::vector<std::string> RunExpecting(const std::string &strFile, const char *szResults, void (*pfnCalls)(void))
{
    // A path of its own for each run; the notes name it, which is why it is replaced further down.
    std::string strExpect = NewTempPath("expect", ".calls");
    EXPECT_TRUE(WriteFileBytes(strExpect, strFile));
    std::string strJournal = NewJournalPath("expect");
    // Set for just as long as StandinConfigure takes to read it, so that no later configuring in
    // this process follows this file.
    SetEnvironmentVariableA("TOLVANE_EXPECT", strExpect.c_str());
    StandinConfigure(szResults, strJournal.c_str());
    SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);
    pfnCalls();
    StandinShutdown();
    StandinConfigure(NULL, NULL);

    JournalReader journal;
    JournalReaderStart(&journal, strJournal);
    std::vector<std::string> lines;
    for (const JournalEntry &entry : JournalTake(&journal)) {
        std::string strLine = entry.strLine;
        // Replaces each place where the path occurs, a line being free to name it more than once.
        // The loop ends because "FILE" does not contain the path.
        for (size_t i; (i = strLine.find(strExpect)) != std::string::npos;)
            strLine.replace(i, strExpect.size(), "FILE");
        lines.push_back(strLine);
    }
    return lines;
}

// Joined into one string, two journals that differ are printed by GoogleTest line by line, which
// is easier to read than two vectors.
static std::string Lines(const std::vector<std::string> &lines)
{
    std::string str;
    for (const std::string &strLine : lines)
        str += strLine + "\n";
    return str;
}

// Ends the note written at the moment a call does not match. The verdict at the end names the same
// mismatch without these words.
static const char szAfterMiss[] = "; the calls after it are answered as with no expectations";

// Each case is an expectation file, the calls made against it and the journal that must result.
// The whole journal is compared, so the place of a note counts too: the one on a mismatch comes
// before the line of the call that caused it.
TEST(Expect, FollowsTheCallsThroughTheFile)
{
    // In "N of M calls", M is the calls made and N those met before the first mismatch. In the
    // case of the mismatch in the middle three calls are made and the second differs, so it says 1
    // of 3. The third call would fit the file's last line, but is answered 1 and not 7, because
    // the file is no longer followed.
    const struct {
        const char *szName;
        const char *szFile;
        // In the form of TOLVANE_RESULTS, or NULL for none. A call answered by the file still uses
        // up its turn here: with 5,6,7 and a first call scripted as 2, the answers are 2, 6, 7,
        // and the 5 is passed over.
        const char *szResults;
        void (*pfnCalls)(void);
        // The verdict comes as soon as the file can take no more calls, so in the case of a call
        // too many it stands before the extra call, and a failed one follows at the end. After a
        // "..." more calls may still fit, and it waits for the shutdown: the first SPEECH_Close
        // could be the last line or one of the calls "..." takes, and five calls fit as
        // SPEECH_Open, three taken, SPEECH_Close.
        std::vector<std::string> journal;   /* every line, the stand-in's notes among them */
    } cases[] = {
        { "a copied journal, its results as they were", "AGENT_Animate(1) = 1\nAGENT_MoveTo(10, -20) = 1\n", NULL,
          [] { AGENT_Animate(1); AGENT_MoveTo(10, -20); },
          { "AGENT_Animate(1) = 1", "AGENT_MoveTo(10, -20) = 1", "# expect: 2 of 2 calls as expected (FILE)" } },
        { "notes, comments, blank lines and CRLF", "# WDOCUMENT_Open: a note\r\n\r\n  \t\n# more\nAGENT_Animate(1)\r\n",
          NULL, [] { AGENT_Animate(1); },
          { "AGENT_Animate(1) = 1", "# expect: 1 of 1 calls as expected (FILE)" } },
        { "_ for any argument", "AGENT_MoveTo(_, 20)\nAGENT_Speak(_, _)\nWTEXT_WriteText(_)\n", "WTEXT_WriteText=1",
          [] { AGENT_MoveTo(-5, 20); AGENT_Speak(NULL, 3); WTEXT_WriteText("x"); },
          { "AGENT_MoveTo(-5, 20) = 1", "AGENT_Speak(NULL, 3) = 1", "WTEXT_WriteText(\"x\") = 1",
            "# expect: 3 of 3 calls as expected (FILE)" } },
        { "* in a text, \\* a star", "AGENT_Speak(\"Hello *!\", 0)\nAGENT_Speak(\"*\", 0)\nAGENT_Speak(\"a\\*b*\", 0)\n"
          "AGENT_Speak(\"*\\x80\\\\*\", 0)\n", NULL,
          [] { AGENT_Speak("Hello big world!", 0); AGENT_Speak("", 0); AGENT_Speak("a*b", 0); AGENT_Speak("\x80\\", 0); },
          { "AGENT_Speak(\"Hello big world!\", 0) = 1", "AGENT_Speak(\"\", 0) = 1", "AGENT_Speak(\"a*b\", 0) = 1",
            "AGENT_Speak(\"\\x80\\\\\", 0) = 1", "# expect: 4 of 4 calls as expected (FILE)" } },
        { "\\* is no wildcard", "AGENT_Speak(\"a\\*b\", 0)\n", NULL, [] { AGENT_Speak("axb", 0); },
          { "# expect: FILE:1: expected AGENT_Speak(\"a\\*b\", 0), got AGENT_Speak(\"axb\", 0)" + std::string(szAfterMiss),
            "AGENT_Speak(\"axb\", 0) = 1",
            "# expect: failed: 0 of 1 calls as expected; FILE:1: expected AGENT_Speak(\"a\\*b\", 0), got AGENT_Speak(\"axb\", 0)" } },
        { "a text is not NULL", "AGENT_Speak(\"*\", 0)\n", NULL, [] { AGENT_Speak(NULL, 0); },
          { "# expect: FILE:1: expected AGENT_Speak(\"*\", 0), got AGENT_Speak(NULL, 0)" + std::string(szAfterMiss),
            "AGENT_Speak(NULL, 0) = 1",
            "# expect: failed: 0 of 1 calls as expected; FILE:1: expected AGENT_Speak(\"*\", 0), got AGENT_Speak(NULL, 0)" } },
        { "... takes calls", "SPEECH_Open(_)\n...\nSPEECH_Close()\n", NULL,
          [] { SPEECH_Open("r"); AGENT_Animate(1); SPEECH_Close(); AGENT_Animate(2); SPEECH_Close(); },
          { "SPEECH_Open(\"r\") = 1", "AGENT_Animate(1) = 1", "SPEECH_Close() = 1", "AGENT_Animate(2) = 1",
            "SPEECH_Close() = 1", "# expect: 5 of 5 calls as expected (FILE)" } },
        { "... takes none", "SPEECH_Open(_)\n...\nSPEECH_Close()\n", NULL, [] { SPEECH_Open("r"); SPEECH_Close(); },
          { "SPEECH_Open(\"r\") = 1", "SPEECH_Close() = 1", "# expect: 2 of 2 calls as expected (FILE)" } },
        { "... at the end", "AGENT_Animate(1)\n...\n", NULL, [] { AGENT_Animate(1); AGENT_Animate(9); },
          { "AGENT_Animate(1) = 1", "AGENT_Animate(9) = 1", "# expect: 2 of 2 calls as expected (FILE)" } },
        { "an optional call that comes", "AGENT_Animate(1)\n? AGENT_Hide(0, 0)\nAGENT_Animate(2)\n", NULL,
          [] { AGENT_Animate(1); AGENT_Hide(0, 0); AGENT_Animate(2); },
          { "AGENT_Animate(1) = 1", "AGENT_Hide(0, 0) = 1", "AGENT_Animate(2) = 1",
            "# expect: 3 of 3 calls as expected (FILE)" } },
        { "an optional call that does not", "AGENT_Animate(1)\n? AGENT_Hide(0, 0)\nAGENT_Animate(2)\n", NULL,
          [] { AGENT_Animate(1); AGENT_Animate(2); },
          { "AGENT_Animate(1) = 1", "AGENT_Animate(2) = 1", "# expect: 2 of 2 calls as expected (FILE)" } },
        { "scripted results, and the others as they are", "AGENT_Animate(1) = 0\nAGENT_Animate(2)\nAGENT_Animate(_) = -7\n",
          NULL, [] { AGENT_Animate(1); AGENT_Animate(2); AGENT_Animate(3); },
          { "AGENT_Animate(1) = 0", "AGENT_Animate(2) = 1", "AGENT_Animate(3) = -7",
            "# expect: 3 of 3 calls as expected (FILE)" } },
        { "a scripted result stands over TOLVANE_RESULTS", "AGENT_Animate(1) = 2\nAGENT_Animate(1)\nAGENT_Animate(1)\n",
          "AGENT_Animate=5,6,7", [] { AGENT_Animate(1); AGENT_Animate(1); AGENT_Animate(1); },
          { "AGENT_Animate(1) = 2", "AGENT_Animate(1) = 6", "AGENT_Animate(1) = 7",
            "# expect: 3 of 3 calls as expected (FILE)" } },
        { "a call too many", "AGENT_Animate(1)\n", NULL, [] { AGENT_Animate(1); AGENT_Animate(2); },
          { "AGENT_Animate(1) = 1", "# expect: 1 of 1 calls as expected (FILE)",
            "# expect: FILE: expected no more calls, got AGENT_Animate(2)" + std::string(szAfterMiss),
            "AGENT_Animate(2) = 1",
            "# expect: failed: 1 of 2 calls as expected; FILE: expected no more calls, got AGENT_Animate(2)" } },
        { "a call missing at the end", "AGENT_Animate(1)\n? AGENT_Animate(3)\nAGENT_Animate(2) = 4\n", NULL,
          [] { AGENT_Animate(1); },
          { "AGENT_Animate(1) = 1",
            "# expect: failed: 1 of 1 calls as expected; FILE:3: expected AGENT_Animate(2) = 4, got no more calls" } },
        { "a mismatch in the middle, and no results scripted after it",
          "AGENT_Animate(1)\n# the second\nAGENT_Animate(2)\nAGENT_Animate(3) = 7\n", NULL,
          [] { AGENT_Animate(1); AGENT_Animate(5); AGENT_Animate(3); },
          { "AGENT_Animate(1) = 1",
            "# expect: FILE:3: expected AGENT_Animate(2), got AGENT_Animate(5)" + std::string(szAfterMiss),
            "AGENT_Animate(5) = 1", "AGENT_Animate(3) = 1",
            "# expect: failed: 1 of 3 calls as expected; FILE:3: expected AGENT_Animate(2), got AGENT_Animate(5)" } },
        { "another function", "AGENT_MoveTo(1, 2)\n", NULL, [] { AGENT_GestureAt(1, 2); },
          { "# expect: FILE:1: expected AGENT_MoveTo(1, 2), got AGENT_GestureAt(1, 2)" + std::string(szAfterMiss),
            "AGENT_GestureAt(1, 2) = 1",
            "# expect: failed: 0 of 1 calls as expected; FILE:1: expected AGENT_MoveTo(1, 2), got AGENT_GestureAt(1, 2)" } },
        { "an empty file expects no calls", "# nothing\n", NULL, [] {},
          { "# expect: 0 of 0 calls as expected (FILE)" } },
    };
    for (const auto &c : cases) {
        std::vector<std::string> journal = RunExpecting(c.szFile, c.szResults, c.pfnCalls);
        // The file's text is printed with a failure, as the notes refer to it by line number.
        EXPECT_EQ(Lines(c.journal), Lines(journal)) << c.szName << ", with the file:\n" << c.szFile;
    }
}

/* Calls from two threads take turns, each whole: every one is followed. */
static DWORD WINAPI SetSizeManyTimes(LPVOID pv)
{
    // Both threads wait for the same event, so that their calls overlap instead of the first
    // thread finishing before the second has started.
    HANDLE hGo = (HANDLE)pv;
    WaitForSingleObject(hGo, INFINITE);
    // The arguments 0 to 199 come from both threads in an order nobody can foretell, so the file
    // that follows them has to accept any argument.
    for (int i = 0; i < 200; i++)
        AGENT_Animate(i);
    return 0;
}

TEST(Expect, FollowsCallsFromTwoThreads)
{
    std::string strFile;
    // One line for each call, 2 threads of 200. A call lost or matched twice would leave the count
    // short or run past the end of the file.
    for (int i = 0; i < 400; i++)
        strFile += "AGENT_Animate(_) = 3\n";
    std::vector<std::string> journal = RunExpecting(strFile, NULL, [] {
        // A manual-reset event, so one SetEvent lets both threads go. With an auto-reset one a
        // single thread would wake, and the wait for both below would not end.
        HANDLE hGo = CreateEventA(NULL, TRUE, FALSE, NULL);
        HANDLE ah[2] = { CreateThread(NULL, 0, SetSizeManyTimes, hGo, 0, NULL),
                         CreateThread(NULL, 0, SetSizeManyTimes, hGo, 0, NULL) };
        SetEvent(hGo);
        WaitForMultipleObjects(2, ah, TRUE, INFINITE);
        CloseHandle(ah[0]);
        CloseHandle(ah[1]);
        CloseHandle(hGo);
    });
    std::vector<std::string> notes;
    // Counts the lines of calls that end in " = 3". The length is tested first because size() - 4
    // is unsigned and would wrap round on a shorter line.
    size_t cScripted = 0;
    for (const std::string &strLine : journal) {
        if (strLine.compare(0, 2, "# ") == 0)
            notes.push_back(strLine);
        else
            cScripted += strLine.size() > 4 && strLine.compare(strLine.size() - 4, 4, " = 3") == 0;
    }
    // The verdict has to be the one note: a mismatch at any point would have added another.
    EXPECT_EQ("# expect: 400 of 400 calls as expected (FILE)\n", Lines(notes));
    EXPECT_EQ(400u, cScripted) << Lines(journal);
}

/* A file that cannot be followed is refused whole, with a note naming the
   line and why, and the run goes on as with none. */
TEST(Expect, RefusesAFileThatDoesNotRead)
{
    // What a line that is neither a call, a comment nor "..." is told. Two cases end in it,
    // "hello" and the four dots.
    static const char szWant[] = "want NAME(ARGUMENTS) [= RESULT], \"? \" before a call that may not come, \"...\" "
                                 "for any calls, or \"#\" before a comment";
    static const char szEscapes[] = "(there are \\\\ \\\" \\* \\n \\r \\t \\xHH)";
    const struct {
        // A std::string, since one case holds a NUL byte. That one is built with its length, 21,
        // because the constructor from a literal alone would stop at the NUL after 12 characters,
        // a quote and an "a".
        std::string strFile;
        // Gives the first fault, with the line counted from 1. Numbers must be decimal and fit a
        // signed 32-bit int, so 2147483648, one above the largest, is refused, and 0x10 as well.
        // The last file is one byte over EXPECT_MAX_FILE and all "#", so that its size is the one
        // thing against it.
        std::string strNote;    /* after "# TOLVANE_EXPECT: ignoring \"FILE\": " */
    } cases[] = {
        { "AGENT_Animate(1)\nAGENT_Speak(\"Hello", "line 2: AGENT_Speak: argument 1: the text does not end: the line is cut short" },
        { "AGENT_MoveTo(1, 2", "line 1: no \")\": the line is cut short" },
        { "AGENT_MoveTo(1,", "line 1: AGENT_MoveTo: argument 2 is missing (want a number, NULL or _)" },
        { "AGENT_Animate(1) =", "line 1: the result after \"=\" is not a 32-bit whole number" },
        { "AGENT_Dance(1)", "line 1: no function \"AGENT_Dance\"" },
        { "agent_animate(1)", "line 1: no function \"agent_animate\"" },
        { "# fine\nAGENT_MoveTo(1)", "line 2: AGENT_MoveTo takes 2 arguments, not 1" },
        { "AGENT_Animate(1, 2)", "line 1: AGENT_Animate takes 1 argument, and this line gives more" },
        { "SPEECH_Close(1)", "line 1: SPEECH_Close takes 0 arguments, and this line gives more" },
        { "AGENT_Speak(\"\\q\", 0)", "line 1: AGENT_Speak: argument 1: \\q is no escape " + std::string(szEscapes) },
        { "AGENT_Speak(\"\\x4\", 0)", "line 1: AGENT_Speak: argument 1: \\x wants two hex digits" },
        { "AGENT_Speak(\"\\x00\", 0)", "line 1: AGENT_Speak: argument 1: \\x00: a text holds no NUL byte" },
        { "AGENT_Animate(\"1\")", "line 1: AGENT_Animate: argument 1 is a number, not a text" },
        { "AGENT_Animate(NULL)", "line 1: AGENT_Animate: argument 1 is a number, not NULL" },
        { "AGENT_Speak(3, 0)", "line 1: AGENT_Speak: argument 1 is a text, not a number" },
        { "AGENT_Animate(2147483648)", "line 1: AGENT_Animate: argument 1, \"2147483648\", is not a number of 32 bits" },
        { "AGENT_Animate(0x10)", "line 1: AGENT_Animate: argument 1, \"0x10\", is not a number of 32 bits" },
        { "AGENT_Animate(1) = 1 2", "line 1: \"2\" after the call" },
        { "AGENT_Animate(1) = yes", "line 1: the result after \"=\" is not a 32-bit whole number" },
        { "AGENT_Animate(1) AGENT_Animate(2)", "line 1: \"AGENT_Animate(2)\" after the call" },
        { "hello", "line 1: " + std::string(szWant) },
        { "{\"seq\":1,\"thread\":36,\"depth\":0,\"us\":474,\"call\":\"AGENT_Animate\",\"args\":{\"nAnimation\":1},"
          "\"result\":1,\"scripted\":false}",
          "line 1: a line of a JSON journal: expected calls are written as the text journal writes them "
          "(tolvane-check --accept FILE JOURNAL writes them from either)" },
        { "....", "line 1: " + std::string(szWant) },
        { std::string("AGENT_Speak(\"a\0b\", 0)", 21), "line 1: it holds a NUL byte" },
        { std::string(EXPECT_MAX_FILE + 1, '#'), "it is larger than 16777216 bytes" },
    };
    for (const auto &c : cases) {
        std::vector<std::string> journal = RunExpecting(c.strFile, NULL, [] { AGENT_Animate(1); AGENT_Animate(2); });
        // Just the start of the file goes into a failure's message, as one of the files is over 16
        // MB.
        std::string strContext = c.strFile.substr(0, 60);
        EXPECT_EQ("# TOLVANE_EXPECT: ignoring \"FILE\": " + c.strNote + "; no expectations\n"
                  "AGENT_Animate(1) = 1\nAGENT_Animate(2) = 1\n", Lines(journal)) << strContext;
    }
}

/* A folder, or no file at all, in place of the file. */
TEST(Expect, RefusesWhatIsNoFile)
{
    // The steps of RunExpecting are repeated here, since that function writes a file at the path
    // it hands over and these two paths must not lead to one.
    std::string strFolder = NewTempPath("expect", ".folder");
    ASSERT_TRUE(CreateDirectoryA(strFolder.c_str(), NULL));
    std::string strMissing = NewTempPath("expect", ".missing");
    // Windows gives error 5, access denied, for a folder opened as a file, and error 2 for a path
    // where nothing is. The words between the note's start and the number are not compared.
    const struct { std::string strPath; std::string strNoteEnd; } cases[] = {
        { strFolder, " (error 5); no expectations" },
        { strMissing, " (error 2); no expectations" },
    };
    for (const auto &c : cases) {
        std::string strJournal = NewJournalPath("expect");
        SetEnvironmentVariableA("TOLVANE_EXPECT", c.strPath.c_str());
        StandinConfigure(NULL, strJournal.c_str());
        SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);
        EXPECT_EQ(1, AGENT_Animate(1));
        StandinShutdown();
        StandinConfigure(NULL, NULL);
        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        std::vector<JournalEntry> entries = JournalTake(&journal);
        // The note and the call, and no verdict, even after the shutdown. The ASSERT also guards
        // the two entries indexed below.
        ASSERT_EQ(2u, entries.size()) << c.strPath;
        std::string strStart = "# TOLVANE_EXPECT: ignoring \"" + c.strPath + "\": it cannot be read: ";
        const std::string &strNote = entries[0].strLine;
        EXPECT_EQ(strStart, strNote.substr(0, strStart.size()));
        // The sizes are compared first, so that the subtraction cannot wrap round and make compare
        // throw on a note that is too short.
        EXPECT_TRUE(strNote.size() > c.strNoteEnd.size() &&
                    strNote.compare(strNote.size() - c.strNoteEnd.size(), std::string::npos, c.strNoteEnd) == 0)
            << strNote;
        EXPECT_EQ("AGENT_Animate(1) = 1", entries[1].strLine);
    }
    RemoveDirectoryA(strFolder.c_str());
}

TEST(Expect, NamesABadExitCodeAndIgnoresIt)
{
    // 0 and 256 lie just outside the range; 0 would also tell a calling program that all went
    // well. "3x" checks that a number with something after it is refused and not read as 3.
    static const char *const aszBad[] = { "0", "256", "-1", "x", "3x" };
    for (const char *szBad : aszBad) {
        std::string strJournal = NewJournalPath("expect");
        SetEnvironmentVariableA("TOLVANE_EXPECT_EXITCODE", szBad);
        StandinConfigure(NULL, strJournal.c_str());
        SetEnvironmentVariableA("TOLVANE_EXPECT_EXITCODE", NULL);
        // Configured again with no journal, so the next round begins without this one's.
        StandinConfigure(NULL, NULL);
        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        std::vector<JournalEntry> entries = JournalTake(&journal);
        ASSERT_EQ(1u, entries.size()) << szBad;
        EXPECT_EQ("# TOLVANE_EXPECT_EXITCODE: \"" + std::string(szBad) + "\" is not a whole number from 1 to 255: ignored",
                  entries[0].strLine);
    }
}
