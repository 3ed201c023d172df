/*
 * model_bench.cpp - what the stand-in's document model costs against its
 * floor, each as a ratio measured in one run:
 *   - peak memory over the file's size, while a process opens an RTF file
 *     and saves it, for four shapes of document at about 10 MB, and for
 *     formatted paragraphs at 1 MB and 40 MB;
 *   - the open's time over the time our minimal tokenizer (read the file,
 *     count its control words) takes on the same file in the same kind of
 *     process, so that what the platform costs falls on both sides;
 *   - two 40 MB documents open at once, written to and saved: PASS or FAIL,
 *     FAIL also when the files saved do not hold what was written.
 * Each measurement runs in a process of its own (this program, started
 * again), so that one's peak is not another's.  The peak is the process's
 * peak working set (PeakWorkingSetSize) less its working set just before
 * the open: what the open and the save added, with the platform's own and
 * the program's left out.
 *
 *   model_bench FOLDER                where it writes its files
 *   model_bench open FILE RESULT      one open and save
 *   model_bench floor FILE RESULT     one run of the tokenizer
 *   model_bench two FILE RESULT       two documents of FILE open at once
 */
#include <windows.h>
#include <psapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "bench_clock.h"
#include "rtf_reader.h"
#include "standin.h"
#include "tolvane.h"

static void MemoryNow(SIZE_T *pcbNow, SIZE_T *pcbPeak)
{
    PROCESS_MEMORY_COUNTERS pmc;
    ZeroMemory(&pmc, sizeof pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof pmc);
    *pcbNow = pmc.WorkingSetSize;
    *pcbPeak = pmc.PeakWorkingSetSize;
}

/* ---- The documents ---- */

enum Shape { SHAPE_FORMATTED, SHAPE_SHORT, SHAPE_UNICODE, SHAPE_TABLE };
static const char *const aszShape[] = { "formatted paragraphs", "short paragraphs", "Unicode text", "table rows" };

/* The nth paragraph of a shape, numbered so that no two are the same. */
static std::string Paragraph(enum Shape shape, unsigned n)
{
    char sz[600];
    switch (shape) {
    case SHAPE_FORMATTED:
        snprintf(sz, sizeof sz,
                 "\\pard\\qj\\f%u\\fs%u Paragraph %u: some text, {\\b bold}, {\\i italic}, {\\cf%u coloured}, "
                 "{\\ul underlined} and {\\f1\\fs20 small}, caf\\'e9 \\u8364?, \xe0 la cr\xe8me br\xfbl\xe9\xe9.\\par\r\n",
                 n % 3, 20 + 2 * (n % 4), n, 1 + n % 3);
        break;
    case SHAPE_SHORT:
        snprintf(sz, sizeof sz, "\\pard Line %u.\\par\r\n", n);
        break;
    case SHAPE_UNICODE:
        snprintf(sz, sizeof sz,
                 "\\pard \\u1055?\\u1088?\\u1080?\\u1074?\\u1077?\\u1090? %u \\u26085?\\u26412?\\u35486?\\u12398?"
                 "\\u25991?\\u31456? \\u949?\\u955?\\u955?\\u951?\\u957?\\u953?\\u954?\\u940? \\u128512?\\u10004?"
                 " \\u1575?\\u1604?\\u1593?\\u1585?\\u1576?\\u1610?\\u1577?\\par\r\n", n);
        break;
    case SHAPE_TABLE:
        snprintf(sz, sizeof sz,
                 "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl Row %u\\cell {\\b %u}\\cell "
                 "text in a cell\\cell\\row\r\n", n, n * 7);
        break;
    }
    return sz;
}

/* A file of the shape, of about cbFile bytes: its path. */
static std::string MakeFile(const std::string &strFolder, enum Shape shape, size_t cbFile)
{
    char szName[64];
    snprintf(szName, sizeof szName, "\\shape%d-%u.rtf", (int)shape, (unsigned)(cbFile >> 20));
    std::string strPath = strFolder + szName;
    FILE *pf = fopen(strPath.c_str(), "wb");
    if (pf == NULL)
        return strPath;
    std::string strBlock = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times New Roman;}"
                           "{\\f2 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
                           "\\red0\\green0\\blue255;}\r\n";
    size_t cbWritten = 0;
    for (unsigned n = 0; cbWritten + strBlock.size() < cbFile; n++) {
        strBlock += Paragraph(shape, n);
        if (strBlock.size() > 65536) {
            cbWritten += fwrite(strBlock.data(), 1, strBlock.size(), pf);
            strBlock.clear();
        }
    }
    strBlock += "}";
    fwrite(strBlock.data(), 1, strBlock.size(), pf);
    fclose(pf);
    return strPath;
}

static double FileSize(const std::string &strPath)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExA(strPath.c_str(), GetFileExInfoStandard, &data))
        return 0;
    return (double)data.nFileSizeLow + 4294967296.0 * (double)data.nFileSizeHigh;
}

/* ---- The children ---- */

