/*
 * document_bench.cpp - how the stand-in's document costs grow, each as a
 * ratio of two measurements in one run: a cost that stays flat as the work
 * grows shows as a ratio near 1.  Prints one line per measurement.
 *
 *   document_bench FOLDER     (where it writes its documents and journal)
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>

#include "standin.h"
#include "tolvane.h"

static std::string strFolder;
static int cRun;

static double Now(void)
{
    static LARGE_INTEGER liFrequency;
    LARGE_INTEGER li;
    if (liFrequency.QuadPart == 0)
        QueryPerformanceFrequency(&liFrequency);
    QueryPerformanceCounter(&li);
    return (double)li.QuadPart / (double)liFrequency.QuadPart;
}

/* A fresh stand-in writing into a folder of its own. */
static void Start(void)
{
    char sz[32];
    snprintf(sz, sizeof sz, "\\run%d", ++cRun);
    std::string strOut = strFolder + sz;
    SetEnvironmentVariableA("TOLVANE_OUTPUT", strOut.c_str());
    StandinConfigure(NULL, (strOut + ".journal").c_str());
}

/* Seconds per write of a short text, over cWrites writes in one format. */
static double WriteCost(int cWrites)
{
    Start();
    WDOCUMENT_Open(0, 0, "");
    double t = Now();
    for (int i = 0; i < cWrites; i++)
        WTEXT_WriteText("a short text ");
    t = Now() - t;
    StandinConfigure(NULL, NULL);
    return t / cWrites;
}

/* Seconds per paragraph, over cParas paragraphs. */
static double ParagraphCost(int cParas)
{
    Start();
    WDOCUMENT_Open(0, 0, "");
    double t = Now();
    for (int i = 0; i < cParas; i++) {
        WTEXT_WriteText("line");
        WPARAGRAPH_Add();
    }
    t = Now() - t;
    StandinConfigure(NULL, NULL);
    return t / cParas;
}

/* Seconds to make and remove one new empty file in the folder: what the
   platform's own file system costs for a new name there. */
static double NewFileCost(const std::string &strFolder)
{
    static int nFile;
    double t = Now();
    for (int i = 0; i < 200; i++) {
        char sz[32];
        snprintf(sz, sizeof sz, "\\bare%d.tmp", ++nFile);
        std::string strPath = strFolder + sz;
        HANDLE h = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        CloseHandle(h);
        DeleteFileA(strPath.c_str());
    }
    return (Now() - t) / 200;
}

/* open_print_demo's round, less the close: the same file opened and
   printed, each time into a new document with the same title. */
static void PrintRounds(int cRounds, int cBlock, double *ptFirst, double *ptLast, int *pcFailed,
                        double *ptNewFirst, double *ptNewLast)
{
    Start();
    char szOut[MAX_PATH];
    GetEnvironmentVariableA("TOLVANE_OUTPUT", szOut, sizeof szOut);
    std::string strPath = strFolder + "\\Test.doc";
    FILE *pf = fopen(strPath.c_str(), "wb");
    fputs("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs24 A test document.\\par}", pf);
    fclose(pf);
    *pcFailed = 0;
    for (int i = 0; i < cRounds; i++) {
        double t = Now();
        WDOCUMENT_Open(0, 0, strPath.c_str());
        if (WDOCUMENT_PrintCurrentPage() != 1)
            ++*pcFailed;
        t = Now() - t;
        if (i < cBlock)
            *ptFirst += t / cBlock;
        if (i >= cRounds - cBlock)
            *ptLast += t / cBlock;
        if (i == 0)
            *ptNewFirst = NewFileCost(szOut);
    }
    *ptNewLast = NewFileCost(szOut);
    StandinConfigure(NULL, NULL);   /* drops the open ones unsaved */
}

/* Seconds per byte to open an RTF file of cbFile bytes whose \ansicpg
   is szCodePage, with bytes above ASCII in its text. */
static double OpenCost(size_t cbFile, const char *szCodePage)
{
    Start();
    std::string strPath = strFolder + "\\big.rtf";
    std::string strRtf = std::string("{\\rtf1\\ansi\\ansicpg") + szCodePage + "\\deff0{\\fonttbl{\\f0 Arial;}}\r\n";
    static const char szPara[] = "\\pard Some text, {\\b bold} and {\\i italic}, caf\\'e9 \\u8364?, "
                                 "\xe0 la cr\xe8me br\xfbl\xe9\xe9 \xe0 \xe9t\xe9 \xa9\xae\xb0\xb1\xb5\xbf.\\par\r\n";
    while (strRtf.size() + sizeof szPara < cbFile)
        strRtf += szPara;
    strRtf += "}";
    FILE *pf = fopen(strPath.c_str(), "wb");
    fwrite(strRtf.data(), 1, strRtf.size(), pf);
    fclose(pf);
    double t = Now();
    int nOpened = WDOCUMENT_Open(1, 0, strPath.c_str());
    t = Now() - t;
    if (nOpened != 1)
        fprintf(stderr, "document_bench: %s did not open\n", strPath.c_str());
    StandinConfigure(NULL, NULL);
    DeleteFileA(strPath.c_str());
    return t / (double)strRtf.size();
}

