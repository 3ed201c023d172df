/* forward_test.cpp - TOLVANE_FORWARD: calls handed on to a library of the
   tests' own (tests/forward/forward_target.cpp), journaled with its
   answers from one thread and from several, the journal given back as
   expectations, and each library that cannot be used refused with a note. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal.h"
#include "json_reader.h"
#include "rtf_reader.h"
#include "standin.h"
#include "tolvane.h"

/* The folder of the test programs, where the build puts the libraries. */
static std::string TestFolder(void)
{
    // With a NULL module this is the path of the running program, not the current folder, so the
    // tests work wherever they are started from.
    char sz[MAX_PATH];
    GetModuleFileNameA(NULL, sz, sizeof sz);
    // Cuts the path after its last backslash and keeps that backslash: C:\build\tests.exe becomes
    // C:\build\, and a file name can be put straight after it.
    strrchr(sz, '\\')[1] = '\0';
    return sz;
}

static HMODULE Target(void)
{
    // Loaded on the first call and kept until the process ends, so function pointers taken from it
    // stay good. If loading fails the result stays NULL, which the tests check before they use it.
    static HMODULE hTarget = LoadLibraryA((TestFolder() + "forward_target.dll").c_str());
    return hTarget;
}

/* A call through the stand-in linked in (hOther NULL), or straight to the
   other library's function of that name. */
