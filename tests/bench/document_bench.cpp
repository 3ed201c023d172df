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

#include "bench_clock.h"
#include "journal.h"
#include "standin.h"
#include "standin_internal.h"
#include "tolvane.h"
#include "document/dump.h"
#include "document/model.h"
#include "document/reading.h"
#include "document/rtf_read.h"
#include "document/text_buffer.h"

static std::string strFolder;
static int cRun;

static std::string strJournal;     /* the last Start's */

/* A fresh stand-in writing into a folder of its own. */
static void Start(void)
{
    char sz[32];
    snprintf(sz, sizeof sz, "\\run%d", ++cRun);
    std::string strOut = strFolder + sz;
    SetEnvironmentVariableA("TOLVANE_OUTPUT", strOut.c_str());
    strJournal = strOut + ".journal";
    StandinConfigure(NULL, strJournal.c_str());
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

/* An RTF file of cbFile bytes in the folder whose \ansicpg is szCodePage,
   with bytes above ASCII in its text: its path. */
static std::string WriteBigRtf(size_t cbFile, const char *szCodePage, size_t *pcb)
{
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
    *pcb = strRtf.size();
    return strPath;
}

/* Seconds per byte to open such a file. */
static double OpenCost(size_t cbFile, const char *szCodePage)
{
    Start();
    size_t cb;
    std::string strPath = WriteBigRtf(cbFile, szCodePage, &cb);
    double t = Now();
    int nOpened = WDOCUMENT_Open(1, 0, strPath.c_str());
    t = Now() - t;
    if (nOpened != 1)
        fprintf(stderr, "document_bench: %s did not open\n", strPath.c_str());
    StandinConfigure(NULL, NULL);
    DeleteFileA(strPath.c_str());
    return t / (double)cb;
}

static int WriteDump(void *pvFile, const char *pch, size_t cch)
{
    return fwrite(pch, 1, cch, (FILE *)pvFile) == cch;
}

/* Seconds per byte for tolvane-doc's work on such a file: read as the open
   reads it, and its dump written to a file (the process's start aside). */
static double DumpCost(size_t cbFile)
{
    size_t cb;
    std::string strPath = WriteBigRtf(cbFile, "1252", &cb), strDump = strFolder + "\\big.txt";
    double t = Now();
    size_t cbRead = 0;
    enum SeamReadError nError;
    unsigned long nSystemError;
    char *pch = SeamReadFile(strPath.c_str(), DOC_MAX_FILE, &cbRead, &nError, &nSystemError);
    struct Document *pDoc = DocNew("big");
    int bRtf, cDropped;
    struct RtfUnknownCodePage unknown;
    if (pch == NULL || DocReadBytes(pDoc, pch, cbRead, 0, &bRtf, &cDropped, &unknown) != DOC_READ_OK)
        fprintf(stderr, "document_bench: %s did not read\n", strPath.c_str());
    free(pch);
    FILE *pf = fopen(strDump.c_str(), "wb");
    struct Buffer out;
    memset(&out, 0, sizeof out);
    out.pfnSink = WriteDump;
    out.pvSink = pf;
    DumpText(pDoc, &out);
    BufferFlush(&out);
    fclose(pf);
    t = Now() - t;
    BufferFree(&out);
    DocFree(pDoc);
    DeleteFileA(strPath.c_str());
    DeleteFileA(strDump.c_str());
    return t / (double)cb;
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

/* ---- TOLVANE_EXPECT's cost ---- */

static int cExpectMissed;

/* Starts with the expectation file szExpect (NULL: none). */
static void StartExpecting(const char *szExpect)
{
    SetEnvironmentVariableA("TOLVANE_EXPECT", szExpect);
    Start();
}

static std::string ReadText(const std::string &strPath);

/* Ends the run.  A run with a file that it did not meet, or that refused
   the file, is counted: a follower that gave up early would look cheap. */
static void StopExpecting(const char *szExpect)
{
    if (szExpect != NULL)
        ExpectFinish();
    SetEnvironmentVariableA("TOLVANE_EXPECT", NULL);
    StandinConfigure(NULL, NULL);
    std::string strVerdict = ReadText(strJournal);
    if (szExpect != NULL && (strVerdict.find(" calls as expected (") == std::string::npos ||
                             strVerdict.find("expect: failed") != std::string::npos ||
                             strVerdict.find("TOLVANE_EXPECT: ignoring") != std::string::npos))
        cExpectMissed++;
}

/* Seconds per call over cLetters letters. */
static double ExpectLetterCost(const char *szExpect, int cLetters)
{
    StartExpecting(szExpect);
    double t = Now();
    for (int i = 0; i < cLetters; i++)
        Letter();
    t = Now() - t;
    StopExpecting(szExpect);
    return t / (32.0 * cLetters);
}

/* Seconds per write over cWrites writes in one document. */
static double ExpectWriteCost(const char *szExpect, int cWrites)
{
    StartExpecting(szExpect);
    WDOCUMENT_Open(0, 0, "");
    double t = Now();
    for (int i = 0; i < cWrites; i++)
        WTEXT_WriteText("a short text ");
    t = Now() - t;
    WDOCUMENT_Close();
    StopExpecting(szExpect);
    return t / cWrites;
}

static std::string ReadText(const std::string &strPath)
{
    std::string str;
    FILE *pf = fopen(strPath.c_str(), "rb");
    char ab[65536];
    size_t cb;
    while (pf != NULL && (cb = fread(ab, 1, sizeof ab, pf)) > 0)
        str.append(ab, cb);
    if (pf != NULL)
        fclose(pf);
    return str;
}

static std::string WriteText(const char *szName, const std::string &str)
{
    std::string strPath = strFolder + "\\" + szName;
    FILE *pf = fopen(strPath.c_str(), "wb");
    fwrite(str.data(), 1, str.size(), pf);
    fclose(pf);
    return strPath;
}

/* A journal's call line made a pattern: each number "_", each text its
   first two characters and "*", the result left to the stand-in. */
static std::string Loosened(const std::string &strLine)
{
    std::string str;
    size_t i = 0, cch = strLine.size();
    size_t iResult = strLine.rfind(") = ");
    if (iResult != std::string::npos)
        cch = iResult + 1;
    while (i < cch) {
        char ch = strLine[i];
        if (ch == '"') {
            str += '"';
            i++;
            for (int cKept = 0; i < cch && strLine[i] != '"'; cKept++) {
                size_t cb = strLine[i] == '\\' ? 2 : 1;
                if (cKept < 2)
                    str.append(strLine, i, cb);
                i += cb;
            }
            str += "*\"";
            i++;
        } else if ((ch == '-' || (ch >= '0' && ch <= '9')) && i > 0 && (strLine[i - 1] == '(' || strLine[i - 1] == ' ')) {
            while (i < cch && (strLine[i] == '-' || (strLine[i] >= '0' && strLine[i] <= '9')))
                i++;
            str += '_';
        } else {
            str += ch;
            i++;
        }
    }
    return str;
}

/* The journal's calls loosened, each after szAfter when it is a call of
   szAfterCall's name, and "..." at the end: wildcards, optional calls and
   "..." as a person would edit a copied journal into a pattern. */
static std::string LoosenedJournal(const std::string &strText, const char *szAfterCall, const char *szAfter)
{
    std::string strOut;
    for (const std::string &strLine : TextLines(strText)) {
        if (strLine.empty() || strLine[0] == '#')
            continue;
        strOut += Loosened(strLine) + "\n";
        if (strLine.compare(0, strlen(szAfterCall), szAfterCall) == 0)
            strOut += szAfter;
    }
    return strOut + "...\n";
}

/* The least of three runs of each, taken in turn, so that the machine's
   drift moves all alike and a run that something else slowed is left out. */
static void ExpectCosts(double (*pfnCost)(const char *, int), int cWork, const char *szExact, const char *szLoose,
                        double *ptNone, double *ptExact, double *ptLoose)
{
    *ptNone = *ptExact = *ptLoose = 1e9;
    for (int i = 0; i < 3; i++) {
        double t = pfnCost(NULL, cWork);
        if (t < *ptNone)
            *ptNone = t;
        t = pfnCost(szExact, cWork);
        if (t < *ptExact)
            *ptExact = t;
        t = pfnCost(szLoose, cWork);
        if (t < *ptLoose)
            *ptLoose = t;
    }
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
    Report("tolvane-doc vs open: per byte at 10 MB", OpenCost(10 << 20, "1252"), DumpCost(10 << 20), "ns", 1e9, 1.5,
           "read and dumped");
    Report("letter: 32 calls, 5,000 open vs 10", LetterCost(10, 200), LetterCost(5000, 200), "us", 1e6, 1.5);

    /* TOLVANE_EXPECT: the files are a run's journal copied, and the same
       loosened.  The file is read as the library loads, outside the times. */
    const int cLetters = 500, cWrites = 100000;
    ExpectLetterCost(NULL, cLetters);
    std::string strLetterExact = WriteText("letter.calls", ReadText(strJournal));
    std::string strLetterLoose = WriteText("letter-loose.calls",
        LoosenedJournal(ReadText(strLetterExact), "WDOCUMENT_Close(", "? WDOCUMENT_PrintCurrentPage()\n"));
    ExpectWriteCost(NULL, cWrites);
    std::string strWriteExact = WriteText("write.calls", ReadText(strJournal));
    std::string strWriteLoose = WriteText("write-loose.calls",
        LoosenedJournal(ReadText(strWriteExact), "WTEXT_WriteText(", "? WPARAGRAPH_Add()\n"));
    double tNone, tExact, tLoose;
    ExpectCosts(ExpectLetterCost, cLetters, strLetterExact.c_str(), strLetterLoose.c_str(), &tNone, &tExact, &tLoose);
    Report("expect: per call with / without, 32 calls", tNone, tExact, "us", 1e6, 1.5, "the journal copied", cExpectMissed > 0);
    Report("  with / without, 32 calls, loosened", tNone, tLoose, "us", 1e6, 1.5, "_, *, ? and ...", cExpectMissed > 0);
    ExpectCosts(ExpectWriteCost, cWrites, strWriteExact.c_str(), strWriteLoose.c_str(), &tNone, &tExact, &tLoose);
    Report("expect: per write with / without, 100,000", tNone, tExact, "us", 1e6, 1.5, "the journal copied", cExpectMissed > 0);
    Report("  with / without, 100,000 writes, loosened", tNone, tLoose, "us", 1e6, 1.5, "_, *, ? and ...", cExpectMissed > 0);
    if (cExpectMissed > 0)
        printf("expect: %d of the runs with a file did not meet it, or refused it\n", cExpectMissed);
    return 0;
}
