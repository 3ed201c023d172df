/*
 * random_calls_test.cpp - the built tolvane.dll, quiet, called at random with
 * hostile arguments: every one of its functions, null and empty texts, texts
 * of a megabyte, the ends of the int range, bytes 0x80 to 0xff, broken tags
 * and codes, broken and foreign files.  It must answer every call, journal
 * each whole, and every document it saves must read back.
 *
 * Each seed is one run; TOLVANE_RANDOM_SEEDS=N runs seeds 1 to N (A-B: A
 * to B) instead of the few of every test run.  A seed that fails is named,
 * so that it can be run alone again.
 */
#include <windows.h>
#include <limits.h>
#include <stdio.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "journal.h"
#include "rtf_reader.h"
#include "standin.h"

namespace {

/* Every function takes at most ten words; cdecl lets the caller pass them all. */
typedef int(__cdecl *AnyFunction)(UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR, UINT_PTR,
                                  UINT_PTR, UINT_PTR);

// A SplitMix64 generator: the state moves on by a fixed odd constant and a mixed copy of it is the
// output, cut to its low 32 bits. The state is the seed itself, so the same seed gives the same
// sequence, which is what lets a failing seed be run again.
struct Random {
    uint64_t u;
    uint32_t Next()
    {
        u += 0x9e3779b97f4a7c15ULL;
        uint64_t z = u;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return (uint32_t)(z ^ (z >> 31));
    }
    // Gives 0 to n - 1; n must not be 0, as it divides.
    uint32_t Below(uint32_t n) { return Next() % n; }
};

std::string WriteFile(const std::string &strFolder, const char *szName, const std::string &strBytes)
{
    std::string strPath = strFolder + "\\" + szName;
    WriteFileBytes(strPath, strBytes);
    return strPath;
}

/* Files to open and pictures to add: broken, foreign, missing, and one good. */
std::vector<std::string> MakeFiles(const std::string &strFolder)
{
    CreateDirectoryA(strFolder.c_str(), NULL);
    std::string strRandom;
    // A fixed seed of its own, so random.doc holds the same 4000 bytes whatever seeds are run.
    Random random = { 77 };
    for (int i = 0; i < 4000; i++)
        strRandom.push_back((char)random.Below(256));
    // The three cut or huge pictures state their length because their bytes include zeros: cut.jpg
    // is 10 bytes long, and without the 10 the string would stop after the first 4. The last
    // entries are paths only, and nothing is written for them here.
    return {
        WriteFile(strFolder, "good.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 Hello {\\b bold}\\par}"),
        WriteFile(strFolder, "cut.rtf", "{\\rtf1\\ansi{\\fonttbl{\\f0 Ar"),
        WriteFile(strFolder, "deep.rtf", "{\\rtf1 " + std::string(100000, '{') + "x"),
        WriteFile(strFolder, "words.rtf", "{\\rtf1\\q\\u-1\\'zz\\bin99999999 \\pict\\jpegblip 0g}"),
        WriteFile(strFolder, "closes.rtf", "{\\rtf1 a}}}}}\\par}{"),
        WriteFile(strFolder, "random.doc", strRandom),
        WriteFile(strFolder, "empty.doc", ""),
        WriteFile(strFolder, "text.txt", "plain\r\ntext \xe9\xff\x80\n"),
        WriteFile(strFolder, "cut.jpg", std::string("\xff\xd8\xff\xe0\x00\x10JFIF", 10)),
        WriteFile(strFolder, "huge.jpg", std::string("\xff\xd8\xff\xc0\x00\x11\x08\xff\xff\xff\xff\x03", 12)),
        WriteFile(strFolder, "cut.png", std::string("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR\x7f\xff", 18)),
        WriteFile(strFolder, "not a picture.jpg", "hello"),
        strFolder,
        strFolder + "\\missing.doc",
        strFolder + "\\" + std::string(300, 'n') + ".doc",
        strFolder + "\\\xe9\xff.doc",
        "C:\\Test.doc",
        "c:\\crest.jpg",
    };
}

// The source of a run's arguments. Its choices all come from the one generator, so adding,
// dropping or moving a draw changes everything that a given seed does afterwards.
struct Hostile {
    Random random;
    std::vector<std::string> files;
    std::string strBig;
    std::string strText;    /* the last text made; the call's argument points into it */

