/*
 * document_demo_test.cpp - the document demos run for real, and the documents
 * the stand-in saved for them read back: their text must be the script's,
 * in order and byte for byte.
 */
#include <windows.h>
#include <string.h>

#include <gtest/gtest.h>

#include "demo_process.h"
#include "desktop.h"
#include "rtf_reader.h"
#include "shapes_demo.h"

namespace {

const DWORD msWindow = 15000, msPress = 30000, msExit = 15000;

/* A paragraph mark made by WPARAGRAPH_Add or WPARAGRAPH_Insert. */
const char szMark[] = "\n";

std::string Join(const char *const *apsz, size_t c)
{
    std::string str;
    for (size_t i = 0; i < c; i++)
        str += apsz[i];
    return str;
}

/* The text a press's calls write: each WTEXT_WriteText's, and a paragraph
   mark for each WPARAGRAPH_Add and WPARAGRAPH_Insert. */
std::string WrittenText(const ExpectedCall *pCalls)
{
    std::string str;
    for (; pCalls->szFunction != NULL; pCalls++) {
        if (strcmp(pCalls->szFunction, "WTEXT_WriteText") == 0)
            str += pCalls->aArg[0].sz;
        else if (strcmp(pCalls->szFunction, "WPARAGRAPH_Add") == 0 || strcmp(pCalls->szFunction, "WPARAGRAPH_Insert") == 0)
            str += szMark;
    }
    return str;
}

std::string Today(const char *szPicture)
{
    char sz[128];
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, NULL, szPicture, sz, sizeof sz);
    return sz;
}

/* Runs the program, presses the buttons (Quit last) and waits for its end. */
void RunDemo(const char *szProgram, std::initializer_list<int> buttons, DemoProcess *pProcess)
{
    ASSERT_TRUE(StartDemo(szProgram, NULL, pProcess));
    ASSERT_TRUE(WaitForDemoWindow(pProcess, msWindow));
    for (int nButton : buttons)
        ASSERT_TRUE(PressButton(pProcess->buttons[nButton - 1], msPress)) << "button " << nButton;
    ASSERT_EQ(0u, WaitForDemoExit(pProcess, msExit));
}

RtfDocument SavedDocument(const DemoProcess &process, const char *szName)
{
    std::string strPath = process.strOutputFolder + "\\" + szName;
    std::string strRtf = ReadFileBytes(strPath);
    EXPECT_FALSE(strRtf.empty()) << strPath << " was not written";
    RtfDocument doc = ReadRtf(strRtf);
    EXPECT_TRUE(doc.bParsed) << strPath << ": " << doc.strProblem;
    return doc;
}

} // namespace

TEST(DocumentDemo, OpenPrintSavesWhatItOpenedAndEachPrint)
{
    DemoProcess process;
    RunDemo("open_print_demo", { 1, 2, 3, 4 }, &process);
    RtfDocument original = ReadRtf(ReadFileBytes("C:\\Test.doc"));
    ASSERT_TRUE(original.bParsed) << "C:\\Test.doc, which the set-up puts there: " << original.strProblem;
    ASSERT_NE(std::string::npos, original.strText.find("caf\xe9")) << "our sample has characters to decode";

    for (const char *szName : { "Test-print1.rtf", "Test-print2.rtf", "Test.rtf" })
        EXPECT_EQ(original.strText, SavedDocument(process, szName).strText) << szName;
    RtfDocument saved = SavedDocument(process, "Test.rtf");
    ASSERT_EQ(original.paragraphs.size(), saved.paragraphs.size());
    for (size_t i = 0; i < saved.paragraphs.size(); i++)
        EXPECT_EQ(original.paragraphs[i].nAlign, saved.paragraphs[i].nAlign) << saved.paragraphs[i].strText;
}