#define THROUGH(hOther, name, ...) \
    ((hOther) == NULL ? name(__VA_ARGS__) \
                      : ((decltype(&name))(void *)GetProcAddress((hOther), #name))(__VA_ARGS__))

/* Calls of every kind of argument, a NULL text among them; the answers in
   order. */
static std::vector<int> SomeCalls(HMODULE hOther)
{
    // The values in a braced list are evaluated from left to right, so the calls are made in the
    // order written; as arguments of a function they would not be sure to be. The smallest int is
    // written -2147483647 - 1 because 2147483648 alone does not fit an int. Any change here has to
    // be made in someCalls too.
    return {
        THROUGH(hOther, WDOCUMENT_Open, 0, 1, "C:\\Test.doc"),
        THROUGH(hOther, WTEXT_WriteText, "Dear Bob,\n"),
        THROUGH(hOther, WFONT_SetFont, "Arial", 12, 1, -1, 0, 0, 0, 0, 0),
        THROUGH(hOther, WPARAGRAPH_AddShape, 17, -1, 2147483647, -2147483647 - 1, 50, 0, 1, 255, 65535, 0),
        THROUGH(hOther, WAGENT_SetUp, "Which?", 1, 0, "a", "b", NULL, "", "", 10, 20),
        THROUGH(hOther, AGENT_Hide, 3, 4),
        THROUGH(hOther, WDOCUMENT_Close),
    };
}

// A text argument that was NULL, which the journal keeps apart from the empty text, TXT("").
#define NO_TEXT { 'Z', 0, NULL }
// The calls of SomeCalls in the same order, followed by the one the first test makes itself.
static const ExpectedCall someCalls[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(1), TXT("C:\\Test.doc") } },
    { "WTEXT_WriteText", { TXT("Dear Bob,\n") } },
    { "WFONT_SetFont", { TXT("Arial"), NUM(12), NUM(1), NUM(-1), NUM(0), NUM(0), NUM(0), NUM(0), NUM(0) } },
    { "WPARAGRAPH_AddShape", { NUM(17), NUM(-1), NUM(2147483647), NUM(-2147483647 - 1), NUM(50), NUM(0), NUM(1),
                               NUM(255), NUM(65535), NUM(0) } },
    { "WAGENT_SetUp", { TXT("Which?"), NUM(1), NUM(0), TXT("a"), TXT("b"), NO_TEXT, TXT(""), TXT(""), NUM(10),
                        NUM(20) } },
    { "AGENT_Hide", { NUM(3), NUM(4) } },
    { "WDOCUMENT_Close", {} },
    { "WFONT_SetSize", { NUM(12) } },   /* scripted: not forwarded */
    END_OF_CALLS,
};

/* The stand-in configured with TOLVANE_FORWARD (and the journal format, if
   given) as the DLL is, and szResults scripted. */
static void ConfigureForward(const std::string &strForward, const char *szFormat, const char *szResults,
                             JournalReader *pJournal)
{
    // The caller ends the forwarding with StandinConfigure(NULL, NULL) once it has taken the
    // journal.
    std::string strJournal = NewJournalPath("forward");
    SetEnvironmentVariableA("TOLVANE_FORWARD", strForward.c_str());
    // A NULL format removes the variable and leaves the journal in its default form.
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", szFormat);
    StandinConfigure(szResults, strJournal.c_str());
    SetEnvironmentVariableA("TOLVANE_FORWARD", NULL);
    SetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", NULL);
    JournalReaderStart(pJournal, strJournal);
}

// Without the "# " that starts a note in the text journal, because a note read from the JSON one
// comes without it.
static std::string ForwardingNote(const std::string &strPath)
{
    return "TOLVANE_FORWARD: every call goes to " + strPath + ", and the journal has its answers";
}

/* In either format, each call is journaled with the answer the other
   library gives it directly, and answers it; a scripted result is
   answered without it, and the JSON journal tells the two apart. */
TEST(StandinForward, EachCallIsJournaledWithTheOtherLibrarysAnswer)
{
    // Without the library the direct answers below would be calls through NULL pointers.
    ASSERT_TRUE(Target() != NULL);
    std::string strTarget = TestFolder() + "forward_target.dll";
    std::vector<int> direct = SomeCalls(Target());
    for (const char *szFormat : { "text", "jsonl" }) {
        SCOPED_TRACE(szFormat);
        JournalReader journal;
        ConfigureForward(strTarget, szFormat, "WFONT_SetSize=7", &journal);
        std::vector<int> answers = SomeCalls(NULL);
        EXPECT_EQ(7, WFONT_SetSize(12));
        std::vector<JournalEntry> lines = JournalTake(&journal);
        // Forwarding is switched off before the checks, so an ASSERT that leaves the test early
        // does not leave it on for the next one.
        StandinConfigure(NULL, NULL);

        EXPECT_EQ(direct, answers);
        std::vector<JournalEntry> calls;
        std::vector<std::string> notes;
        std::vector<bool> scripted;
        for (const JournalEntry &line : lines) {
            // The text reader has already split the line into its parts; all that is left is to
            // cut the "# " off a note.
            if (strcmp(szFormat, "text") == 0) {
                if (line.bNote)
                    notes.push_back(line.strLine.substr(2));
                else
                    calls.push_back(line);
                continue;
            }
            // A JSON line is parsed again here for what the entry itself does not give: the note's
            // bare text and whether the result was scripted.
            JsonJournalEntry json = ParseJsonJournalLine(line.strLine);
            ASSERT_TRUE(json.bReadable) << line.strLine << "\n" << json.strWhy;
            if (json.entry.bNote) {
                notes.push_back(json.strNote);
                continue;
            }
            calls.push_back(json.entry);
            scripted.push_back(json.bScripted);
        }
        EXPECT_EQ(std::vector<std::string>{ ForwardingNote(strTarget) }, notes) << "the stand-in's own notes";
        // One more than the answers, for the scripted WFONT_SetSize. The sizes must agree before
        // the loop below indexes calls.
        ASSERT_EQ(answers.size() + 1, calls.size());
        ExpectCalls("forwarded", someCalls, calls);
        for (size_t i = 0; i < answers.size(); i++)
            EXPECT_EQ(answers[i], calls[i].nResult) << calls[i].strLine;
        EXPECT_EQ(7, calls.back().nResult);
        // Empty for the text journal, which does not mark scripted results. In the JSON one the
        // seven forwarded calls are false and the last is true.
        if (!scripted.empty())
            EXPECT_EQ(std::vector<bool>({ false, false, false, false, false, false, false, true }), scripted);
    }
}

/* ---- From several threads ---- */

static const int cForwardRounds = 200;
// Indexed by thread, round, and 0 for WTEXT_WriteText or 1 for WFONT_SetSize. Each thread writes
// to its own row and the test reads after all have ended, so no lock is needed.
static int aanAnswer[4][cForwardRounds][2];     /* what each thread's calls answered */

static DWORD WINAPI ForwardManyTimes(LPVOID pv)
{
    int nThread = (int)(INT_PTR)pv;
    char szText[64];
    for (int i = 0; i < cForwardRounds; i++) {
        snprintf(szText, sizeof szText, "thread %d, round %d", nThread, i);
        aanAnswer[nThread][i][0] = WTEXT_WriteText(szText);
        // Thread and round are packed into one number so the journal's line tells whose call it
        // was: thread 3, round 17 gives 3017, and dividing by 1000 gives back 3 and 17. This holds
        // while there are fewer than 1000 rounds.
        aanAnswer[nThread][i][1] = WFONT_SetSize(nThread * 1000 + i);
    }
    return 0;
}

/* Four threads forwarding at once: every call in the journal, in each
   thread's order, with the answer that thread got, which is the other
   library's. */
TEST(StandinForward, ThreadsAtOnceEachGetTheOtherLibrarysAnswers)
{
    // Must not exceed the first dimension of aanAnswer, which is 4.
    static const int cThreads = 4;
    JournalReader journal;
    ConfigureForward(TestFolder() + "forward_target.dll", NULL, NULL, &journal);
    HANDLE ahThread[cThreads];
    for (int i = 0; i < cThreads; i++)
        ahThread[i] = CreateThread(NULL, 0, ForwardManyTimes, (LPVOID)(INT_PTR)i, 0, NULL);
    // A limit of a minute, so that threads that block each other fail the test instead of hanging
    // it.
    ASSERT_EQ(WAIT_OBJECT_0, WaitForMultipleObjects(cThreads, ahThread, TRUE, 60000));
    for (int i = 0; i < cThreads; i++)
        CloseHandle(ahThread[i]);
    std::vector<JournalEntry> entries = JournalTake(&journal);
    StandinConfigure(NULL, NULL);

    ASSERT_TRUE(Target() != NULL);
    typedef int(__cdecl * TextFunction)(const char *);
    TextFunction pfnWrite = (TextFunction)(void *)GetProcAddress(Target(), "WTEXT_WriteText");
    // The round each thread should come to next, counted apart for the two functions. Lines of
    // different threads may mix in any way, but each thread's own must run 0, 1, 2 and so on.
    int anNext[cThreads] = {}, anNextSize[cThreads] = {};
    size_t cCalls = 0;
    for (const JournalEntry &entry : entries) {
        if (entry.bNote)
            continue;
        ASSERT_TRUE(entry.bReadable) << "a call's line broken: " << entry.strLine;
        cCalls++;
        if (entry.strFunction == "WFONT_SetSize") {
            int nThread = entry.numbers[0] / 1000, nRound = entry.numbers[0] % 1000;
            // Checked before it is used as an index, since the number comes from the journal.
            ASSERT_TRUE(nThread >= 0 && nThread < cThreads) << entry.strLine;
            EXPECT_EQ(anNextSize[nThread]++, nRound) << "thread " << nThread << "'s calls out of order";
            EXPECT_EQ(aanAnswer[nThread][nRound][1], entry.nResult) << entry.strLine;
            continue;
        }
        int nThread = -1, nRound = -1;
        ASSERT_EQ(2, sscanf(entry.texts[0].c_str(), "thread %d, round %d", &nThread, &nRound)) << entry.strLine;
        ASSERT_TRUE(nThread >= 0 && nThread < cThreads && nRound >= 0 && nRound < cForwardRounds) << entry.strLine;
        EXPECT_EQ(anNext[nThread]++, nRound) << "thread " << nThread << "'s calls out of order";
        EXPECT_EQ(aanAnswer[nThread][nRound][0], entry.nResult) << entry.strLine;
        // The same text is put to the library again, directly. An answer that went to the wrong
        // thread would differ here even if the thread and the journal agreed on it.
        EXPECT_EQ(pfnWrite(entry.texts[0].c_str()), entry.nResult) << entry.strLine;
    }
    // 4 threads of 200 rounds with 2 calls each: 1600.
    EXPECT_EQ((size_t)(cThreads * cForwardRounds * 2), cCalls) << "calls missing from the journal";
}

// Handed to the asking thread: the event's name goes in and the call's answer comes out. It lies
// on the test's stack, so the thread has to end before the test does.
struct WaitingCall {
    std::string strEvent;
    int nAnswer;
};

static DWORD WINAPI AskAndWait(LPVOID pv)
{
    WaitingCall *pCall = (WaitingCall *)pv;
    // The "wait:" and a name in the question ask the other library to hold the call: it signals
    // NAME.entered when the call arrives and returns once NAME is set.
    pCall->nAnswer = WAGENT_SetUp(("wait:" + pCall->strEvent).c_str(), 1, 0, "a", "b", "", "", "", 0, 0);
    return 0;
}

static DWORD WINAPI WriteMeanwhile(LPVOID)
{
    // The answer leaves the thread as its exit code, where the test picks it up.
    return (DWORD)WTEXT_WriteText("meanwhile");
}

/* A call the other library keeps (as the real one keeps a question while a
   person answers) holds up no other thread's calls. */
TEST(StandinForward, ACallTheOtherLibraryKeepsHoldsUpNoOtherThread)
{
    char szEvent[64];
    // The process ID keeps two runs of the tests at the same time from sharing their events.
    snprintf(szEvent, sizeof szEvent, "tolvane-forward-%lu", GetCurrentProcessId());
    HANDLE hGo = CreateEventA(NULL, TRUE, FALSE, szEvent);
    HANDLE hEntered = CreateEventA(NULL, TRUE, FALSE, (std::string(szEvent) + ".entered").c_str());
    JournalReader journal;
    ConfigureForward(TestFolder() + "forward_target.dll", NULL, NULL, &journal);

    WaitingCall call = { szEvent, 0 };
    HANDLE hAsking = CreateThread(NULL, 0, AskAndWait, &call, 0, NULL);
    // The second thread must not start before the first call is inside the library; otherwise its
    // call could slip through first and the test would show nothing.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hEntered, 30000)) << "the call never reached the other library";
    HANDLE hWriting = CreateThread(NULL, 0, WriteMeanwhile, NULL, 0, NULL);
    // The event hGo is not yet set, so the first call is still held: the second thread can end in
    // time only if it does not have to wait for it.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hWriting, 20000)) << "held up by the call the other library keeps";
    SetEvent(hGo);
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(hAsking, 30000));
    // If the write was held up after all, it can finish now. Waiting again keeps GetExitCodeThread
    // from giving the code of a thread that is still running.
    WaitForSingleObject(hWriting, 30000);
    DWORD dwWritten = 0;
    GetExitCodeThread(hWriting, &dwWritten);
    std::vector<JournalEntry> entries = JournalTake(&journal);
    StandinConfigure(NULL, NULL);
    for (HANDLE h : { hAsking, hWriting, hGo, hEntered })
        CloseHandle(h);

    // A call is journaled when it ends, so the write that began later stands first.
    std::string strWait = "wait:" + std::string(szEvent);
    const ExpectedCall meanwhile[] = {
        { "WTEXT_WriteText", { TXT("meanwhile") } },
        { "WAGENT_SetUp", { TXT(strWait.c_str()), NUM(1), NUM(0), TXT("a"), TXT("b"),
                            TXT(""), TXT(""), TXT(""), NUM(0), NUM(0) } },
        END_OF_CALLS,
    };
    ExpectCalls("the waiting call ends last", meanwhile, entries);
    EXPECT_NE(1, call.nAnswer);
    EXPECT_NE(1u, dwWritten);
}