    // A third of the numbers come from the list of edge values, a third are small (0 to 19), and
    // the rest are any 32-bit pattern, negative ones included.
    int Number()
    {
        static const int an[] = { 0, 1, -1, 2, 3, 4, 5, 7, 10, 12, 100, 255, 256, 1000, 65535, 65536,
                                  INT_MIN, INT_MAX, INT_MIN + 1, INT_MAX - 1 };
        switch (random.Below(3)) {
        case 0: return an[random.Below(sizeof an / sizeof an[0])];
        case 1: return (int)random.Below(20);
        default: return (int)random.Next();
        }
    }

    // Gives NULL, a pointer into strBig, or a pointer into *pstr. The caller must therefore keep
    // *pstr alive and unchanged until the call that uses the text has returned.
    const char *Text(std::string *pstr)
    {
        static const char *const aszPiece[] = {
            "Hello", " ", "Arial", "Wingdings", "dd/MM/yyyy", "http://example.org/", "\\chr=\"whisper\"\\",
            "\\chr=\"normal\"\\", "\\pau=500\\", "\\pau=99999999999\\", "\\chr=", "\\\\", "\\", "{ul}", "{ul 0}",
            "{cf 2}", "{cf 99999999999}", "{ul", "}", "{\\rtf1", "\\par", "{", "\r\n", "\t", "\"", "%s%n%d",
        };
        // Of twelve equal draws, 0 to 3 give null, empty, high bytes and a file's path; 4 to 11
        // give joined pieces. Draw 4 gives the megabyte instead once in 40 times, so about one
        // text in 480 is that long.
        switch (random.Below(12)) {
        case 0: return NULL;
        case 1: *pstr = ""; break;
        case 2:
            pstr->clear();
            // Up to 39 bytes, possibly none. They run from 0x80 to 0xff, so no zero among them
            // cuts the text short.
            for (uint32_t i = 0, c = random.Below(40); i < c; i++)
                pstr->push_back((char)(0x80 + random.Below(0x80)));
            break;
        case 3:
            *pstr = files[random.Below((uint32_t)files.size())];
            break;
        case 4:
            if (random.Below(40) == 0)
                return strBig.c_str();  /* a megabyte */
            /* fall through */
        default:
            pstr->clear();
            for (uint32_t i = 0, c = 1 + random.Below(6); i < c; i++)
                *pstr += aszPiece[random.Below(sizeof aszPiece / sizeof aszPiece[0])];
            break;
        }
        return pstr->c_str();
    }
};

// "5-9" gives seeds 5 to 9. "20" fills only the first of the two numbers, so it is read again as a
// count and gives 1 to 20. Unset or empty gives 1 to 4.
std::vector<uint32_t> Seeds(void)
{
    char sz[64];
    unsigned long nFirst = 1, nLast = 4;
    if (GetEnvironmentVariableA("TOLVANE_RANDOM_SEEDS", sz, sizeof sz) > 0 && sz[0] != '\0') {
        if (sscanf(sz, "%lu-%lu", &nFirst, &nLast) != 2) {
            nFirst = 1;
            nLast = strtoul(sz, NULL, 10);
        }
    }
    std::vector<uint32_t> seeds;
    for (unsigned long n = nFirst; n <= nLast; n++)
        seeds.push_back((uint32_t)n);
    return seeds;
}

// Found from the test program's own folder, so the current folder does not matter.
std::string DllPath(void)
{
    char szPath[MAX_PATH];
    GetModuleFileNameA(NULL, szPath, sizeof szPath);
    strcpy(strrchr(szPath, '\\') + 1, "..\\bin\\tolvane.dll");
    return szPath;
}

}  // namespace