/* The script's texts are its scenario's (tests/scenarios/shapes_demo.h). */
TEST(DocumentDemo, ShapesWritesItsTextsWithFourShapesAndThePicture)
{
    DemoProcess process;
    RunDemo("shapes_demo", { 1, 2, 4 }, &process);
    const std::string strScript = WrittenText(shapes_press_completed);

    EXPECT_EQ(strScript, SavedDocument(process, "Document1-print1.rtf").strText);
    RtfDocument doc = SavedDocument(process, "Document1.rtf");     /* saved as the program ended */
    EXPECT_EQ(strScript, doc.strText);

    /* Four stars, each wrapped as its text says, and the crest between; for
       readers that draw no shapes, each star's name and the crest itself. */
    static const struct { const char *szType; int nWr, nWrk; const char *szFallback; } drawings[] = {
        { "12", 2, 2, "[five-pointed star]" }, { "12", 3, 0, "[five-pointed star]" },
        { "12", 2, 0, "[five-pointed star]" }, { "75", 2, 0, "" }, { "12", 1, 0, "[five-pointed star]" },
    };
    ASSERT_EQ(5u, doc.shapes.size());
    for (size_t i = 0; i < 5; i++) {
        EXPECT_EQ(drawings[i].szType, doc.shapes[i].properties["shapeType"]) << "drawing " << i + 1;
        EXPECT_EQ(drawings[i].nWr, doc.shapes[i].words["shpwr"]) << "drawing " << i + 1;
        EXPECT_EQ(drawings[i].nWrk, doc.shapes[i].words["shpwrk"]) << "drawing " << i + 1;
        EXPECT_EQ(drawings[i].szFallback, doc.shapes[i].strFallback) << "drawing " << i + 1;
        EXPECT_EQ(drawings[i].szFallback[0] == '\0', doc.shapes[i].bFallbackPicture) << "drawing " << i + 1;
    }
    std::string strCrest = ReadFileBytes("c:\\crest.jpg");
    ASSERT_FALSE(strCrest.empty()) << "c:\\crest.jpg, which the set-up puts there";
    EXPECT_EQ(std::vector<unsigned char>(strCrest.begin(), strCrest.end()), doc.shapes[3].picture);
    EXPECT_EQ("jpegblip", doc.shapes[3].strPictureKind);

    /* The run that each of these calls wrote (its text up to the first line
       feed), in its font. */
    static const struct { size_t iCall; const char *szFont; int nHalfPoints; } runs[] = {
        { 4, "Arial", 48 },
        { 10, "Bookman Old Style", 56 },
        { 15, "Times New Roman", 28 },
        { 32, "Comic Sans MS", 24 },
    };
    for (const auto &r : runs) {
        const ExpectedCall &call = shapes_press_completed[r.iCall];
        ASSERT_STREQ("WTEXT_WriteText", call.szFunction) << "call " << r.iCall;
        const std::string strText(call.aArg[0].sz, strcspn(call.aArg[0].sz, "\n"));
        bool bFound = false;
        for (const RtfParagraph &para : doc.paragraphs)
            for (const RtfRun &run : para.runs)
                if (run.strText == strText) {
                    bFound = true;
                    EXPECT_EQ(r.szFont, run.strFont) << strText;
                    EXPECT_EQ(r.nHalfPoints, run.nHalfPoints) << strText;
                }
        EXPECT_TRUE(bFound) << strText;
    }
}