/* letter_demo's 32 calls. */
static void Letter(void)
{
    WDOCUMENT_Open(0, 0, "");
    WDOCUMENT_ChangeView(3);
    WFONT_SetRangeFont("Arial", 12, 0, 0xff, 1, 0, 0, 0, 1);
    WSETTING_SetOnOff(13, 1, 0);
    WFONT_SetName("Times New Roman");
    WFONT_SetSize(14);
    WFONT_SetOnOff(1, 1);
    WTEXT_WriteText("The Warden                                                ");
    WINSERT_DateTime("dd MMMM yyyy", 0, 0);
    WPARAGRAPH_Add();
    WFONT_SetOnOff(1, 0);
    WFONT_SetSize(12);
    WTEXT_WriteText("Sherwood                                                   ");
    WINSERT_AutoText("Reference:");
    WPARAGRAPH_Add();
    WFONT_SetColour(0xff0000);
    WTEXT_WriteText("Dear Sheriff,\n");
    WFONT_SetColourIndex(0);
    WTEXT_WriteText("It has come to my attention that Nottingham Castle is in dire need of refurbishment.\n");
    WTEXT_WriteBorderedText("Nottingham\nCastle\n", 7, 10, 275, 0xcc00, 0xffff, 0, 1, 30, 20);
    WPARAGRAPH_Align(3);
    WTEXT_WriteText("Upon hearing this news I have rounded up my Merry Men.\n");
    WPARAGRAPH_Align(0);
    WINSERT_Symbol(128, "Arial", 0, -1);
    WTEXT_WriteText(" 5,000\n");
    WINSERT_AutoText("Yours sincerely,");
    WPARAGRAPH_Add();
    WFONT_SetOnOff(2, 1);
    WTEXT_WriteText("Robin Hood\n");
    WFONT_SetOnOff(2, 0);
    WINSERT_HyperLink("https://www.brelvan.com/", "Under Construction", "brelvan website");
    WPARAGRAPH_Add();
    WDOCUMENT_Close();
}

/* Seconds per letter with cOpen other documents open. */
static double LetterCost(int cOpen, int cLetters)
{
    Start();
    for (int i = 0; i < cOpen; i++) {
        WDOCUMENT_Open(0, 0, "");
        WTEXT_WriteText("open");
    }
    double t = Now();
    for (int i = 0; i < cLetters; i++)
        Letter();
    t = Now() - t;
    StandinConfigure(NULL, NULL);   /* drops the open ones unsaved */
    return t / cLetters;
}

/* One line: the two measurements, their ratio and, when the ratio has a
   most it may be (dMax above 0), that and "met" or "missed" as bench.sh
   says them; szNote after.  A measurement that saw failures misses. */
static void Report(const char *szWhat, double tSmall, double tLarge, const char *szUnit, double scale, double dMax,
                   const char *szNote = "", bool bFailed = false)
{
    char szRatio[32], szTarget[64] = "";
    snprintf(szRatio, sizeof szRatio, "%.2f", tLarge / tSmall);
    /* Judged as shown, so that a ratio printed as 1.50 meets 1.5. */
    if (dMax > 0)
        snprintf(szTarget, sizeof szTarget, "<= %.1f %s%s", dMax, !bFailed && atof(szRatio) <= dMax ? "met" : "missed",
                 *szNote != '\0' ? ", " : "");
    printf("%-44s %10.2f %10.2f %s %7s  %s%s\n", szWhat, tSmall * scale, tLarge * scale, szUnit, szRatio, szTarget,
           szNote);
    fflush(stdout);
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: document_bench FOLDER\n");
        return 2;
    }
    strFolder = argv[1];
    CreateDirectoryA(strFolder.c_str(), NULL);
    printf("%-44s %10s %10s %s %7s  %s\n", "measurement", "small", "large", "unit", "ratio", "target");

    Report("write: per write at 100,000 vs 1,000", WriteCost(1000), WriteCost(100000), "us", 1e6, 1.5);
    Report("paragraph: per paragraph at 100,000 vs 1,000", ParagraphCost(1000), ParagraphCost(100000), "us", 1e6,
           1.5);
    double tFirst = 0, tLast = 0, tNewFirst = 0, tNewLast = 0;
    int cFailed = 0;
    PrintRounds(12000, 1000, &tFirst, &tLast, &cFailed, &tNewFirst, &tNewLast);
    char szFailed[64];
    snprintf(szFailed, sizeof szFailed, "%d of 12,000 prints failed", cFailed);
    Report("print: last 1,000 of 12,000 vs first 1,000", tFirst, tLast, "ms", 1e3, 1.5, szFailed, cFailed > 0);
    Report("  a bare new file there, at 12,000 vs at 1", tNewFirst, tNewLast, "ms", 1e3, 0, "the platform's own cost");
    double tOpen1252 = OpenCost(1 << 20, "1252"), tOpenUnknown = OpenCost(1 << 20, "125");
    Report("open: per byte at 10 MB vs 1 MB", tOpen1252, OpenCost(10 << 20, "1252"), "ns", 1e9, 1.5);
    Report("open, code page 125: per byte, 10 MB vs 1 MB", tOpenUnknown, OpenCost(10 << 20, "125"), "ns", 1e9,
           1.5, "a code page the platform lacks");
    Report("open: per byte, code page 125 vs 1252", tOpen1252, tOpenUnknown, "ns", 1e9, 1.5);
    Report("letter: 32 calls, 5,000 open vs 10", LetterCost(10, 200), LetterCost(5000, 200), "us", 1e6, 1.5);
    return 0;
}