TEST(RandomCalls, EveryCallAnsweredAndEverySavedDocumentReadsBack)
{
    static const int cCalls = 4000;
    std::string strFixtures = NewTempPath("random-files", "");
    Hostile hostile = { { 0 }, MakeFiles(strFixtures), std::string(1 << 20, 'M'), "" };
    // Every 97th byte becomes one from 0x80 to 0xff. None becomes zero, so the text keeps its full
    // length of 1,048,576.
    for (size_t i = 0; i < hostile.strBig.size(); i += 97)
        hostile.strBig[i] = (char)(0x80 + i % 0x80);

    for (uint32_t nSeed : Seeds()) {
        SCOPED_TRACE(testing::Message() << "seed " << nSeed << " (again alone: TOLVANE_RANDOM_SEEDS=" << nSeed << "-"
                                        << nSeed << ")");
        // Restarting the generator here makes a seed's choices independent of the seeds run before
        // it.
        hostile.random.u = nSeed;
        std::string strFolder = NewTempPath("random", "");
        std::string strJournal = NewJournalPath("random");
        SetEnvironmentVariableA("TOLVANE_OUTPUT", strFolder.c_str());
        SetEnvironmentVariableA("TOLVANE_JOURNAL", strJournal.c_str());
        std::string strResults;
        // Half of the runs script results: one entry for a random function, such as "NAME=0,1,7",
        // then the malformed "x=", then a random text.
        if (hostile.random.Below(2) == 0) {
            const char *szNoise = hostile.Text(&hostile.strText);
            strResults = std::string(StandinFunctionTable[hostile.random.Below(FN_COUNT)].szName) + "=0,1," +
                         std::to_string(hostile.Number()) + ";x=;" + (szNoise != NULL ? szNoise : "");
        }
        SetEnvironmentVariableA("TOLVANE_RESULTS", strResults.c_str());
        // The DLL reads its settings while it loads, so they must be set before this line and can
        // be removed straight after it.
        HMODULE hDll = LoadLibraryA(DllPath().c_str());
        SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
        SetEnvironmentVariableA("TOLVANE_JOURNAL", NULL);
        SetEnvironmentVariableA("TOLVANE_RESULTS", NULL);
        ASSERT_TRUE(hDll != NULL);

        for (int iCall = 0; iCall < cCalls; iCall++) {
            enum StandinFunction fn = (enum StandinFunction)hostile.random.Below(FN_COUNT);
            const char *szKinds = StandinFunctionTable[fn].szKinds;
            // One string for each argument, so that a second text does not overwrite the first.
            // They live until the end of this round, past the call that reads them.
            std::string astrText[STANDIN_MAX_ARGS];
            UINT_PTR aw[STANDIN_MAX_ARGS] = {};
            // szKinds holds one letter for each argument, 'T' for a text and otherwise a number.
            // Words beyond the function's own arguments stay 0.
            for (int i = 0; szKinds[i] != '\0'; i++)
                aw[i] = szKinds[i] == 'T' ? (UINT_PTR)hostile.Text(&astrText[i]) : (UINT_PTR)hostile.Number();
            // About one call in eight is turned into an open after its arguments were drawn. Only
            // the first three words are set anew; the others may keep values of the function first
            // chosen, which WDOCUMENT_Open does not take.
            if (hostile.random.Below(8) == 0) {
                /* An open that may well work, so that the other calls find a document. */
                fn = FN_WDOCUMENT_Open;
                aw[0] = hostile.random.Below(3);
                aw[1] = hostile.random.Below(2);
                aw[2] = (UINT_PTR)(hostile.random.Below(2) == 0 ? "" : hostile.Text(&astrText[2]));
            }
            AnyFunction pfn = (AnyFunction)GetProcAddress(hDll, StandinFunctionTable[fn].szName);
            ASSERT_TRUE(pfn != NULL) << StandinFunctionTable[fn].szName;
            pfn(aw[0], aw[1], aw[2], aw[3], aw[4], aw[5], aw[6], aw[7], aw[8], aw[9]);
        }
        FreeLibrary(hDll);  /* saves what is still open */

        // Read only after the unload, because unloading saves the documents still open and so adds
        // to what is checked below.
        JournalReader journal;
        JournalReaderStart(&journal, strJournal);
        int cCallLines = 0;
        for (const JournalEntry &entry : JournalTake(&journal)) {
            if (entry.bNote)
                continue;
            // The line is cut to 200 characters in the message, since it may hold a text of a
            // megabyte.
            EXPECT_TRUE(entry.bReadable) << entry.strLine.substr(0, 200);
            cCallLines++;
        }
        EXPECT_EQ(cCalls, cCallLines) << "calls missing from the journal";

        WIN32_FIND_DATAA found;
        HANDLE hFind = FindFirstFileA((strFolder + "\\*").c_str(), &found);
        // A folder that was never made gives INVALID_HANDLE_VALUE, and the loop then runs no
        // round: a run that saved nothing passes.
        for (BOOL b = hFind != INVALID_HANDLE_VALUE; b; b = FindNextFileA(hFind, &found)) {
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                continue;
            RtfDocument doc = ReadRtf(ReadFileBytes(strFolder + "\\" + found.cFileName));
            EXPECT_TRUE(doc.bParsed) << found.cFileName << ": " << doc.strProblem;
        }
        if (hFind != INVALID_HANDLE_VALUE)
            FindClose(hFind);
    }
}