/* ---- The recording given back ---- */

/* The journal of a forwarded run, given back as TOLVANE_EXPECT without the
   other library, answers every call as it did, and meets every call. */
TEST(StandinForward, TheRecordingGivenBackAnswersAsTheOtherLibraryDid)
{
    JournalReader recording;
    ConfigureForward(TestFolder() + "forward_target.dll", NULL, NULL, &recording);
    std::vector<int> recorded = SomeCalls(NULL);
    // Ends the recording and the forwarding, so the answers of the second run can come from
    // nowhere but the journal given back.
    StandinConfigure(NULL, NULL);

    std::string strReplay = NewJournalPath("replay");
    // The journal serves as an expectation file unchanged: its calls are written the way expected
    // calls are, and its forwarding note starts with "#" and counts as a comment.
    SetEnvironmentVariableA("TOLVANE_EXPECT", recording.strPath.c_str());
    StandinConfigure(NULL, strReplay.c_str());
    SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);
    std::vector<int> replayed = SomeCalls(NULL);
    // Shut down before the journal is read, so that the verdict is certain to be in it.
    StandinShutdown();
    StandinConfigure(NULL, NULL);

    EXPECT_EQ(recorded, replayed);
    std::vector<int> journaled;
    std::vector<std::string> notes;
    JournalReader replay;
    JournalReaderStart(&replay, strReplay);
    for (const JournalEntry &entry : JournalTake(&replay))
        if (entry.bNote)
            notes.push_back(entry.strLine);
        else
            journaled.push_back(entry.nResult);
    EXPECT_EQ(recorded, journaled);
    std::string strVerdict = "# expect: 7 of 7 calls as expected (" + recording.strPath + ")";
    EXPECT_NE(notes.end(), std::find(notes.begin(), notes.end(), strVerdict)) << strVerdict;
}