/* Whether the journal says memory ran out anywhere. */
static bool JournalSaysOutOfMemory(const std::string &strJournal)
{
    return ReadFileBytes(strJournal).find("out of memory") != std::string::npos;
}

/* A stand-in writing into a folder beside the result's. */
static std::string Start(const char *szResult)
{
    std::string strOut = std::string(szResult) + ".out";
    SetEnvironmentVariableA("TOLVANE_OUTPUT", strOut.c_str());
    std::string strJournal = strOut + ".journal";
    StandinConfigure(NULL, strJournal.c_str());
    return strJournal;
}

/* Opens the file and saves it: "seconds added-bytes peak-bytes ok". */
static int OpenChild(const char *szFile, FILE *pfResult, const char *szResult)
{
    std::string strJournal = Start(szResult);
    SIZE_T cbBase, cbPeak;
    MemoryNow(&cbBase, &cbPeak);
    double t = Now();
    int nOpened = WDOCUMENT_Open(0, 0, szFile);
    t = Now() - t;
    int nClosed = nOpened == 1 ? WDOCUMENT_Close() : 0;
    SIZE_T cbNow;
    MemoryNow(&cbNow, &cbPeak);
    StandinConfigure(NULL, NULL);
    int bOk = nOpened == 1 && nClosed == 1 && !JournalSaysOutOfMemory(strJournal);
    fprintf(pfResult, "%.6f %.0f %.0f %d\n", t, (double)cbPeak - (double)cbBase, (double)cbPeak, bOk);
    return 0;
}

/* The control words (a backslash and a letter) in a block; *pbEscape
   whether a backslash ended the one before, and this one. */
static unsigned long CountWords(const char *pch, DWORD cb, int *pbEscape)
{
    unsigned long cWords = 0;
    int bEscape = *pbEscape;
    for (DWORD i = 0; i < cb; i++) {
        unsigned char b = (unsigned char)pch[i];
        if (bEscape) {
            cWords += (unsigned)((b | 0x20) - 'a') < 26u;
            bEscape = 0;
        } else {
            bEscape = b == '\\';
        }
    }
    *pbEscape = bEscape;
    return cWords;
}

/* Our minimal tokenizer: reads the file a block at a time and counts its
   control words.  "seconds count". */
static int FloorChild(const char *szFile, FILE *pfResult)
{
    double t = Now();
    HANDLE h = CreateFileA(szFile, GENERIC_READ, FILE_SHARE_READ, NULL, OPEN_EXISTING, 0, NULL);
    if (h == INVALID_HANDLE_VALUE)
        return 1;
    static char ab[65536];
    DWORD cb;
    unsigned long cWords = 0;
    int bEscape = 0;
    while (ReadFile(h, ab, sizeof ab, &cb, NULL) && cb > 0)
        cWords += CountWords(ab, cb, &bEscape);
    CloseHandle(h);
    t = Now() - t;
    fprintf(pfResult, "%.6f %lu\n", t, cWords);
    return 0;
}

/* Two documents of the file open at once, each written to, then both
   saved: "1" when every call did it and no note says memory ran out. */
static int TwoChild(const char *szFile, FILE *pfResult, const char *szResult)
{
    std::string strJournal = Start(szResult);
    int bOk = WDOCUMENT_Open(0, 0, szFile) == 1 && WTEXT_WriteText("Written into the first.\n") == 1
              && WDOCUMENT_Open(0, 0, szFile) == 1 && WTEXT_WriteText("Written into the second.\n") == 1
              && WDOCUMENT_Close() == 1 && WDOCUMENT_Close() == 1;
    SIZE_T cbNow, cbPeak;
    MemoryNow(&cbNow, &cbPeak);
    StandinConfigure(NULL, NULL);
    /* Saved as the first and the second of its title, each with its text. */
    std::string strTitle = std::string(szFile).substr(std::string(szFile).find_last_of("\\") + 1);
    strTitle = strTitle.substr(0, strTitle.rfind('.'));
    std::string strOut = std::string(szResult) + ".out\\";
    bOk = bOk && !JournalSaysOutOfMemory(strJournal)
          && ReadFileBytes(strOut + strTitle + ".rtf").find("Written into the second.") != std::string::npos
          && ReadFileBytes(strOut + strTitle + "-2.rtf").find("Written into the first.") != std::string::npos;
    fprintf(pfResult, "%d %.0f\n", bOk, (double)cbPeak);
    return 0;
}

/* ---- The parent ---- */

static std::string strSelf, strFolder;

/* Runs this program as "MODE FILE RESULT": the result's text, "" when it
   failed. */