TEST(DocumentDemo, LetterWritesTheLetterWithItsDateSymbolAndLink)
{
    const std::string strDate = Today("dddd, dd MMMM yyyy");
    const char *const apszScript[] = {
        "The Warden                                                ",     /* 4 */
        strDate.c_str(),                                                   /* 6 */
        "\n1 Sherwood Forest\n",                                           /* 8 */
        "Sherwood                                                   ",    /* 9 */
        "Reference:", " KQREF6\n",                                         /* 11, 12 */
        "Nottingham\n", "NG21 9KS\n", "England\n", szMark,                 /* 14 to 17 */
        "Nottingham\nCastle\n", szMark,                                    /* 19, 20 */
        "\nDear People of Nottingham,\n\n",                                /* 22 */
        "It has come to my attention that Nottingham Castle is in dire need"
        " of refurbishment. And furthermore, that it will cost ",          /* 25 */
        "\x80",                                                            /* 26, the euro sign */
        "1 Million to carry out this work.\n", szMark,                     /* 27, 28 */
        "Upon hearing this news I have rounded up my Merry Men"
        " (all skilled workers) so we can cut down costs"
        " by doing some of the repair work ourselves.\n", szMark,          /* 32, 33 */
        "Sincerely yours,", szMark, szMark,                                /* 34, 35, 36 */
        "brelvan website",                                                 /* 37 */
    };
    DemoProcess process;
    RunDemo("letter_demo", { 1, 2, 4 }, &process);
    const std::string strScript = Join(apszScript, sizeof apszScript / sizeof apszScript[0]);

    EXPECT_EQ(strScript, SavedDocument(process, "Document1-print1.rtf").strText);
    RtfDocument doc = SavedDocument(process, "Document1.rtf");     /* saved as Quit closed it */
    EXPECT_EQ(strScript, doc.strText);

    ASSERT_EQ(2u, doc.fields.size());
    EXPECT_EQ("DATE \\@ \"dddd, dd MMMM yyyy\"", doc.fields[0].strInstruction);
    EXPECT_EQ("HYPERLINK \"https://www.brelvan.com/\" \\o \"Under Construction\"", doc.fields[1].strInstruction);
    int cBoxed = 0;
    for (const RtfParagraph &para : doc.paragraphs)
        if (!para.top.strStyle.empty()) {
            cBoxed++;
            EXPECT_EQ(RtfRgb(0, 204, 0), para.shading) << para.strText;
        }
    EXPECT_EQ(2, cBoxed) << "Nottingham and Castle in their box";
}

/* tolvane-doc.exe on the letter as the demo saved it: what the model reads
   back, in words; and the print taken before Quit holds the same. */
TEST(DocumentDemo, TolvaneDocReadsTheLetterAsItWasWritten)
{
    DemoProcess process;
    RunDemo("letter_demo", { 1, 2, 4 }, &process);
    const std::string strSaved = process.strOutputFolder + "\\Document1.rtf";
    std::string strDump, strDiff;
    ASSERT_EQ(0u, RunTool(std::string("\"") + TOLVANE_DOC_EXE + "\" \"" + strSaved + "\"", strSaved + ".txt", msExit,
                          &strDump));
    /* Lines the letter's calls make: the date field as it shows today, the
       euro sign in the text's red, the address centred in yellow, the link
       with its tip; twenty paragraphs. */
    const std::string astrLines[] = {
        "  date field \"dddd, dd MMMM yyyy\" showing \"" + Today("dddd, dd MMMM yyyy")
            + "\": Arial 12, colour 0xff0000 (blue), kerning",
        "  text \"\xe2\x82\xac\": Arial 12, colour 0x0000ff (red), kerning",
        "paragraph 8: centre\n  text \"Nottingham\": Arial 12, colour 0x00ffff (yellow), kerning",
        "  link \"https://www.brelvan.com/\" tip \"Under Construction\" showing \"brelvan website\": Arial 12, "
        "colour 0xff0000 (blue), kerning, underline\n  mark: Arial 12, colour 0xcc44cc, kerning\n",
    };
    for (const std::string &strLine : astrLines)
        EXPECT_NE(std::string::npos, strDump.find(strLine + (strLine.back() == '\n' ? "" : "\n"))) << strLine << "\n"
                                                                                                  << strDump;
    EXPECT_NE(std::string::npos, strDump.find("\nparagraph 20: left\n"));
    EXPECT_EQ(std::string::npos, strDump.find("\nparagraph 21"));
    EXPECT_EQ(0u, RunTool(std::string("\"") + TOLVANE_DOC_EXE + "\" --diff \"" + strSaved + "\" \"" +
                              process.strOutputFolder + "\\Document1-print1.rtf\"",
                          strSaved + ".diff", msExit, &strDiff))
        << strDiff;
    EXPECT_EQ("", strDiff);
}