/* ---- Libraries that cannot be used ---- */

/* The header of a 64-bit DLL (PE32+, x64), and nothing after it. */
static std::string DllHeaderOf64Bits(void)
{
    // The DOS header, the "PE" signature, the file header and the optional header: 64 + 4 + 20 +
    // 240 = 328 bytes, zero except for the fields set below.
    std::string str(0x40 + 4 + 20 + 0xf0, '\0');
    str[0] = 'M';
    str[1] = 'Z';
    // The field at 0x3c holds the offset of the "PE" signature, here directly after the DOS
    // header.
    str[0x3c] = 0x40;
    memcpy(&str[0x40], "PE\0\0", 4);
    // The file header begins after the signature, at 0x44. Its fields are stored low byte first,
    // so 64 86 is the machine 0x8664.
    str[0x44] = (char)0x64;     /* IMAGE_FILE_MACHINE_AMD64 */
    str[0x45] = (char)0x86;
    str[0x54] = (char)0xf0;     /* the size of the optional header */
    str[0x56] = 0x22;           /* an executable image... */
    str[0x57] = 0x20;           /* ...and a DLL */
    // The optional header begins at 0x40 + 4 + 20 = 0x58, and its first two bytes make 0x020b.
    str[0x58] = 0x0b;           /* PE32+ */
    str[0x59] = 0x02;
    return str;
}