static std::string RunChild(const char *szMode, const std::string &strFile)
{
    std::string strResult = strFolder + "\\" + szMode + ".txt";    /* its documents go beside, in MODE.txt.out */
    DeleteFileA(strResult.c_str());
    std::string strCommand = "\"" + strSelf + "\" " + szMode + " \"" + strFile + "\" \"" + strResult + "\"";
    STARTUPINFOA si;
    PROCESS_INFORMATION pi;
    ZeroMemory(&si, sizeof si);
    si.cb = sizeof si;
    std::string strMutable = strCommand;
    if (!CreateProcessA(NULL, &strMutable[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi))
        return "";
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return ReadFileBytes(strResult);
}

struct OpenFigures {
    double tOpen, tFloor;       /* seconds, the least of the runs */
    double cbAdded, cbPeak;     /* bytes, of the least open's run */
    bool bOk;
};

/* The open and the tokenizer run in turn cRuns times each. */
static struct OpenFigures Measure(const std::string &strFile, int cRuns)
{
    struct OpenFigures figures = { 1e9, 1e9, 0, 0, true };
    for (int i = 0; i < cRuns; i++) {
        double t = 0, cbAdded = 0, cbPeak = 0, tFloor = 0;
        int bOk = 0;
        if (sscanf(RunChild("open", strFile).c_str(), "%lf %lf %lf %d", &t, &cbAdded, &cbPeak, &bOk) != 4 || !bOk)
            figures.bOk = false;
        if (t < figures.tOpen) {
            figures.tOpen = t;
            figures.cbAdded = cbAdded;
            figures.cbPeak = cbPeak;
        }
        if (sscanf(RunChild("floor", strFile).c_str(), "%lf", &tFloor) != 1)
            figures.bOk = false;
        else if (tFloor < figures.tFloor)
            figures.tFloor = tFloor;
    }
    return figures;
}

/* One line: what, the two measurements, their ratio, and whether it is
   within dMax (as shown, so that 4.00 meets 4). */
static void Report(const std::string &strWhat, double dSmall, double dLarge, const char *szUnit, double dMax,
                   bool bFailed, const char *szNote)
{
    char szRatio[32];
    snprintf(szRatio, sizeof szRatio, "%.2f", dSmall > 0 ? dLarge / dSmall : 0.0);
    printf("%-50s %8.2f %9.2f %-3s %7s  <= %.1f %s%s%s\n", strWhat.c_str(), dSmall, dLarge, szUnit, szRatio, dMax,
           !bFailed && atof(szRatio) <= dMax ? "met" : "missed", *szNote != '\0' ? ", " : "", szNote);
    fflush(stdout);
}

static void ReportOpen(enum Shape shape, size_t cbFile, int cRuns)
{
    std::string strFile = MakeFile(strFolder, shape, cbFile);
    double cb = FileSize(strFile);
    struct OpenFigures f = Measure(strFile, cRuns);
    char szWhat[96], szNote[96];
    snprintf(szNote, sizeof szNote, "%.0f MiB peak in all%s", f.cbPeak / 1048576.0, f.bOk ? "" : ", FAILED");
    snprintf(szWhat, sizeof szWhat, "memory: %s, %u MB, over file", aszShape[shape], (unsigned)(cbFile / 1000000));
    Report(szWhat, cb / 1048576.0, f.cbAdded / 1048576.0, "MiB", 4, !f.bOk, szNote);
    snprintf(szWhat, sizeof szWhat, "open: %s, %u MB, over tokenizer", aszShape[shape], (unsigned)(cbFile / 1000000));
    Report(szWhat, f.tFloor * 1e3, f.tOpen * 1e3, "ms", 10, !f.bOk, "");
    DeleteFileA(strFile.c_str());
}

int main(int argc, char **argv)
{
    char szSelf[MAX_PATH];
    GetModuleFileNameA(NULL, szSelf, sizeof szSelf);
    strSelf = szSelf;
    if (argc == 4) {
        FILE *pf = fopen(argv[3], "wb");
        if (pf == NULL)
            return 1;
        int nExit = strcmp(argv[1], "open") == 0    ? OpenChild(argv[2], pf, argv[3])
                    : strcmp(argv[1], "floor") == 0 ? FloorChild(argv[2], pf)
                    : strcmp(argv[1], "two") == 0   ? TwoChild(argv[2], pf, argv[3])
                                                    : 2;
        fclose(pf);
        return nExit;
    }
    if (argc != 2) {
        fprintf(stderr, "usage: model_bench FOLDER\n");
        return 2;
    }
    strFolder = argv[1];
    CreateDirectoryA(strFolder.c_str(), NULL);
    printf("%-50s %8s %9s %-3s %7s  %s\n", "measurement", "floor", "model", "", "ratio", "target");
    const size_t cb10 = 10000000;
    for (int shape = SHAPE_FORMATTED; shape <= SHAPE_TABLE; shape++)
        ReportOpen((enum Shape)shape, cb10, 3);
    ReportOpen(SHAPE_FORMATTED, 1000000, 3);
    ReportOpen(SHAPE_FORMATTED, 40000000, 3);

    std::string strFile = MakeFile(strFolder, SHAPE_FORMATTED, 40000000);
    int bOk = 0;
    double cbPeak = 0;
    sscanf(RunChild("two", strFile).c_str(), "%d %lf", &bOk, &cbPeak);
    printf("two 40 MB documents open at once, written to and saved: %s (%.0f MiB peak in all)\n",
           bOk ? "PASS" : "FAIL", cbPeak / 1048576.0);
    DeleteFileA(strFile.c_str());
    return 0;
}