/* Each path TOLVANE_FORWARD may name that cannot be used: its note, and the
   stand-in answers alone, as with none (its own "= 1", and its notes). */
TEST(StandinForward, EachLibraryThatCannotBeUsedIsNamedAndTheStandInAnswersAlone)
{
    std::string strFolder = TestFolder();
    std::string str64 = NewTempPath("forward64", ".dll");
    std::string strText = NewTempPath("forwardtext", ".dll");
    ASSERT_TRUE(WriteFileBytes(str64, DllHeaderOf64Bits()));
    ASSERT_TRUE(WriteFileBytes(strText, "not a library\n"));
    char szSelf[MAX_PATH];
    GetModuleFileNameA(NULL, szSelf, sizeof szSelf);
    // Without its last backslash the path names the folder as such.
    std::string strFolderNoSlash = strFolder.substr(0, strFolder.size() - 1);
    const struct {
        std::string strPath;
        const char *szWhy;
    } cases[] = {
        { strFolder + "no_such.dll", "it cannot be found: File not found (error 2)" },
        { strFolderNoSlash, "it is a folder" },
        { "forward_target.dll",
          "it is not a full path (C:\\folder\\tolvane.dll), and a DLL named otherwise is searched for" },
        { "\\forward_target.dll",
          "it is not a full path (C:\\folder\\tolvane.dll), and a DLL named otherwise is searched for" },
        { szSelf, "it is this stand-in itself, which would answer its own calls" },
        { strFolder + "forward_lacking.dll", "it has no function AGENT_Hide" },
        { str64, "it is a 64-bit DLL (x64), which a 32-bit program cannot load" },
        { strText, "it is not a DLL" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.strPath);
        JournalReader journal;
        ConfigureForward(c.strPath, NULL, NULL, &journal);
        EXPECT_EQ(1, WDOCUMENT_Open(0, 0, NULL));
        EXPECT_EQ(1, WTEXT_WriteText("alone"));
        std::vector<JournalEntry> entries = JournalTake(&journal);
        StandinConfigure(NULL, NULL);
        static const ExpectedCall alone[] = {
            { "WDOCUMENT_Open", { NUM(0), NUM(0), NO_TEXT } },
            { "WTEXT_WriteText", { TXT("alone") } },
            END_OF_CALLS,
        };
        std::vector<std::string> notes;
        for (const JournalEntry &entry : entries)
            if (entry.bNote)
                notes.push_back(entry.strLine);
        std::vector<std::string> wanted = {
            "# TOLVANE_FORWARD: cannot use \"" + c.strPath + "\": " + c.szWhy + "; the stand-in answers alone",
            "# WDOCUMENT_Open: no file name (NULL): a new document is opened",
        };
        EXPECT_EQ(wanted, notes);
        ExpectCalls("alone", alone, entries);
    }
}

/* The built DLL reads the setting as it loads: a library of its own is
   forwarded to, and the DLL itself is refused. */
TEST(StandinForward, TheDllForwardsToAnotherLibraryAndNotToItself)
{
    ASSERT_TRUE(Target() != NULL);
    std::string strDll = TestFolder() + "..\\bin\\tolvane.dll";
    typedef int(__cdecl * TextFunction)(const char *);
    TextFunction pfnTargetWrite = (TextFunction)(void *)GetProcAddress(Target(), "WTEXT_WriteText");
    const struct {
        std::string strForward;
        int nAnswer;
        std::string strNote;
    } cases[] = {
        { TestFolder() + "forward_target.dll", pfnTargetWrite("through the DLL"),
          "# " + ForwardingNote(TestFolder() + "forward_target.dll") },
        { strDll, 1, "# TOLVANE_FORWARD: cannot use \"" + strDll + "\": it is this stand-in itself, which would "
                     "answer its own calls; the stand-in answers alone" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.strForward);
        std::string strJournal = NewJournalPath("forwarddll");
        // Set before LoadLibraryA, as the DLL reads them while it loads, and removed right after.
        SetEnvironmentVariableA("TOLVANE_JOURNAL", strJournal.c_str());
        SetEnvironmentVariableA("TOLVANE_FORWARD", c.strForward.c_str());
        HMODULE hDll = LoadLibraryA(strDll.c_str());
        SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
        SetEnvironmentVariableA("TOLVANE_FORWARD", NULL);
        ASSERT_TRUE(hDll != NULL) << strDll;
        TextFunction pfnWrite = (TextFunction)(void *)GetProcAddress(hDll, "WTEXT_WriteText");
        ASSERT_TRUE(pfnWrite != NULL);
        EXPECT_EQ(c.nAnswer, pfnWrite("through the DLL"));
        // The DLL must be gone before the next case: while it stayed loaded, LoadLibraryA would
        // hand back the same module and the new settings would not be read.
        FreeLibrary(hDll);

        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        std::vector<JournalEntry> entries = JournalTake(&journal);
        // One note from the loading and one call; the ASSERT guards the indexing below.
        ASSERT_EQ(2u, entries.size());
        EXPECT_EQ(c.strNote, entries[0].strLine);
        EXPECT_EQ("WTEXT_WriteText(\"through the DLL\") = " + std::to_string(c.nAnswer), entries[1].strLine);
    }
}
