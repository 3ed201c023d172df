/*
 * document_test.cpp - the stand-in's documents: what the calls put into them,
 * read back from the saved RTF by the tests' own reader, and what becomes of
 * files, bad arguments and scripted results.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>

#include <gtest/gtest.h>

#include "document/text_buffer.h"
#include "journal.h"
#include "picture_bytes.h"
#include "rtf_reader.h"
#include "standin.h"
#include "tolvane.h"

namespace {

/* A fresh stand-in whose documents go to a folder of this test's own. */
struct OutputRun {
    // Path of the output folder, without a closing backslash. Start does not create it, so the
    // tests use its absence, through Exists, as proof that nothing was saved.
    std::string strFolder;
    // Reads the run's journal step by step: a take returns what was added since the take before
    // it. Tests lean on this to drop the notes of their preparations.
    JournalReader journal;
};

/* A fresh stand-in whose documents go to strFolder and, unless
   szSnapshots is NULL, its snapshots there (NULL leaves TOLVANE_SNAPSHOTS
   as the test set it). */
void StartIn(OutputRun *pRun, const std::string &strFolder, const char *szSnapshots = NULL,
             const char *szResults = NULL)
{
    // Kept in the run because Saved, Exists and the expected notes build their paths from it.
    pRun->strFolder = strFolder;
    std::string strJournal = NewJournalPath("document");
    SetEnvironmentVariableA("TOLVANE_OUTPUT", strFolder.c_str());
    if (szSnapshots != NULL)
        SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", szSnapshots);
    StandinConfigure(szResults, strJournal.c_str());
    SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
    if (szSnapshots != NULL)
        SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", NULL);
    // Started after the configuration but on the same path, and it still sees the notes the
    // configuration itself made: ADeviceIsNoOutputFolder reads its note straight after Start.
    JournalReaderStart(&pRun->journal, strJournal);
}

/* cchFolder, when not 0: the output folder's path is that long, a folder
   below the run's own. */
void Start(OutputRun *pRun, const char *szResults = NULL, const char *szBelow = "", size_t cchFolder = 0)
{
    // A new path per call, so runs do not see one another's files. The folder is left unmade on
    // purpose; the first save makes it, parents included when szBelow names some.
    std::string strFolder = NewTempPath("documents", "") + szBelow;
    // Pads the path to exactly cchFolder characters: for a path of 60 and a cchFolder of 218, one
    // backslash and 157 times 'f' are added. The + 1 leaves room for the backslash and at least
    // one 'f'; a path that is long enough already, or a cchFolder of 0, changes nothing.
    if (cchFolder > strFolder.size() + 1)
        strFolder += "\\" + std::string(cchFolder - strFolder.size() - 1, 'f');
    StartIn(pRun, strFolder, NULL, szResults);
}

// True for a file and for a folder alike, as both have attributes.
bool Exists(const std::string &strPath)
{
    return GetFileAttributesA(strPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Reads a saved file with the tests' own reader, not with the code under test. The default name is
// that of the first untitled document after a Start. A parse problem is reported with EXPECT,
// since gtest's ASSERT macros cannot be used in a function that returns a value; the caller gets
// whatever was read.
RtfDocument Saved(const OutputRun &run, const char *szName = "Document1.rtf")
{
    std::string strPath = run.strFolder + "\\" + szName;
    RtfDocument doc = ReadRtf(ReadFileBytes(strPath));
    EXPECT_TRUE(doc.bParsed) << strPath << ": " << doc.strProblem;
    return doc;
}

// Takes the journal and keeps the notes, the lines that record no call. The call lines taken along
// the way are gone for later readers, so a test that needs both must use JournalTake itself.
// Calling it and ignoring the result clears the journal before the step to be checked.
std::vector<std::string> Notes(OutputRun *pRun)
{
    std::vector<std::string> notes;
    for (const JournalEntry &entry : JournalTake(&pRun->journal))
        if (entry.bNote)
            notes.push_back(entry.strLine);
    return notes;
}

/* One new document, made by pfnCalls, closed and read back. */
RtfDocument Written(void (*pfnCalls)(void), OutputRun *pRun = NULL)
{
    // Used when the caller does not care about the journal or the folder. pfnCalls is a plain
    // function pointer, which a lambda converts to only if it captures nothing; that is why tests
    // with a table pass their values in through static variables.
    OutputRun run;
    if (pRun == NULL)
        pRun = &run;
    // Starting afresh also restarts the numbering of untitled documents, so the one opened next is
    // Document1, the name Saved looks for by default. With pRun given, the caller can go on
    // afterwards and read the notes or open Document2.
    Start(pRun);
    EXPECT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    pfnCalls();
    EXPECT_EQ(1, WDOCUMENT_Close());
    return Saved(*pRun);
}

// Finds the first run, in document order, whose text contains strText, or NULL. The pointer leads
// into doc, so doc must outlive it. Since a part of the run is enough, "x" or "caf" will do as a
// marker, but a marker that occurs twice finds the earlier run.
const RtfRun *RunWith(const RtfDocument &doc, const std::string &strText)
{
    for (const RtfParagraph &para : doc.paragraphs)
        for (const RtfRun &run : para.runs)
            if (run.strText.find(strText) != std::string::npos)
                return &run;
    return NULL;
}

std::string WriteFixture(const char *szName, const std::string &strBytes)
{
    // One folder for the whole process, made at the first call and apart from the output folders.
    // The same name may be written again: the table tests reuse "broken.rtf" or "held.rtf" for one
    // case after the other.
    static std::string strFolder;
    if (strFolder.empty()) {
        strFolder = NewTempPath("fixtures", "");
        CreateDirectoryA(strFolder.c_str(), NULL);
    }
    std::string strPath = strFolder + "\\" + szName;
    WriteFileBytes(strPath, strBytes);     /* not for a device's name, say */
    return strPath;
}

std::string Today(const char *szDatePicture)
{
    // With a NULL time GetDateFormatA takes today's local date, and it uses the user's locale, so
    // the names of days and months compare equal on a machine of another language too.
    char sz[128];
    GetDateFormatA(LOCALE_USER_DEFAULT, 0, NULL, szDatePicture, sz, sizeof sz);
    return sz;
}

} // namespace

/* ---- Text ---- */

TEST(DocumentText, ComesBackByteForByte)
{
    // Written text beside what the reader must return. They differ in the line ends alone: \r\n
    // and a lone \r both end a paragraph and come back as \n, and \r\n counts as one end, not two.
    // Backslashes and braces have a meaning in RTF and must be escaped to survive, and so must
    // bytes above 0x7f.
    static const struct { const char *szWritten, *szRead; } cases[] = {
        { "Chapter 1", "Chapter 1" },
        { "a \\ back slash, {braces} and }{", "a \\ back slash, {braces} and }{" },
        { "caf\xe9, \x80 5, \xa0\xff", "caf\xe9, \x80 5, \xa0\xff" },
        { "\x01\x1f\x7f", "\x01\x1f\x7f" },
        { "tab\tstop", "tab\tstop" },
        { "two\nparagraphs\n", "two\nparagraphs\n" },
        { "line\r\nends\rof all kinds", "line\nends\nof all kinds" },
        { "This            shows the shape In-Front of the text.\n\n",
          "This            shows the shape In-Front of the text.\n\n" },
        { "", "" },
    };
    for (const auto &c : cases) {
        // A run per case keeps the file name at Document1.rtf and the text free of the case
        // before.
        OutputRun run;
        Start(&run);
        WDOCUMENT_Open(0, 0, "");
        EXPECT_EQ(1, WTEXT_WriteText(c.szWritten));
        WDOCUMENT_Close();
        EXPECT_EQ(c.szRead, Saved(run).strText) << "written: " << c.szWritten;
    }
}

// Insert puts an empty paragraph above the current one and leaves the writing position where it
// was; Add starts a new paragraph after it. So "one", "two" becomes "one", "", "two", then " more"
// goes on behind "two", and "three" gets the paragraph that Add made.
TEST(DocumentText, ParagraphsAreAddedAfterAndInsertedAbove)
{
    RtfDocument doc = Written([] {
        WTEXT_WriteText("one\ntwo");
        WPARAGRAPH_Insert();        /* above "two", which goes on */
        WTEXT_WriteText(" more");
        WPARAGRAPH_Add();
        WTEXT_WriteText("three");
    });
    EXPECT_EQ("one\n\ntwo more\nthree", doc.strText);
}

// 0 is left, 1 centred, 2 right and 3 justified. The \n that ends "left" has already begun the
// next paragraph, so Align(1) reaches "centre" and not "left". "still right" gets its 2 without a
// call of its own, because a new paragraph takes over the alignment of the one before.
TEST(DocumentText, AlignmentBelongsToTheParagraphAndTheOnesAfter)
{
    RtfDocument doc = Written([] {
        WTEXT_WriteText("left\n");
        WPARAGRAPH_Align(1);
        WTEXT_WriteText("centre\n");
        WPARAGRAPH_Align(2);
        WTEXT_WriteText("right\nstill right\n");
        WPARAGRAPH_Align(3);
        WTEXT_WriteText("justified");
    });
    ASSERT_EQ(5u, doc.paragraphs.size());
    const int anAlign[] = { 0, 1, 2, 2, 3 };
    for (size_t i = 0; i < 5; i++)
        EXPECT_EQ(anAlign[i], doc.paragraphs[i].nAlign) << doc.paragraphs[i].strText;
}

/* ---- Character format ---- */

TEST(DocumentFormat, EachCallShowsInTheTextWrittenAfterIt)
{
    // pfnCalls sets the format before the "x" is written; pfnExpect changes, in a run with a new
    // document's look, just what those calls should change. Since the whole look is compared
    // afterwards, a call that also touches something else fails its case.
    struct Case {
        const char *szName;
        void (*pfnCalls)(void);
        void (*pfnExpect)(RtfRun *);
    };
    // Sizes are given in points and read back in half points, 14 as 28. Colours are COLORREF
    // values with red in the lowest byte, so 0xff0000 is blue and 0xff is red. A size of 0 keeps
    // the size (20 points, read as 40), and a colour of -1 keeps the colour.
    static const Case cases[] = {
        { "a whole font", [] { WFONT_SetFont("Times New Roman", 14, 1, 0xff0000, 0, 1, 1, 1, 0); },
          [](RtfRun *p) { p->strFont = "Times New Roman"; p->nHalfPoints = 28; p->colour = RtfRgb(0, 0, 255);
                          p->bBold = p->bItalic = p->bStrike = true; p->nUnderline = 1; } },
        { "a font's character set", [] { WFONT_SetFont("Arial", 12, 0, 0xff, 204, 0, 0, 0, 1); },
          [](RtfRun *p) { p->strFont = "Arial"; p->nFontCharSet = 204; p->colour = RtfRgb(255, 0, 0); } },
        { "set 1, the default, is written as its code page's own",
          [] { WFONT_SetFont("Arial", 12, 0, 0xff, 1, 0, 0, 0, 1); },
          [](RtfRun *p) { p->strFont = "Arial"; p->nFontCharSet = 0; p->colour = RtfRgb(255, 0, 0); } },
        { "a font with the size kept", [] { WFONT_SetSize(20); WFONT_SetFont("Arial", 0, 0, -1, 0, 0, 0, 0, 0); },
          [](RtfRun *p) { p->strFont = "Arial"; p->nHalfPoints = 40; } },
        { "a whole font puts out what it does not name",
          [] { WFONT_SetOnOff(6, 1); WFONT_SetOnOff(9, 1); WFONT_SetFont("Arial", 12, 0, 0, 0, 0, 0, 0, 0); },
          [](RtfRun *p) { p->strFont = "Arial"; p->colour = RtfRgb(0, 0, 0); } },
        { "a name", [] { WFONT_SetName("Bookman Old Style"); }, [](RtfRun *p) { p->strFont = "Bookman Old Style"; } },
        { "a symbol font's name", [] { WFONT_SetName("Wingdings"); },
          [](RtfRun *p) { p->strFont = "Wingdings"; p->nFontCharSet = SYMBOL_CHARSET; } },
        { "a size", [] { WFONT_SetSize(28); }, [](RtfRun *p) { p->nHalfPoints = 56; } },
        { "a colour", [] { WFONT_SetColour(0xcc44cc); }, [](RtfRun *p) { p->colour = RtfRgb(0xcc, 0x44, 0xcc); } },
        { "colour index 11", [] { WFONT_SetColourIndex(11); }, [](RtfRun *p) { p->colour = RtfRgb(255, 255, 0); } },
        { "colour index 4", [] { WFONT_SetColourIndex(4); }, [](RtfRun *p) { p->colour = RtfRgb(0, 0, 128); } },
        { "bold", [] { WFONT_SetOnOff(1, 1); }, [](RtfRun *p) { p->bBold = true; } },
        { "bold on and off", [] { WFONT_SetOnOff(1, 1); WFONT_SetOnOff(1, 0); }, [](RtfRun *) {} },
        { "italic", [] { WFONT_SetOnOff(2, 1); }, [](RtfRun *p) { p->bItalic = true; } },
        { "underline", [] { WFONT_SetOnOff(3, 1); }, [](RtfRun *p) { p->nUnderline = 1; } },
        { "double underline", [] { WFONT_SetOnOff(4, 1); }, [](RtfRun *p) { p->nUnderline = 2; } },
        { "strikethrough", [] { WFONT_SetOnOff(5, 1); }, [](RtfRun *p) { p->bStrike = true; } },
        { "shadow", [] { WFONT_SetOnOff(6, 1); }, [](RtfRun *p) { p->bShadow = true; } },
        { "outline", [] { WFONT_SetOnOff(7, 1); }, [](RtfRun *p) { p->bOutline = true; } },
        { "small capitals", [] { WFONT_SetOnOff(8, 1); }, [](RtfRun *p) { p->bSmallCaps = true; } },
        { "capitals", [] { WFONT_SetOnOff(9, 1); }, [](RtfRun *p) { p->bCaps = true; } },
        { "superscript", [] { WFONT_SetOnOff(10, 1); }, [](RtfRun *p) { p->nScript = 1; } },
        { "subscript after superscript", [] { WFONT_SetOnOff(10, 1); WFONT_SetOnOff(11, 1); },
          [](RtfRun *p) { p->nScript = 2; } },
        { "hidden", [] { WFONT_SetOnOff(12, 1); }, [](RtfRun *p) { p->bHidden = true; } },
        { "spelling not checked", [] { WSETTING_SetOnOff(42, 0, 0); }, [](RtfRun *p) { p->bNoProof = true; } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.szName);
        // Static so that the lambda below can use it without a capture, which Written's function
        // pointer would not allow. It is assigned on a line of its own because a static's
        // initialiser would run for the first case only.
        static void (*pfnCalls)(void);
        pfnCalls = c.pfnCalls;
        RtfDocument doc = Written([] { pfnCalls(); WTEXT_WriteText("x"); });
        const RtfRun *pRun = RunWith(doc, "x");
        ASSERT_TRUE(pRun != NULL);
        // Starts as the reader's default run, with the font name of a new document filled in; the
        // case then edits it. Properties that a case does not mention are thus expected to be at
        // their defaults.
        RtfRun expected;
        expected.strFont = "Times New Roman";      /* a new document's */
        c.pfnExpect(&expected);
        EXPECT_EQ(expected.strFont, pRun->strFont);
        EXPECT_EQ(expected.nFontCharSet, pRun->nFontCharSet);
        EXPECT_EQ(expected.nHalfPoints, pRun->nHalfPoints);
        EXPECT_EQ(expected.colour, pRun->colour);
        EXPECT_EQ(expected.bBold, pRun->bBold);
        EXPECT_EQ(expected.bItalic, pRun->bItalic);
        EXPECT_EQ(expected.nUnderline, pRun->nUnderline);
        EXPECT_EQ(expected.bStrike, pRun->bStrike);
        EXPECT_EQ(expected.bShadow, pRun->bShadow);
        EXPECT_EQ(expected.bOutline, pRun->bOutline);
        EXPECT_EQ(expected.bSmallCaps, pRun->bSmallCaps);
        EXPECT_EQ(expected.bCaps, pRun->bCaps);
        EXPECT_EQ(expected.nScript, pRun->nScript);
        EXPECT_EQ(expected.bHidden, pRun->bHidden);
        EXPECT_EQ(expected.bNoProof, pRun->bNoProof);
    }
}

// "before" is written bold in the document's own font, and the range font still reaches it: 20
// points read as 40 half points, red, and no longer bold. "after" is written later and gets the
// same font. The symbol was given a font by name, so it stays in that one.
TEST(DocumentFormat, ARangeFontReachesWhatIsWrittenAlready)
{
    RtfDocument doc = Written([] {
        WFONT_SetOnOff(1, 1);
        WTEXT_WriteText("before\n");
        WFONT_SetRangeFont("Arial", 20, 0, 0xff, 0, 0, 0, 0, 1);
        WTEXT_WriteText("after");
        WINSERT_Symbol(128, "Times New Roman", 0, -1);
    });
    for (const char *szText : { "before", "after" }) {
        const RtfRun *pRun = RunWith(doc, szText);
        ASSERT_TRUE(pRun != NULL) << szText;
        EXPECT_EQ("Arial", pRun->strFont) << szText;
        EXPECT_EQ(40, pRun->nHalfPoints) << szText;
        EXPECT_EQ(RtfRgb(255, 0, 0), pRun->colour) << szText;
        EXPECT_FALSE(pRun->bBold) << szText;
    }
    EXPECT_EQ("Times New Roman", RunWith(doc, "\x80")->strFont) << "a symbol keeps its font";
}

/* ---- What is inserted ---- */

TEST(DocumentInsert, ADateIsAFieldWithItsFormatOrFixedText)
{
    // The second argument of WINSERT_DateTime decides: 0 leaves a DATE field with its format in
    // the instruction and today's date as the result, 1 writes the date as ordinary text. That is
    // why two dates make one field. The "|" marks where the first ends.
    RtfDocument doc = Written([] {
        WINSERT_DateTime("dddd, dd MMMM yyyy", 0, 0);
        WTEXT_WriteText("|");
        WINSERT_DateTime("'Day' d 'of' yyyy", 1, 0);
    });
    ASSERT_EQ(1u, doc.fields.size());
    EXPECT_EQ("DATE \\@ \"dddd, dd MMMM yyyy\"", doc.fields[0].strInstruction);
    EXPECT_EQ(Today("dddd, dd MMMM yyyy"), doc.fields[0].strResult);
    // The text includes the field's result. In the second format the parts in single quotes are
    // literal, so the expected text is put together from "Day ", the day, " of " and the year.
    EXPECT_EQ(Today("dddd, dd MMMM yyyy") + "|Day " + Today("d") + " of " + Today("yyyy"), doc.strText);
}

// An entry's text may differ from its name, as "confidential" gives "CONFIDENTIAL". A name the
// glossary lacks is not a failure: the call still answers 1, the name itself is inserted, and one
// note says so.
TEST(DocumentInsert, AutoTextComesFromTheGlossaryOrIsItsOwnName)
{
    static const struct { const char *szEntry, *szText; bool bNoted; } cases[] = {
        { "Reference:", "Reference:", false },
        { "Sincerely yours,", "Sincerely yours,", false },
        { "confidential", "CONFIDENTIAL", false },
        { "Not in the glossary", "Not in the glossary", true },
    };
    for (const auto &c : cases) {
        OutputRun run;
        Start(&run);
        WDOCUMENT_Open(0, 0, "");
        // Clears the journal, so that the count after WINSERT_AutoText is of that call's notes
        // alone.
        Notes(&run);
        EXPECT_EQ(1, WINSERT_AutoText(c.szEntry)) << c.szEntry;
        EXPECT_EQ(c.bNoted ? 1u : 0u, Notes(&run).size()) << c.szEntry;
        WDOCUMENT_Close();
        EXPECT_EQ(c.szText, Saved(run).strText);
    }
}

// A colour given with the symbol wins, while -1 takes the current one, which the test sets to blue
// beforehand so that it can be told from the default. An empty font name takes the document's
// font. Wingdings must come back with the symbol character set, or a reader would map 'J' to a
// letter.
TEST(DocumentInsert, ASymbolIsACharacterOfItsFont)
{
    static const struct {
        int nChar; const char *szFont; int bUnicode; int nColour;
        const char *szText; const char *szReadFont; int nCharSet; RtfColour colour;
    } cases[] = {
        { 128, "Arial", 0, 0xff, "\x80", "Arial", 0, RtfRgb(255, 0, 0) },        /* the euro sign */
        { 0xe9, "Arial", 1, -1, "\xe9", "Arial", 0, RtfRgb(0, 0, 255) },
        { 'J', "Wingdings", 0, -1, "J", "Wingdings", SYMBOL_CHARSET, RtfRgb(0, 0, 255) },
        { 'x', "", 0, -1, "x", "Times New Roman", 0, RtfRgb(0, 0, 255) },
    };
    for (const auto &c : cases) {
        OutputRun run;
        Start(&run);
        WDOCUMENT_Open(0, 0, "");
        // Blue, as the colour that the cases with -1 must inherit.
        WFONT_SetColour(0xff0000);
        EXPECT_EQ(1, WINSERT_Symbol(c.nChar, c.szFont, c.bUnicode, c.nColour));
        WDOCUMENT_Close();
        RtfDocument doc = Saved(run);
        EXPECT_EQ(c.szText, doc.strText) << c.nChar;
        const RtfRun *pRun = RunWith(doc, c.szText);
        ASSERT_TRUE(pRun != NULL);
        EXPECT_EQ(c.szReadFont, pRun->strFont) << c.nChar;
        EXPECT_EQ(c.nCharSet, pRun->nFontCharSet) << c.nChar;
        EXPECT_EQ(c.colour, pRun->colour) << c.nChar;
    }
}

TEST(DocumentInsert, AHyperlinkIsALinkFieldShowingItsText)
{
    RtfDocument doc = Written([] {
        WINSERT_HyperLink("https://www.brelvan.com/a\\b\"c", "Under {Construction}", "brelvan website");
        WTEXT_WriteText("|");
        WINSERT_HyperLink("https://example.org/", "", "");
    });
    ASSERT_EQ(2u, doc.fields.size());
    EXPECT_EQ("HYPERLINK \"https://www.brelvan.com/a\\\\b\\\"c\" \\o \"Under {Construction}\"",
              doc.fields[0].strInstruction);
    EXPECT_EQ("brelvan website", doc.fields[0].strResult);
    EXPECT_EQ("HYPERLINK \"https://example.org/\"", doc.fields[1].strInstruction);
    EXPECT_EQ("brelvan website|https://example.org/", doc.strText);
    // A link carries its own look, blue and singly underlined, though the test never set a font.
    const RtfRun *pRun = RunWith(doc, "brelvan website");
    ASSERT_TRUE(pRun != NULL);
    EXPECT_TRUE(pRun->bInField);
    EXPECT_EQ(1, pRun->nUnderline);
    EXPECT_EQ(RtfRgb(0, 0, 255), pRun->colour);
}

TEST(DocumentInsert, BorderedTextIsABoxOfParagraphsOfItsOwn)
{
    // The box begins a paragraph of its own although "before" was not ended, and the \n that
    // closes "Castle" makes no empty third paragraph in it. So the paragraphs are England, before,
    // Nottingham, Castle, after, and the box is numbers 2 and 3.
    RtfDocument doc = Written([] {
        WTEXT_WriteText("England\nbefore");
        WPARAGRAPH_Align(2);
        WFONT_SetColour(0xffff);
        WTEXT_WriteBorderedText("Nottingham\nCastle\n", 7, 10, 275, 0xcc00, 0xffff, 0, 1, 30, 20);
        WTEXT_WriteText("after");
    });
    EXPECT_EQ("England\nbefore\nNottingham\nCastle\nafter", doc.strText);
    ASSERT_EQ(5u, doc.paragraphs.size());
    for (size_t i = 2; i <= 3; i++) {
        const RtfParagraph &box = doc.paragraphs[i];
        SCOPED_TRACE(box.strText);
        EXPECT_EQ(1, box.nAlign);
        // Points times 20 are twips: 10 points from the left are 200. RTF has no width for a
        // paragraph, just indents from both margins, so the right one is what remains: 11906 of
        // page less two margins of 1440 is 9026, less 200 and 5500 for the 275 points leaves 3326.
        EXPECT_EQ(200, box.nLeftIndent);
        EXPECT_EQ(11906 - 2 * 1440 - 200 - 5500, box.nRightIndent) << "275 points wide";
        EXPECT_EQ(RtfRgb(0, 204, 0), box.shading);
        for (const RtfBorder *pSide : { &box.top, &box.bottom, &box.left, &box.right }) {
            EXPECT_EQ("brdrthtnsg", pSide->strStyle);
            EXPECT_EQ(RtfRgb(255, 255, 0), pSide->colour);
        }
        // The last two arguments are the space inside the border, 30 points at the sides and 20
        // above and below, hence 600 and 400 twips.
        EXPECT_EQ(400, box.top.nSpace);
        EXPECT_EQ(600, box.left.nSpace);
        EXPECT_EQ(RtfRgb(255, 255, 0), box.runs[0].colour);
    }
    // The neighbours, "before" and "after", must keep their right alignment and have neither
    // border nor shading (-1 is none). It shows that the box puts its paragraph format back when
    // it ends.
    for (size_t i : { 1u, 4u }) {
        EXPECT_EQ("", doc.paragraphs[i].top.strStyle) << doc.paragraphs[i].strText;
        EXPECT_EQ(-1, doc.paragraphs[i].shading) << doc.paragraphs[i].strText;
        EXPECT_EQ(2, doc.paragraphs[i].nAlign) << doc.paragraphs[i].strText;
    }
}

/* ---- Drawings ---- */

TEST(DocumentDrawing, EachWrappingIsTheRtfOneItsNameSays)
{
    static const struct { int nWrap; int nWr, nWrk, nBehind; } cases[] = {
        { 0, 2, 2, 0 },     /* beside: square, text on the right only */
        { 1, 2, 0, 0 },     /* square, both sides */
        { 2, 4, 0, 0 },     /* tight */
        { 3, 3, 0, 0 },     /* in front of the text */
        { 4, 1, 0, 0 },     /* top and bottom */
        { 5, 3, 0, 1 },     /* behind the text */
    };
    // The loop hands the wrapping to the lambda through a static, as Written takes no lambda with
    // captures.
    for (const auto &c : cases) {
        static int nWrap;
        nWrap = c.nWrap;
        RtfDocument doc = Written([] { WPARAGRAPH_AddShape(17, 0, 0, 50, 50, nWrap, 1, 0xff, 0xffff, 0); });
        ASSERT_EQ(1u, doc.shapes.size()) << "wrapping " << c.nWrap;
        EXPECT_EQ(c.nWr, doc.shapes[0].words["shpwr"]) << "wrapping " << c.nWrap;
        EXPECT_EQ(c.nWrk, doc.shapes[0].words["shpwrk"]) << "wrapping " << c.nWrap;
        EXPECT_EQ(c.nBehind, doc.shapes[0].words["shpfblwtxt"]) << "wrapping " << c.nWrap;
    }
}

TEST(DocumentDrawing, AShapeStandsInTheParagraphAboveWithItsPlaceSizeAndColours)
{
    // The shapes are added while the empty paragraph after "above" is current, yet they are
    // anchored in "above", paragraph 0, and add nothing to the text.
    RtfDocument doc = Written([] {
        WTEXT_WriteText("above\n");
        WPARAGRAPH_AddShape(17, 150, 10, 50, 60, 3, 1, 0xff, 0xffff, 1);
        WPARAGRAPH_AddShape(1, -5, 0, 20, 10, 1, 0, 0xff0000, 0, 0);
        WTEXT_WriteText("below");
    });
    EXPECT_EQ("above\nbelow", doc.strText);
    ASSERT_EQ(2u, doc.shapes.size());
    RtfShape &star = doc.shapes[0];
    EXPECT_EQ(0u, star.iParagraph) << "in \"above\"";
    // Twips again: left 150 * 20 = 3000, top 10 * 20 = 200, and the far edges add the size, 3000 +
    // 50 * 20 = 4000 and 200 + 60 * 20 = 1400.
    EXPECT_EQ(3000, star.nLeft);
    EXPECT_EQ(200, star.nTop);
    EXPECT_EQ(4000, star.nRight);
    EXPECT_EQ(1400, star.nBottom);
    EXPECT_EQ(1, star.words["shpbxcolumn"]);
    EXPECT_EQ(1, star.words["shpbypara"]);
    EXPECT_EQ("12", star.properties["shapeType"]) << "shape 17, a five-pointed star";
    EXPECT_EQ("1", star.properties["fFilled"]);
    EXPECT_EQ("65535", star.properties["fillColor"]);
    EXPECT_EQ("255", star.properties["lineColor"]);
    EXPECT_EQ("1", star.properties["fShadow"]);
    RtfShape &box = doc.shapes[1];
    EXPECT_EQ("1", box.properties["shapeType"]) << "shape 1, a rectangle";
    // A negative place is allowed: -5 points are -100 twips. This shape also has neither fill nor
    // shadow, so both must be written as 0 and not taken over from the star.
    EXPECT_EQ(-100, box.nLeft);
    EXPECT_EQ("0", box.properties["fFilled"]);
    EXPECT_EQ("16711680", box.properties["lineColor"]);
    EXPECT_EQ("0", box.properties["fShadow"]);
}

/* Readers that draw no shapes show what stands for each in its place: its
   name, and the old drawing object where that draws it alike. */
TEST(DocumentDrawing, EveryShapeHasAStandInForReadersThatDrawNone)
{
    static const struct { int nShape; const char *szName, *szDrawing; } cases[] = {
        { 1, "rectangle", "dprect" }, { 2, "rounded rectangle", "dproundr" }, { 3, "ellipse", "dpellipse" },
        { 4, "diamond", NULL }, { 5, "triangle", NULL }, { 6, "right triangle", NULL }, { 7, "parallelogram", NULL },
        { 8, "trapezoid", NULL }, { 9, "hexagon", NULL }, { 10, "octagon", NULL }, { 11, "cross", NULL },
        { 12, "arrow", NULL }, { 13, "cube", NULL }, { 14, "can", NULL }, { 15, "ring", NULL }, { 16, "heart", NULL },
        { 17, "five-pointed star", NULL }, { 18, "lightning bolt", NULL }, { 19, "sun", NULL }, { 20, "moon", NULL },
        { 21, "smiling face", NULL },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        // Static for the lambda's sake; the assignment below renews it for each case.
        static int nShape;
        nShape = c.nShape;
        RtfDocument doc = Written([] { WPARAGRAPH_AddShape(nShape, 150, 10, 50, 60, 3, 1, 0xff, 0xffff, 1); });
        ASSERT_EQ(1u, doc.shapes.size());
        RtfShape &shape = doc.shapes[0];
        EXPECT_EQ(std::string("[") + c.szName + "]", shape.strFallback);
        EXPECT_FALSE(shape.bFallbackPicture);
        if (c.szDrawing == NULL) {
            EXPECT_TRUE(shape.fallbackDrawing.empty());
            continue;
        }
        /* Where the shape stands, its red line, yellow fill and shadow. */
        static const std::pair<const char *, int> expected[] = {
            { "dobxcolumn", 1 }, { "dobypara", 1 }, { "dpx", 3000 }, { "dpy", 200 }, { "dpxsize", 1000 },
            { "dpysize", 1200 }, { "dplinecor", 255 }, { "dplinecob", 0 }, { "dpfillpat", 1 }, { "dpfillfgcg", 255 },
            { "dpfillfgcb", 0 }, { "dpshadow", 1 },
        };
        // Looked up with count before it is compared, because operator[] of a map adds a missing
        // key with the value 0. Without that, a missing "dplinecob" or "dpfillfgcb", both expected
        // to be 0, would pass.
        std::map<std::string, int> &words = shape.fallbackDrawing;
        EXPECT_EQ(1u, words.count(c.szDrawing));
        for (const auto &word : expected) {
            ASSERT_EQ(1u, words.count(word.first)) << word.first;
            EXPECT_EQ(word.second, words[word.first]) << word.first;
        }
    }
}

TEST(DocumentDrawing, APictureGoesInWhole)
{
    // cx and cy are points, the goals twips, so 70 is 1400. With bKeep the picture fits into that
    // square in its own proportions: 160 x 120 gives 1400 x 1050, 100 x 400 gives 350 x 1400;
    // without it both sides are 1400. A size of 0 means 15 twips a pixel, 40 x 30 giving 600 x
    // 450, up to the text width of 9026. The 100000 x 75 picture shrinks to 9026 x 6.8, rounded to
    // 7, and a side that would round to 0 becomes 1.
    static const struct {
        const char *szName;
        std::string strBytes;
        int nBorder, bKeep, cx, cy;
        const char *szKind;
        int cxPixels, cyPixels, cxGoal, cyGoal;
    } cases[] = {
        { "crest.jpg", Jpeg(0xc0, 160, 120), 0, 1, 70, 70, "jpegblip", 160, 120, 1400, 1050 },
        { "tall.jpg", Jpeg(0xc2, 100, 400), 0, 1, 70, 70, "jpegblip", 100, 400, 350, 1400 },
        { "stretched.jpg", Jpeg(0xc1, 100, 400), 2, 0, 70, 70, "jpegblip", 100, 400, 1400, 1400 },
        { "own size.png", Png(40, 30), 0, 0, 0, 0, "pngblip", 40, 30, 600, 450 },
        /* Headers may claim any size: the picture stays on the page and is never flat. */
        { "huge.png", Png(0x7fffffff, 0x7fffffff), 0, 0, 0, 0, "pngblip", 0x7fffffff, 0x7fffffff, 9026, 9026 },
        { "wide.png", Png(100000, 75), 0, 1, 0, 0, "pngblip", 100000, 75, 9026, 7 },
        { "thin.jpg", Jpeg(0xc0, 65535, 1), 0, 1, 70, 70, "jpegblip", 65535, 1, 1400, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture(c.szName, c.strBytes);
        WDOCUMENT_Open(0, 0, "");
        EXPECT_EQ(1, WPARAGRAPH_AddPicture(strPath.c_str(), c.nBorder, c.bKeep, 148, 0, c.cx, c.cy, 1, 0));
        WDOCUMENT_Close();
        RtfDocument doc = Saved(run);
        ASSERT_EQ(1u, doc.shapes.size());
        RtfShape &picture = doc.shapes[0];
        // Type 75 is the picture frame among the RTF shape types.
        EXPECT_EQ("75", picture.properties["shapeType"]);
        EXPECT_EQ(c.szKind, picture.strPictureKind);
        EXPECT_EQ(c.cxPixels, picture.pictureWords["picw"]);
        EXPECT_EQ(c.cyPixels, picture.pictureWords["pich"]);
        EXPECT_EQ(c.cxGoal, picture.pictureWords["picwgoal"]);
        EXPECT_EQ(c.cyGoal, picture.pictureWords["pichgoal"]);
        // The left edge is 148 points, 2960 twips, so the right edge shows that the shape has the
        // same width as the picture in it.
        EXPECT_EQ(2960 + c.cxGoal, picture.nRight);
        EXPECT_EQ(c.nBorder > 0 ? "1" : "0", picture.properties["fLine"]);
        // The file goes in byte for byte, without being decoded or packed anew.
        EXPECT_EQ(std::vector<unsigned char>(c.strBytes.begin(), c.strBytes.end()), picture.picture);
        EXPECT_TRUE(picture.bFallbackPicture) << "for readers that draw no shapes";
    }
}

/* ---- Files ---- */

TEST(DocumentFiles, CloseSavesPrintWritesNumberedFilesAndNothingIsWrittenOver)
{
    OutputRun run;
    Start(&run);
    // Made by hand, because Start leaves the folder unmade and fopen makes no folders.
    CreateDirectoryA(run.strFolder.c_str(), NULL);
    {
        FILE *pf = fopen((run.strFolder + "\\Document1.rtf").c_str(), "wb");
        fputs("someone else's", pf);
        fclose(pf);
    }
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("first");
    // Drops what came before, so that the two notes expected next are those of the two prints.
    Notes(&run);
    EXPECT_EQ(1, WDOCUMENT_PrintCurrentPage());
    // Printing leaves the document open. The second print holds the added text and takes the next
    // number, while the first keeps what was on the page then.
    WTEXT_WriteText(" and second");
    EXPECT_EQ(1, WDOCUMENT_PrintCurrentPage());
    std::vector<std::string> notes = Notes(&run);
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ("# WDOCUMENT_PrintCurrentPage: printed Document1 to " + run.strFolder + "\\Document1-print1.rtf", notes[0]);
    EXPECT_EQ(1, WDOCUMENT_Close());
    notes = Notes(&run);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ("# WDOCUMENT_Close: saved Document1 to " + run.strFolder + "\\Document1-2.rtf", notes[0]);

    EXPECT_EQ("first", Saved(run, "Document1-print1.rtf").strText);
    EXPECT_EQ("first and second", Saved(run, "Document1-print2.rtf").strText);
    EXPECT_EQ("first and second", Saved(run, "Document1-2.rtf").strText);
    EXPECT_EQ("someone else's", ReadFileBytes(run.strFolder + "\\Document1.rtf"));
}

/* No save makes a path longer than the platform opens (259 characters):
   the title is cut short to fit, each document still gets a file of its
   own, and each file opens again. */
TEST(DocumentFiles, ALongTitleIsCutShortSoThatTheFileOpensAgain)
{
    // The titles are chosen to pass 259 characters with the folder: 218 + 1 + 56 + 4 for ".rtf"
    // makes 279. At most 36 characters of that title fit, and fewer once a number is needed to
    // tell two files apart.
    const std::string str234(234, 'n'), str56(56, 't');
    const struct {
        const char *szName;
        size_t cchFolder;           /* 0: the run's own folder */
        std::string strFirst, strSecond;    /* the files the two documents are opened from */
        bool bPrint;                /* printed, not closed */
        bool bCut;
    } cases[] = {
        { "a file name of 234 characters", 0, "d\\in\\" + str234 + ".rtf", "d\\in\\" + str234 + ".rtf", false, true },
        { "a folder of 218 characters, a title of 56", 218, "d\\" + str56 + ".rtf", "d\\" + str56 + ".rtf", false,
          true },
        { "the same, printed", 218, "d\\" + str56 + ".rtf", "d\\" + str56 + ".rtf", true, true },
        { "two titles alike as far as they fit", 0, "d\\" + str234 + "a.rtf", "d\\" + str234 + "b.rtf", false,
          true },
        { "a title that fits", 0, "d\\short.rtf", "d\\short.rtf", false, false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run, "WDOCUMENT_Open=1", "", c.cchFolder);     /* the files are missing: new documents of their titles */
        std::vector<std::string> paths;
        // Most cases open the same path twice, so the second document has the title of the first
        // and must still get a file name of its own.
        for (const std::string &strOpen : { c.strFirst, c.strSecond }) {
            WDOCUMENT_Open(0, 0, strOpen.c_str());
            // When both paths are equal the path cannot tell the rounds apart; paths is empty in
            // the first round alone.
            WTEXT_WriteText(strOpen == c.strFirst && paths.empty() ? "first" : "second");
            Notes(&run);
            EXPECT_EQ(1, c.bPrint ? WDOCUMENT_PrintCurrentPage() : WDOCUMENT_Close());
            std::vector<std::string> notes = Notes(&run);
            ASSERT_EQ(1u, notes.size());
            // The path is cut out of the note: it begins behind " to " (4 characters) and ends at
            // the remark about the cut, or at the end of the note when there is none.
            size_t ichPath = notes[0].find(" to ") + 4;
            size_t ichEnd = notes[0].find(" (the title cut short for a path of at most 259 characters)");
            EXPECT_EQ(c.bCut, ichEnd != std::string::npos) << notes[0];
            std::string strPath = notes[0].substr(ichPath, ichEnd == std::string::npos ? ichEnd : ichEnd - ichPath);
            EXPECT_LE(strPath.size(), 259u) << strPath;
            if (c.bCut)
                EXPECT_EQ(259u, strPath.size()) << "as much of the title as fits: " << strPath;
            // The title is the file name without its folder and without the 4 characters of
            // ".rtf".
            std::string strTitle = strOpen.substr(strOpen.rfind('\\') + 1);
            strTitle.resize(strTitle.size() - 4);
            std::string strName = strPath.substr(run.strFolder.size() + 1);
            // Only the beginning is compared, since the end may have been cut or given a number.
            // "short" has fewer than 20 characters and is compared whole.
            size_t cchSame = (std::min)(strTitle.size(), (size_t)20);
            EXPECT_EQ(strTitle.substr(0, cchSame), strName.substr(0, cchSame)) << "named after the title: " << strName;
            paths.push_back(strPath);
        }
        ASSERT_EQ(2u, paths.size());
        EXPECT_NE(paths[0], paths[1]) << "each document a file of its own";
        // Drops the documents that the printed case leaves open, and the script with them, before
        // the files are opened again.
        StandinConfigure(NULL, NULL);

        /* Unscripted now: each file opens. */
        OutputRun again;
        Start(&again);
        const char *aszText[] = { "first", "second" };
        for (size_t i = 0; i < 2; i++) {
            // Format 1 takes RTF and nothing else, so an answer of 1 says both that the long path
            // opens and that a whole RTF document is there.
            EXPECT_EQ(1, WDOCUMENT_Open(1, 0, paths[i].c_str())) << paths[i];
            std::vector<std::string> notes = Notes(&again);
            ASSERT_FALSE(notes.empty());
            EXPECT_NE(std::string::npos, notes.back().find(" opened as ")) << notes.back();
            EXPECT_EQ(aszText[i], ReadRtf(ReadFileBytes(paths[i])).strText) << paths[i];
        }
        StandinConfigure(NULL, NULL);
    }
}

TEST(DocumentFiles, TheLatestOpenIsTheOneWrittenToAndTheEndSavesTheRest)
{
    // Open documents stack up: writing goes to the latest one still open. Closing Document3
    // therefore sends " more" to Document2, and StandinShutdown saves Document2 and Document1.
    OutputRun run;
    Start(&run, NULL, "\\deeper\\still");     /* made when first needed */
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("one");
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("two");
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("three");
    EXPECT_EQ(1, WDOCUMENT_Close());
    WTEXT_WriteText(" more");
    StandinShutdown();
    EXPECT_EQ("three", Saved(run, "Document3.rtf").strText);
    EXPECT_EQ("two more", Saved(run, "Document2.rtf").strText);
    EXPECT_EQ("one", Saved(run, "Document1.rtf").strText);

    /* Starting afresh drops what is open, unsaved. */
    Start(&run);
    // A document is left open across the next Start. Had it been kept, StandinShutdown would save
    // it into the folder run now names, the one of the second Start, and the folder would exist.
    WDOCUMENT_Open(0, 0, "");
    Start(&run);
    StandinShutdown();
    EXPECT_FALSE(Exists(run.strFolder));
}

TEST(DocumentFiles, AFolderThatCannotBeMadeKeepsTheDocumentOpen)
{
    /* The folder was fine as the library loaded; a file took its place since. */
    OutputRun run;
    Start(&run);
    // A plain file at the folder's path makes it impossible to create the folder.
    FILE *pf = fopen(run.strFolder.c_str(), "wb");
    ASSERT_TRUE(pf != NULL);
    fclose(pf);
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("kept");
    // Neither a failed print nor a failed close may lose the text: both answer 0 and the document
    // stays open, which the write after them shows.
    EXPECT_EQ(0, WDOCUMENT_PrintCurrentPage());
    EXPECT_EQ(0, WDOCUMENT_Close());
    EXPECT_EQ(1, WTEXT_WriteText(" still")) << "the document is still open";
    /* The note gives the system's words for the error, not only its number. */
    std::string strFolderNote;
    for (const std::string &strNote : Notes(&run))
        if (strNote.find("cannot make the output folder " + run.strFolder + ": ") != std::string::npos)
            strFolderNote = strNote;
    // The system's words stand between "FOLDER: " and " (error ". If no note matched,
    // strFolderNote is empty, ichNumber is npos and the ASSERT stops the test before the positions
    // are compared.
    size_t ichWords = strFolderNote.find(run.strFolder + ": ") + run.strFolder.size() + 2;
    size_t ichNumber = strFolderNote.find(" (error ");
    ASSERT_NE(std::string::npos, ichNumber) << strFolderNote;
    // More than 3 characters between the two marks: words, not just a blank or a stop.
    EXPECT_GT(ichNumber, ichWords + 3) << strFolderNote;
}

/* ---- Opening files ---- */

namespace {

const char szSampleRtf[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
    "{\\f1\\fswiss\\fcharset0 Arial{\\*\\falt Helvetica};}}"
    "{\\colortbl;\\red200\\green16\\blue46;}{\\info{\\title ignored}}\r\n"
    "\\pard\\qc\\f1\\fs40\\b Title\\par\r\n"
    "\\pard\\plain\\f0 caf\\'e9 {\\cf1 red} \\u8364\\'80 5\\tab end\\line next\\par\r\n"
    "{\\pict\\jpegblip 0102}{\\field{\\*\\fldinst {HYPERLINK \"https://example.org/\"}}{\\fldrslt {\\ul link}}}"
    " \\{braces\\}}";

} // namespace

TEST(DocumentOpen, AnRtfFileIsReadAndSavedAgainUnderItsName)
{
    OutputRun run;
    Start(&run);
    std::string strPath = WriteFixture("Sample.doc", szSampleRtf);
    // The second argument opens the file read-only. It stops the writing, not the closing:
    // WDOCUMENT_Close still saves a copy to the output folder, named after the file's title with
    // .rtf.
    EXPECT_EQ(1, WDOCUMENT_Open(0, 1, strPath.c_str()));
    std::vector<std::string> notes = Notes(&run);
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ("# WDOCUMENT_Open: " + strPath + ": 1 pictures, drawings or objects left out", notes[0]);
    EXPECT_EQ("# WDOCUMENT_Open: " + strPath + " opened as Sample", notes[1]);
    EXPECT_EQ(0, WTEXT_WriteText("more")) << "opened read-only";
    EXPECT_EQ(1u, Notes(&run).size());
    EXPECT_EQ(1, WDOCUMENT_Close());

    RtfDocument doc = Saved(run, "Sample.rtf");
    EXPECT_EQ("Title\ncaf\xe9 red \x80 5\tend\x0bnext\nlink {braces}", doc.strText);
    EXPECT_EQ(1, doc.paragraphs[0].nAlign);
    const RtfRun *pTitle = RunWith(doc, "Title");
    EXPECT_EQ("Arial", pTitle->strFont);
    EXPECT_EQ(40, pTitle->nHalfPoints);
    EXPECT_TRUE(pTitle->bBold);
    EXPECT_EQ(RtfRgb(200, 16, 46), RunWith(doc, "red")->colour);
    // \plain before "caf" ends the bold that began in the title.
    EXPECT_FALSE(RunWith(doc, "caf")->bBold);
    ASSERT_EQ(1u, doc.fields.size());
    EXPECT_EQ("HYPERLINK \"https://example.org/\"", doc.fields[0].strInstruction);
    EXPECT_EQ("# WDOCUMENT_Open: " + strPath + ": 1 pictures, drawings or objects left out", notes[0]);
    EXPECT_EQ(szSampleRtf, ReadFileBytes(strPath)) << "the file opened is left as it was";
}

TEST(DocumentOpen, WhatIsNoRtfIsReadAsTextOrRefused)
{
    struct Case {
        const char *szName;
        std::string strBytes;
        // 0 reads RTF and falls back to plain text, 1 accepts RTF alone, 2 takes the bytes as text
        // even when they are RTF, which is why "{\\rtf1 x}" then shows its own codes.
        int nFormat;
        int nResult;
        const char *szText;         /* of the saved document, when it opened */
        const char *szNote;         /* ends the note */
    };
    // For a device the part before the dot counts, in capitals or not and with blanks after it, so
    // "NUL.txt", "Lpt9.rtf" and "aux .doc" are refused whatever the format. The binary case gives
    // its length because its bytes hold NULs, at which a C string would end.
    static const Case cases[] = {
        { "notes.txt", "plain\r\ntext", 0, 1, "plain\ntext", "is not an RTF document: read as plain text" },
        { "notes2.txt", "plain text", 1, 0, NULL, "is not an RTF document: no document opened" },
        { "source.rtf", "{\\rtf1 x}", 2, 1, "{\\rtf1 x}", "opened as source" },
        { "binary.doc", std::string("\xd0\xcf\x11\xe0\x00\x00", 6), 0, 0, NULL,
          "is neither an RTF document nor plain text: no document opened" },
        { "missing.doc", "", 0, 0, NULL, "not found: no document opened" },
        { "NUL.txt", "", 0, 0, NULL, "names a device, not a file: no document opened" },
        { "com1", "", 1, 0, NULL, "names a device, not a file: no document opened" },
        { "Lpt9.rtf", "", 2, 0, NULL, "names a device, not a file: no document opened" },
        { "aux .doc", "", 0, 0, NULL, "names a device, not a file: no document opened" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture(c.szName, c.strBytes);
        // WriteFixture made an empty file for these names; "missing.doc" has to be gone for its
        // case.
        if (c.nResult == 0 && c.strBytes.empty())
            DeleteFileA(strPath.c_str());
        EXPECT_EQ(c.nResult, WDOCUMENT_Open(c.nFormat, 0, strPath.c_str()));
        std::vector<std::string> notes = Notes(&run);
        ASSERT_FALSE(notes.empty());
        const std::string &strNote = notes[0];
        /* (std::min): windows.h may define a min macro. */
        EXPECT_EQ(c.szNote, strNote.substr(strNote.size() - (std::min)(strNote.size(), strlen(c.szNote)))) << strNote;
        EXPECT_NE(std::string::npos, strNote.find(strPath)) << strNote;
        // Also called when nothing was opened. It must then write no file, as the check on the
        // folder below shows.
        WDOCUMENT_Close();
        std::string strTitle = c.szName;
        strTitle = strTitle.substr(0, strTitle.find('.'));
        if (c.szText != NULL)
            EXPECT_EQ(c.szText, Saved(run, (strTitle + ".rtf").c_str()).strText);
        else
            EXPECT_FALSE(Exists(run.strFolder));
    }
}

/* ---- Bad arguments, scripted results, no document ---- */

TEST(DocumentBadInput, IsNotedAndRefusedAndWhatWasWrittenStays)
{
    // A call with one argument that must be refused, and the function name its note has to begin
    // with.
    struct Case {
        const char *szFunction;
        int (*pfnCall)(void);
    };
    // Among them are values just past a range (colour index 16, wrapping 6, colour 0x1000000),
    // NULL texts, half of a surrogate pair and line ends as symbols, and boxes that do not fit.
    // 500 points are 10000 twips, more than the 9026 between the margins, and 2147483647 overflows
    // an int as soon as it is added to or multiplied by 20, so the check must hold before the
    // arithmetic.
    static const Case cases[] = {
        { "WDOCUMENT_ChangeView", [] { return WDOCUMENT_ChangeView(9); } },
        { "WSETTING_SetOnOff", [] { return WSETTING_SetOnOff(99, 1, 0); } },
        { "WSETTING_SetOnOff", [] { return WSETTING_SetOnOff(42, 1, 2); } },
        { "WFONT_SetFont", [] { return WFONT_SetFont(NULL, 12, 0, 0, 0, 0, 0, 0, 0); } },
        { "WFONT_SetRangeFont", [] { return WFONT_SetRangeFont("Arial", 2000, 0, 0, 0, 0, 0, 0, 0); } },
        { "WFONT_SetFont", [] { return WFONT_SetFont("Arial", 12, 0, 0x1000000, 0, 0, 0, 0, 0); } },
        { "WFONT_SetName", [] { return WFONT_SetName(NULL); } },
        { "WFONT_SetSize", [] { return WFONT_SetSize(0); } },
        { "WFONT_SetColourIndex", [] { return WFONT_SetColourIndex(16); } },
        { "WFONT_SetColour", [] { return WFONT_SetColour(-2); } },
        { "WFONT_SetOnOff", [] { return WFONT_SetOnOff(13, 1); } },
        { "WPARAGRAPH_Align", [] { return WPARAGRAPH_Align(4); } },
        { "WPARAGRAPH_AddShape", [] { return WPARAGRAPH_AddShape(99, 0, 0, 50, 50, 0, 1, 0, 0, 0); } },
        { "WPARAGRAPH_AddShape", [] { return WPARAGRAPH_AddShape(17, 0, 0, 50, 50, 6, 1, 0, 0, 0); } },
        { "WPARAGRAPH_AddShape", [] { return WPARAGRAPH_AddShape(17, 0, 0, 0, 50, 0, 1, 0, 0, 0); } },
        { "WPARAGRAPH_AddPicture", [] { return WPARAGRAPH_AddPicture(NULL, 0, 1, 0, 0, 70, 70, 1, 0); } },
        { "WPARAGRAPH_AddPicture", [] { return WPARAGRAPH_AddPicture("c:\\no such picture.jpg", 0, 1, 0, 0, 70, 70, 1, 0); } },
        { "WTEXT_WriteText", [] { return WTEXT_WriteText(NULL); } },
        { "WTEXT_WriteBorderedText", [] { return WTEXT_WriteBorderedText(NULL, 7, 0, 275, 0, 0, 0, 1, 30, 30); } },
        { "WTEXT_WriteBorderedText", [] { return WTEXT_WriteBorderedText("x", 12, 0, 275, 0, 0, 0, 1, 30, 30); } },
        { "WTEXT_WriteBorderedText", [] { return WTEXT_WriteBorderedText("x", 7, 0, 500, 0, 0, 0, 1, 30, 30); } },
        { "WTEXT_WriteBorderedText", [] { return WTEXT_WriteBorderedText("x", 7, 2147483647, 1, 0, 0, 0, 1, 30, 30); } },
        { "WTEXT_WriteBorderedText", [] { return WTEXT_WriteBorderedText("x", 7, 1, 2147483647, 0, 0, 0, 1, 30, 30); } },
        { "WINSERT_AutoText", [] { return WINSERT_AutoText(NULL); } },
        { "WINSERT_DateTime", [] { return WINSERT_DateTime(NULL, 0, 0); } },
        { "WINSERT_DateTime", [] { return WINSERT_DateTime("dd", 2, 0); } },
        { "WINSERT_Symbol", [] { return WINSERT_Symbol(0, "Arial", 0, -1); } },
        { "WINSERT_Symbol", [] { return WINSERT_Symbol(0xd800, "Arial", 1, -1); } },
        { "WINSERT_Symbol", [] { return WINSERT_Symbol(10, "Arial", 0, -1); } },
        { "WINSERT_Symbol", [] { return WINSERT_Symbol(13, "", 0, -1); } },
        { "WINSERT_HyperLink", [] { return WINSERT_HyperLink(NULL, "tip", "text"); } },
    };
    for (const Case &c : cases) {
        static int (*pfnCall)(void);
        pfnCall = c.pfnCall;
        OutputRun run;
        // Text and a format are in place before the call, and the document is closed after it: a
        // refused call must neither disturb what is there nor keep the document from being saved.
        RtfDocument doc = Written([] {
            WTEXT_WriteText("kept\n");
            WFONT_SetOnOff(1, 1);
            EXPECT_EQ(0, pfnCall());
        }, &run);
        // Covers the whole run from Start on, so it also shows that opening and the two good calls
        // made no note.
        std::vector<std::string> notes = Notes(&run);
        ASSERT_EQ(2u, notes.size()) << c.szFunction << ": one note, then the save's";
        // The name plus 4 characters: "# " before it and ": " behind it.
        EXPECT_EQ("# " + std::string(c.szFunction) + ": ", notes[0].substr(0, strlen(c.szFunction) + 4)) << notes[0];
        EXPECT_EQ("kept\n", doc.strText) << notes[0];
        EXPECT_TRUE(doc.shapes.empty()) << notes[0];
    }
}

TEST(DocumentResults, AScriptedResultStandsAndAFailureDoesNothing)
{
    // A list answers the calls one by one. "1,0,1" fails the second write, which then writes
    // nothing, so "one three" is left. A scripted 1 for the missing picture changes the answer but
    // inserts nothing. An Open answered with something other than 1 opens no document, and the
    // picture call then keeps its usual 1.
    static const struct {
        const char *szResults;
        const char *szText;         /* of Document1 after the calls; NULL: none saved */
        int nPicture;               /* what AddPicture of a missing file answers */
    } cases[] = {
        { "WDOCUMENT_Open=0", NULL, 1 },
        { "WDOCUMENT_Open=2", NULL, 1 },
        { "WTEXT_WriteText=1,0,1", "one three", 0 },
        { "WPARAGRAPH_AddPicture=1", "one two three", 1 },
        { "WDOCUMENT_Close=0", "one two three", 0 },    /* saved at the end instead */
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szResults);
        OutputRun run;
        Start(&run, c.szResults);
        WDOCUMENT_Open(0, 0, "");
        WTEXT_WriteText("one");
        WTEXT_WriteText(" two");
        WTEXT_WriteText(" three");
        EXPECT_EQ(c.nPicture, WPARAGRAPH_AddPicture("c:\\no such picture.jpg", 0, 1, 0, 0, 70, 70, 1, 0));
        WDOCUMENT_Close();
        // Saves what is still open, which is how the text of the case with Close=0 gets to its
        // file.
        StandinShutdown();
        if (c.szText == NULL) {
            EXPECT_FALSE(Exists(run.strFolder));
            continue;
        }
        RtfDocument doc = Saved(run);
        EXPECT_EQ(c.szText, doc.strText);
        EXPECT_TRUE(doc.shapes.empty());
    }
}

/* Entries of every form on one script: what each call answers, what the
   document holds after, and the notes, which name each injected result and
   what follows from it (a plain entry's stay as they were: none). */
TEST(DocumentResults, AnInjectedResultHasTheModelsConsequenceAndIsNamed)
{
    // Forms of a script entry: a plain list by call, "(...)" for calls with matching arguments (_
    // matches whatever is there, * a part of a text), "@2" for the second call and "@2.." from the
    // second on. Entries are separated by ";", and in the last case the @1 entry wins over the
    // plain one. With "@2..=0" the write of "a" succeeds and that of "b" answers 0, so the
    // document holds "a".
    static const struct {
        const char *szResults;
        int anAnswer[5];            /* open "C:\\missing.doc", open "", write "a", write "b", close */
        const char *szText;         /* of Document1 after the calls; NULL: none saved */
        const char *aszNote[6];     /* the journal's notes, in order, less the save's at the close */
    } cases[] = {
        { NULL, { 0, 1, 1, 1, 1 }, "ab",
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened" } },
        { "WDOCUMENT_Open(_, _, \"*missing*\")=1", { 1, 1, 1, 1, 1 }, "ab",
          { "# WDOCUMENT_Open: answered 1 by TOLVANE_RESULTS \"WDOCUMENT_Open(_, _, \\\"*missing*\\\")=1\"",
            "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened",
            "# WDOCUMENT_Open: the scripted result stands: an empty document missing is opened instead" } },
        { "WDOCUMENT_Open(_, _, \"\")=0", { 0, 0, 1, 1, 1 }, NULL,
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened",
            "# WDOCUMENT_Open: answered 0 by TOLVANE_RESULTS \"WDOCUMENT_Open(_, _, \\\"\\\")=0\"",
            "# WDOCUMENT_Open: the scripted result 0 stands: no document is opened (only 1 opens one)",
            "# WTEXT_WriteText: no document is open, as WDOCUMENT_Open was answered 0 by the script: the call does "
            "nothing, nor will the document calls after it until a document is opened",
            "# WDOCUMENT_Close: no document is open" } },
        { "WDOCUMENT_Open@2=2", { 0, 2, 1, 1, 1 }, NULL,
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened",
            "# WDOCUMENT_Open: answered 2 by TOLVANE_RESULTS \"WDOCUMENT_Open@2=2\"",
            "# WDOCUMENT_Open: the scripted result 2 stands: no document is opened (only 1 opens one)",
            "# WTEXT_WriteText: no document is open, as WDOCUMENT_Open was answered 2 by the script: the call does "
            "nothing, nor will the document calls after it until a document is opened",
            "# WDOCUMENT_Close: no document is open" } },
        { "WTEXT_WriteText@2..=0", { 0, 1, 1, 0, 1 }, "a",
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened",
            "# WTEXT_WriteText: answered 0 by TOLVANE_RESULTS \"WTEXT_WriteText@2..=0\"",
            "# WTEXT_WriteText: the scripted result 0 stands: the call does nothing" } },
        { "WTEXT_WriteText(\"a\")=7", { 0, 1, 7, 1, 1 }, "ab",
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened",
            "# WTEXT_WriteText: answered 7 by TOLVANE_RESULTS \"WTEXT_WriteText(\\\"a\\\")=7\"" } },
        { "WTEXT_WriteText=0,1", { 0, 1, 0, 1, 1 }, "b",
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened" } },
        { "WDOCUMENT_Close=0;WDOCUMENT_Close@1=3", { 0, 1, 1, 1, 3 }, "ab",
          { "# WDOCUMENT_Open: C:\\missing.doc not found: no document opened",
            "# WDOCUMENT_Close: answered 3 by TOLVANE_RESULTS \"WDOCUMENT_Close@1=3\"" } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szResults != NULL ? c.szResults : "(none)");
        OutputRun run;
        Start(&run, c.szResults);
        // Initialisers in braces are evaluated from left to right, so the five calls run in the
        // order written; as arguments of a function they would have no fixed order.
        int anAnswer[5] = { WDOCUMENT_Open(0, 0, "C:\\missing.doc"), WDOCUMENT_Open(0, 0, ""), WTEXT_WriteText("a"),
                            WTEXT_WriteText("b"), WDOCUMENT_Close() };
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(c.anAnswer[i], anAnswer[i]) << "call " << i + 1;
        std::vector<std::string> expected;
        // A case names fewer notes than the array holds; the rest of the array is NULL and is
        // passed over.
        for (const char *szNote : c.aszNote)
            if (szNote != NULL)
                expected.push_back(szNote);
        // The save's note has the run's own folder in it and cannot stand in the static table.
        if (c.szText != NULL)
            expected.push_back("# WDOCUMENT_Close: saved Document1 to " + run.strFolder + "\\Document1.rtf");
        // The lists are compared whole, so an extra note or another order fails as well.
        EXPECT_EQ(expected, Notes(&run));
        StandinShutdown();
        if (c.szText == NULL)
            EXPECT_FALSE(Exists(run.strFolder));
        else
            EXPECT_EQ(c.szText, Saved(run).strText);
    }
}

// The scripted answer stands although the folder does not exist: an empty document is opened, and
// it takes its title, Letter, from the path.
TEST(DocumentResults, AScriptedOpenOfAMissingFileOpensAnEmptyOne)
{
    OutputRun run;
    Start(&run, "WDOCUMENT_Open=1");
    EXPECT_EQ(1, WDOCUMENT_Open(0, 0, "c:\\no such folder\\Letter.doc"));
    WTEXT_WriteText("written anyway");
    WDOCUMENT_Close();
    EXPECT_EQ("written anyway", Saved(run, "Letter.rtf").strText);
}

// Without a document the calls still answer 1, as a program that ignores the results would expect.
// Writing and drawing make no note here, while print and close say that no document is open. The
// shutdown then has nothing to save.
TEST(DocumentResults, WithNoDocumentOpenCallsKeepTheirResultAndWriteNothing)
{
    OutputRun run;
    Start(&run);
    EXPECT_EQ(1, WTEXT_WriteText("nowhere"));
    EXPECT_EQ(1, WPARAGRAPH_AddShape(17, 0, 0, 50, 50, 0, 1, 0, 0, 0));
    EXPECT_TRUE(Notes(&run).empty());
    EXPECT_EQ(1, WDOCUMENT_PrintCurrentPage());
    EXPECT_EQ(1, WDOCUMENT_Close());
    std::vector<std::string> notes = Notes(&run);
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ("# WDOCUMENT_PrintCurrentPage: no document is open", notes[0]);
    EXPECT_EQ("# WDOCUMENT_Close: no document is open", notes[1]);
    StandinShutdown();
    EXPECT_FALSE(Exists(run.strFolder));
}

// The third argument of WSETTING_SetOnOff is the scope: 0 for this document, 1 also for those
// opened later. Setting 12 appears as \hyphauto and setting 13 as \widowctrl.
TEST(DocumentSettings, ViewsAndSettingsReachTheDocumentAndWithScope1TheOnesAfter)
{
    OutputRun run;
    RtfDocument doc = Written([] {
        WDOCUMENT_ChangeView(2);
        WSETTING_SetOnOff(12, 1, 0);
        WSETTING_SetOnOff(13, 0, 1);
    }, &run);
    EXPECT_EQ(2, doc.documentWords["viewkind"]) << "outline";
    EXPECT_EQ(1, doc.documentWords["hyphauto"]);
    // count, not operator[], tells a word that is absent from one with the value 0.
    EXPECT_EQ(0u, doc.documentWords.count("widowctrl"));

    // No new Start, so the run's settings live on and this document is Document2. Hyphenation was
    // set for the first alone and is absent again; widow control was put out with scope 1 and
    // stays out.
    WDOCUMENT_Open(0, 0, "");
    WDOCUMENT_Close();
    RtfDocument next = Saved(run, "Document2.rtf");
    EXPECT_EQ(1, next.documentWords["viewkind"]) << "page layout, a new document's";
    EXPECT_EQ(0u, next.documentWords.count("hyphauto"));
    EXPECT_EQ(0u, next.documentWords.count("widowctrl"));
}

TEST(DocumentDrawing, WhatIsNoPictureIsRefused)
{
    // The extension does not make a picture: the content must hold a usable header with a size. A
    // width of 0 in an otherwise readable PNG is refused too. "no frame.jpg" gives its length
    // because one of its bytes is NUL.
    static const struct { const char *szName; std::string strBytes; const char *szWhy; } cases[] = {
        { "words.jpg", "not a picture at all", "is no JPEG or PNG picture" },
        { "cut.jpg", Jpeg(0xc0, 160, 120).substr(0, 20), "is no JPEG or PNG picture" },
        { "no frame.jpg", std::string("\xff\xd8\xff\xda\x00\x02\xff\xd9", 8), "is no JPEG or PNG picture" },
        { "empty.png", Png(0, 10), "is no JPEG or PNG picture" },
    };
    for (const auto &c : cases) {
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture(c.szName, c.strBytes);
        WDOCUMENT_Open(0, 0, "");
        EXPECT_EQ(0, WPARAGRAPH_AddPicture(strPath.c_str(), 0, 1, 0, 0, 70, 70, 1, 0)) << c.szName;
        std::vector<std::string> notes = Notes(&run);
        // One note in all: the open made none, and the refusal is told once.
        ASSERT_EQ(1u, notes.size()) << c.szName;
        EXPECT_EQ("# WPARAGRAPH_AddPicture: the picture " + strPath + " " + c.szWhy + ": nothing inserted", notes[0]);
    }
}

TEST(DocumentOpen, BrokenRtfIsReadAsFarAsItGoes)
{
    static const struct { const char *szName; std::string strRtf; const char *szText; } cases[] = {
        { "unclosed", "{\\rtf1 one\\par two {\\b three", "one\ntwo three" },
        { "closed too often", "{\\rtf1 one}} two}", "one two" },
        { "cut in an escape", "{\\rtf1 caf\\'e", "caf" },
        { "a unicode character with no fallback", "{\\rtf1\\uc0 \\u233 \\u-4064 x}", "\xe9?x" },
        { "binary data longer than the file", "{\\rtf1 a\\bin999999 bc}", "a" },
        { "a font table never ended", "{\\rtf1{\\fonttbl{\\f0 Arial", "" },
        { "deeper than any document", "{\\rtf1 " + std::string(5000, '{') + "deep" + std::string(5000, '}') + "}",
          "deep" },
        { "a huge parameter", "{\\rtf1\\fs99999999999999 big \\cf99999999999 colour}", "big colour" },
        { "\\q after a two-letter word", "{\\rtf1\\ansi\\fs24\\q Hello}", "Hello" },
        { "\\q and words that begin with it", "{\\rtf1\\q a\\qz b\\qcx c\\qc d}", "abcd" },
        { "NUL bytes", std::string("{\\rtf1 a\0b\\'00c\\u0?d}", 20), "abcd" },
        { "a byte-order mark", "\xef\xbb\xbf{\\rtf1 text}", "text" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture("broken.rtf", c.strRtf);
        // Format 1 accepts RTF alone, so the text cannot have come from a fallback to plain text.
        EXPECT_EQ(1, WDOCUMENT_Open(1, 0, strPath.c_str()));
        EXPECT_EQ(1, WDOCUMENT_Close());
        EXPECT_EQ(c.szText, Saved(run, "broken.rtf").strText);
    }
}

TEST(DocumentOpen, EveryDocumentStillOpenIsSavedAtTheEnd)
{
    // None of the three is closed. The opened file keeps its own name and takes no number, so the
    // next untitled document is Document2, not Document3.
    OutputRun run;
    Start(&run);
    std::string strAlign = WriteFixture("aligned.rtf", "{\\rtf1\\ansi\\fs24\\q Hello}");
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("first");
    EXPECT_EQ(1, WDOCUMENT_Open(0, 0, strAlign.c_str()));
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("last");
    StandinShutdown();
    EXPECT_EQ("first", Saved(run, "Document1.rtf").strText);
    EXPECT_EQ("Hello", Saved(run, "aligned.rtf").strText);
    EXPECT_EQ("last", Saved(run, "Document2.rtf").strText);
}

TEST(DocumentFiles, ADeviceIsNoOutputFolder)
{
    // A device name counts in the middle of the path too, and with an extension, as in
    // "nul.txt\\below".
    const struct { const char *szBelow, *szDevice; } cases[] = {
        { "\\NUL", "NUL" }, { "\\nul.txt\\below", "nul.txt" }, { "\\COM1", "COM1" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szBelow);
        OutputRun run;
        Start(&run, NULL, c.szBelow);
        std::vector<std::string> notes = Notes(&run);
        ASSERT_EQ(1u, notes.size());
        EXPECT_NE(std::string::npos, notes[0].find(std::string("a part of it, ") + c.szDevice +
                                                   ", names a device; documents go to")) << notes[0];
    }
}

/* The names in a folder, sorted; none when it is missing. */
std::vector<std::string> FilesIn(const std::string &strFolder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA find;
    HANDLE hFind = FindFirstFileA((strFolder + "\\*").c_str(), &find);
    if (hFind == INVALID_HANDLE_VALUE)
        return names;
    do {
        // Passes over "." and "..", and with them other names that begin with a dot.
        if (find.cFileName[0] != '.')
            names.push_back(find.cFileName);
    } while (FindNextFileA(hFind, &find));
    FindClose(hFind);
    // The order in which a folder lists its files depends on the file system; sorted, the lists
    // can be compared.
    std::sort(names.begin(), names.end());
    return names;
}

/* A save killed while its temporary file was there leaves it: the first
   save into that folder (or snapshot) removes such files, but none that a
   save still writing holds (open, shared with nobody), nor anything else. */
TEST(DocumentFiles, TheFirstSaveRemovesTheTemporariesKilledSavesLeft)
{
    // To be removed, a name must be "~tolvane-", two numbers joined by "-", and ".tmp", nothing
    // more. The others each miss by one thing: no numbers, something behind the .tmp, or no "~".
    // Windows wildcards can match ".tmpx" for "*.tmp" through the short name, so that one is worth
    // its line.
    static const struct { const char *szName; bool bHeld, bFolder, bRemoved; } files[] = {
        { "~tolvane-4000-1.tmp", false, false, true },
        { "~tolvane-4000-2.tmp", true, false, false },      /* a save still writing */
        { "~tolvane-4000-3.tmp", false, true, false },      /* a folder */
        { "~tolvane-notes.tmp", false, false, false },
        { "~tolvane-4000-4.tmp.rtf", false, false, false },
        { "~tolvane-4000-5.tmpx", false, false, false },
        { "tolvane-4000-6.tmp", false, false, false },
    };
    for (bool bSnapshots : { false, true }) {
        SCOPED_TRACE(bSnapshots ? "the snapshots' folder" : "the output folder");
        OutputRun run;
        run.strFolder = NewTempPath("documents", "");
        std::string strFolder = bSnapshots ? NewTempPath("snapshots", "") : run.strFolder;
        ASSERT_TRUE(CreateDirectoryA(strFolder.c_str(), NULL));
        std::vector<std::string> kept;
        // Opened with share mode 0, as a save still writing has its file. The handle must stay
        // open until the folder has been listed, or the file could be deleted like the rest.
        HANDLE hHeld = INVALID_HANDLE_VALUE;
        for (const auto &f : files) {
            std::string strPath = strFolder + "\\" + f.szName;
            if (f.bFolder)
                ASSERT_TRUE(CreateDirectoryA(strPath.c_str(), NULL));
            else if (f.bHeld)
                hHeld = CreateFileA(strPath.c_str(), GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
            else
                ASSERT_TRUE(WriteFileBytes(strPath, "{\\rtf1 half a docu"));
            if (!f.bRemoved)
                kept.push_back(f.szName);
        }
        ASSERT_NE(INVALID_HANDLE_VALUE, hHeld);
        // The save and the snapshot give the document the same file name, so one expected list
        // serves both rounds.
        kept.push_back("Document1.rtf");
        std::sort(kept.begin(), kept.end());

        StartIn(&run, run.strFolder, bSnapshots ? strFolder.c_str() : NULL);
        WDOCUMENT_Open(0, 0, "");
        WTEXT_WriteText("whole");
        EXPECT_EQ(1, WDOCUMENT_Close());
        EXPECT_EQ(kept, FilesIn(strFolder));
        std::vector<std::string> notes = Notes(&run);
        // In the output folder the removal is noted ahead of the save. In the snapshots' folder it
        // happens silently, because snapshots must leave the journal as it would be without them.
        if (!bSnapshots) {
            ASSERT_EQ(2u, notes.size());
            EXPECT_EQ("# WDOCUMENT_Close: removed 1 temporary files that saves killed before they ended left in "
                      + run.strFolder, notes[0]);
        } else {
            EXPECT_EQ(1u, notes.size()) << "the journal is as without snapshots: " << notes[0];
        }
        CloseHandle(hHeld);
        EXPECT_EQ("whole", Saved(run).strText);
        // Ends this round's configuration, so that the next one starts without its folders.
        StandinConfigure(NULL, NULL);
    }
}

TEST(DocumentFiles, NoTemporaryFileIsLeftBehind)
{
    OutputRun run;
    Start(&run);
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText("text");
    WDOCUMENT_PrintCurrentPage();
    WDOCUMENT_Close();
    // The outer parentheses keep the macro from taking the comma inside the braces as one between
    // its arguments.
    EXPECT_EQ((std::vector<std::string>{ "Document1-print1.rtf", "Document1.rtf" }), FilesIn(run.strFolder));
}

TEST(DocumentBadInput, ACallersTextCannotForgeAJournalLine)
{
    // Looks exactly like a journal line of a successful call. It is put behind a line feed in a
    // path and in an entry name, where an unescaped note would give it a line of its own.
    static const char szForged[] = "WTEXT_WriteText(\"forged\") = 1";
    OutputRun run;
    Start(&run);
    std::string strPath = std::string("c:\\no such\r\n") + szForged + "\n.doc";
    WDOCUMENT_Open(0, 0, strPath.c_str());
    // The open before this one fails, so a document is needed for the entry and the picture to get
    // as far as their notes.
    WDOCUMENT_Open(0, 0, "");
    WINSERT_AutoText((std::string("entry\n") + szForged).c_str());
    WPARAGRAPH_AddPicture(strPath.c_str(), 0, 1, 0, 0, 70, 70, 1, 0);
    std::vector<JournalEntry> entries = JournalTake(&run.journal);
    size_t cNotes = 0;
    for (const JournalEntry &entry : entries) {
        EXPECT_NE(szForged, entry.strLine);
        EXPECT_TRUE(entry.bNote || entry.bReadable) << entry.strLine;
        if (entry.bNote && entry.strLine.find(szForged) != std::string::npos) {
            cNotes++;
            EXPECT_NE(std::string::npos, entry.strLine.find("\\n" + std::string(szForged))) << entry.strLine;
        }
    }
    EXPECT_EQ(3u, cNotes) << "the open, the entry and the picture name the text";
}

TEST(DocumentFormat, NothingLeaksFromOneRunOrParagraphMarkIntoAnother)
{
    // The format changes right after a paragraph has been added, so the marks between the
    // paragraphs sit between unlike runs. Bold or hidden text written without an end of its own
    // would run on into the next paragraph.
    RtfDocument doc = Written([] {
        WTEXT_WriteText("before ");
        WFONT_SetOnOff(1, 1);
        WTEXT_WriteText("bold");
        WPARAGRAPH_Add();
        WFONT_SetOnOff(1, 0);
        WFONT_SetOnOff(12, 1);
        WTEXT_WriteText("hidden");
        WPARAGRAPH_Add();
        WFONT_SetOnOff(12, 0);
        WTEXT_WriteText("after");
    });
    EXPECT_EQ("before bold\nhidden\nafter", doc.strText);
    static const struct { const char *szText; bool bBold, bHidden; } cases[] = {
        { "before", false, false }, { "bold", true, false }, { "hidden", false, true }, { "after", false, false },
    };
    for (const auto &c : cases) {
        const RtfRun *pRun = RunWith(doc, c.szText);
        ASSERT_TRUE(pRun != NULL) << c.szText;
        EXPECT_EQ(c.bBold, pRun->bBold) << c.szText;
        EXPECT_EQ(c.bHidden, pRun->bHidden) << c.szText;
    }
}

/* ---- What real files hold ---- */

namespace {

/* Where pages break, paragraph by paragraph, "|" between: p a page break
   before it, k kept together, n kept with the next, w widow control on, o off. */
std::string PageBreaks(const RtfDocument &doc)
{
    std::string str;
    for (const RtfParagraph &para : doc.paragraphs) {
        // Comparing addresses tells the first paragraph from the others, so there is one bar fewer
        // than there are paragraphs: "|pn|n|n" describes four, the first without a mark.
        if (&para != &doc.paragraphs[0])
            str += '|';
        str += para.bPageBreakBefore ? "p" : "";
        str += para.bKeep ? "k" : "";
        str += para.bKeepNext ? "n" : "";
        // 1 is on and 2 is off; for another value the file says nothing about it and no letter is
        // written.
        str += para.nWidowControl == 1 ? "w" : para.nWidowControl == 2 ? "o" : "";
    }
    return str;
}

} // namespace

TEST(DocumentOpen, WhatAFileHoldsIsKeptAndTextGoesOnAfterIt)
{
    static const struct {
        const char *szName;
        std::string strBytes;
        // The text as UTF-8, with the "+" that the test appends, so a case also shows where
        // writing goes on.
        const char *szUtf8;
        // Pictures or drawings given up; the test looks for the note that says 1.
        int cDropped;
        const char *szPageBreaks;   /* as PageBreaks has them; NULL: none anywhere */
        const char *szKept;         /* RTF the saved file holds as it came (renumbered), or NULL */
    } cases[] = {
        { "Greek as \\u in a Latin font", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 \\u917?\\u955?\\u955?}",
          "\xce\x95\xce\xbb\xce\xbb+", 0 },
        { "Greek bytes of a Greek font", "{\\rtf1\\ansi{\\fonttbl{\\f0\\fcharset161 Arial;}}\\f0 \\'c5\\'eb}",
          "\xce\x95\xce\xbb+", 0 },
        { "Cyrillic bytes of the document's code page", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", "\xd0\x90\xd0\xb1+", 0 },
        { "double-byte Japanese", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", "\xe6\x97\xa5\xe6\x9c\xac+", 0 },
        { "a Mac file", "{\\rtf1\\mac \\'8e}", "\xc3\xa9+", 0 },
        { "an emoji as a pair of \\u", "{\\rtf1\\ansi \\u-10179?\\u-8704?}", "\xf0\x9f\x98\x80+", 0 },
        { "two fallback bytes with \\uc2", "{\\rtf1\\ansi\\uc2\\u26085\\'93\\'fa!}", "\xe6\x97\xa5!+", 0 },
        { "a line and a page break", "{\\rtf1 a\\line b\\page c}", "a\x0b" "b\x0c" "c+", 0 },
        { "a page break before a paragraph", "{\\rtf1 a\\par\\pard\\pagebb b}", "a\nb+", 0, "|p" },
        { "a page break before each paragraph until \\pard",
          "{\\rtf1\\pagebb a\\par b\\par\\pard c\\par\\pagebb\\pagebb0 d}", "a\nb\nc\nd+", 0, "p|p||" },
        { "keeps and widow control", "{\\rtf1\\keep\\keepn\\widctlpar a\\par\\pard\\nowidctlpar b\\par"
          "\\pard\\keepn c\\par\\keepn0 d}", "a\nb\nc\nd+", 0, "knw|o|n|" },
        { "table cells, nested ones and their fallback", "{\\rtf1 a\\cell {b\\nestcell c\\nestcell\\nestrow}"
          "{\\*\\nesttableprops\\nestrow}{\\nonesttables b c\\par}\\cell\\row}", "a\tb\tc\t\t+", 0 },
        { "an inline picture and its fallback", "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 00}}"
          "{\\nonshppict{\\pict\\wmetafile8 00}}b}", "ab+", 1 },
        { "a WMF picture", "{\\rtf1 a{\\pict\\wmetafile8\\picw10\\pich10\r\n0100 0900}b}", "ab+", 0, NULL,
          "{\\pict\\wmetafile8\\picw10\\pich10\r\n0100 0900}" },
        { "an EMF picture and its WMF fallback", "{\\rtf1 a{\\*\\shppict{\\pict\\emfblip 0100}}\r\n"
          "{\\nonshppict{\\pict\\wmetafile8 0200}}b}", "ab+", 0, NULL,
          "{\\*\\shppict{\\pict\\emfblip 0100}}{\\nonshppict{\\pict\\wmetafile8 0200}}" },
        { "a DIB picture as binary", std::string("{\\rtf1 a{\\pict\\dibitmap0\\picw1\\pich1\\bin3 \x00\xff}}b}", 48),
          "ab+", 0, NULL, "{\\pict\\dibitmap0\\picw1\\pich1 00ff7d}" },
        { "a drawn shape, its text in the file's font and colour",
          "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f5 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}a{\\shp{\\*\\shpinst"
          "{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn wzName}{\\sv caf\xe9}}{\\shptxt \\f5\\cf1 boxed}}}b}", "ab+", 0, NULL,
          "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\sp{\\sn wzName}{\\sv caf\\'e9}}{\\shptxt \\f2\\cf2 boxed}}}" },
        { "a drawing object of the old form", "{\\rtf1 a{\\*\\do\\dobxcolumn\\dobypara\\dprect\\dpxsize90\\dpysize90}b}",
          "ab+", 0, NULL, "{\\*\\do\\dobxcolumn\\dobypara\\dprect\\dpxsize90\\dpysize90}" },
        { "an embedded object", "{\\rtf1 a{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}"
          "{\\result{\\pict\\wmetafile8 03}}}b}", "ab+", 0, NULL,
          "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0102}{\\result{\\pict\\wmetafile8 03}}}" },
        { "a shape the file cuts short", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1", "a+", 0, NULL,
          "{\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 1}}}}" },
        { "a shape that is not a group of its own", "{\\rtf1 a{b\\shp{\\*\\shpinst}}c}", "abc+", 1 },
        { "a field inside a link", "{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"https://example.org/\"}{\\fldrslt "
          "{see page {\\field{\\*\\fldinst PAGE}{\\fldrslt 2}}}}}}", "see page 2+", 0 },
        { "UTF-8 text", "h\xc3\xa9llo \xe2\x82\xac", "h\xc3\xa9llo \xe2\x82\xac+", 0 },
        { "UTF-8 text with its mark", "\xef\xbb\xbfh\xc3\xa9llo", "h\xc3\xa9llo+", 0 },
        { "broken UTF-8 after its mark", "\xef\xbb\xbfh\xc3\xa9\xef\xbbllo\xc3", "h\xc3\xa9\xef\xbf\xbdllo\xef\xbf\xbd+", 0 },
        { "UTF-16 text with its mark", std::string("\xff\xfeh\x00\xe9\x00\xac\x20", 8), "h\xc3\xa9\xe2\x82\xac+", 0 },
        { "Windows-1252 text", "h\xe9llo \x80", "h\xc3\xa9llo \xe2\x82\xac+", 0 },
        { "Windows-1252 text of bytes that begin no UTF-8", "a\xfb\xa9\xa9", "a\xc3\xbb\xc2\xa9\xc2\xa9+", 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture("held.rtf", c.strBytes);
        ASSERT_EQ(1, WDOCUMENT_Open(0, 0, strPath.c_str()));
        bool bNoted = false;
        for (const std::string &strNote : Notes(&run))
            bNoted |= strNote.find(": 1 pictures, drawings or objects left out") != std::string::npos;
        EXPECT_EQ(c.cDropped > 0, bNoted);
        WTEXT_WriteText("+");
        WDOCUMENT_Close();
        RtfDocument doc = Saved(run, "held.rtf");
        EXPECT_EQ(c.szUtf8, doc.strUtf8);
        // NULL expects the bars alone, one between each two paragraphs, so a page break that
        // appears from nowhere fails.
        EXPECT_EQ(c.szPageBreaks != NULL ? c.szPageBreaks : std::string(doc.paragraphs.size() - 1, '|'),
                  PageBreaks(doc));
        // Searched for in the bytes of the file, because it is the RTF itself that must have
        // survived, not just what the reader makes of it.
        if (c.szKept != NULL)
            EXPECT_NE(std::string::npos, ReadFileBytes(run.strFolder + "\\held.rtf").find(c.szKept)) << c.szKept;
    }
}

/* A code page the platform lacks is named once and read as the file's
   character set says (Windows-1252 unless \mac, \pc or \pca), never as
   a U+FFFD for each byte. */
TEST(DocumentOpen, AnUnknownCodePageIsNamedAndReadAsTheCharacterSetSays)
{
    // The same é is a different byte in each character set, \xe9 in Windows-1252, \x8e on the Mac
    // and \x82 in code page 437, so a case with the wrong replacement would show another letter.
    // 1200 and 42 are numbers the platform knows, but not for reading a file's bytes, and count as
    // unknown here.
    static const struct { const char *szName; const char *szRtf; const char *szUtf8; const char *szNote; } cases[] = {
        { "1252", "{\\rtf1\\ansicpg1252 caf\xe9 \x80}", "caf\xc3\xa9 \xe2\x82\xac+", NULL },
        { "1251", "{\\rtf1\\ansicpg1251 \xc0\\'e1}", "\xd0\x90\xd0\xb1+", NULL },
        { "125", "{\\rtf1\\ansicpg125 caf\xe9 \x80}", "caf\xc3\xa9 \xe2\x82\xac+",
          "code page 125 is unknown: its text is read as code page 1252" },
        { "99999", "{\\rtf1\\ansi\\ansicpg99999 caf\\'e9}", "caf\xc3\xa9+",
          "code page 99999 is unknown: its text is read as code page 1252" },
        { "1200, UTF-16, which has no bytes of one", "{\\rtf1\\ansicpg1200 caf\xe9}", "caf\xc3\xa9+",
          "code page 1200 is unknown: its text is read as code page 1252" },
        { "42, the symbol fonts'", "{\\rtf1\\ansicpg42 caf\xe9}", "caf\xc3\xa9+",
          "code page 42 is unknown: its text is read as code page 1252" },
        { "0", "{\\rtf1\\ansicpg0 caf\xe9}", "caf\xc3\xa9+",
          "code page 0 is unknown: its text is read as code page 1252" },
        { "125 in a Mac file", "{\\rtf1\\mac\\ansicpg125 caf\x8e}", "caf\xc3\xa9+",
          "code page 125 is unknown: its text is read as code page 10000" },
        { "99999 in a PC file", "{\\rtf1\\pc\\ansicpg99999 caf\x82}", "caf\xc3\xa9+",
          "code page 99999 is unknown: its text is read as code page 437" },
        { "two unknown, one note", "{\\rtf1\\ansicpg125 a\\ansicpg126 caf\xe9}", "acaf\xc3\xa9+",
          "code page 125 is unknown: its text is read as code page 1252" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture("coded.rtf", c.szRtf);
        ASSERT_EQ(1, WDOCUMENT_Open(1, 0, strPath.c_str()));
        std::vector<std::string> notes = Notes(&run);
        // The note on the code page, if there is one, comes before the note that the file was
        // opened. Two unknown pages in one file still make one note, which names the first.
        ASSERT_EQ(c.szNote != NULL ? 2u : 1u, notes.size()) << (notes.empty() ? "no note" : notes[0]);
        if (c.szNote != NULL)
            EXPECT_EQ("# WDOCUMENT_Open: " + strPath + ": " + c.szNote, notes[0]);
        EXPECT_EQ("# WDOCUMENT_Open: " + strPath + " opened as coded", notes.back());
        WTEXT_WriteText("+");
        WDOCUMENT_Close();
        EXPECT_EQ(c.szUtf8, Saved(run, "coded.rtf").strUtf8);
    }
}

TEST(DocumentOpen, APageBreakBeforeStaysWithItsPlaceAndKeepsGoOn)
{
    // The break belongs to the place where the page begins. Insert puts an empty paragraph above
    // "two", and that one takes the p; "two" keeps its n. Add copies the n to "three" but no p,
    // which would start another page. Hence "|pn|n|n".
    OutputRun run;
    Start(&run);
    std::string strPath = WriteFixture("breaks.rtf", "{\\rtf1 one\\par\\pard\\pagebb\\keepn two}");
    ASSERT_EQ(1, WDOCUMENT_Open(1, 0, strPath.c_str()));
    WPARAGRAPH_Insert();        /* above "two": it now starts the page */
    WTEXT_WriteText(" more");
    WPARAGRAPH_Add();           /* formatted the same, on the same page */
    WTEXT_WriteText("three");
    WDOCUMENT_Close();
    RtfDocument doc = Saved(run, "breaks.rtf");
    EXPECT_EQ("one\n\ntwo more\nthree", doc.strText);
    EXPECT_EQ("|pn|n|n", PageBreaks(doc));
}

TEST(DocumentOpen, TheFormatsOfAFileAreKeptAndTheLastGoesOn)
{
    OutputRun run;
    Start(&run);
    std::string strPath = WriteFixture("formats.rtf",
        "{\\rtf1\\ansi\\deff1{\\fonttbl{\\f0 Arial;}{\\f1 Courier New;}}{\\colortbl;\\red255\\green0\\blue0;}"
        "{\\i default}\\f0 {\\ul\\ulc1 under}{\\uldb double}{\\ul\\ulnone none}{\\up6 up}{\\dn4 down}{\\up0 level}\\par "
        "\\f1\\fs40\\b Big}");
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, strPath.c_str()));
    WTEXT_WriteText(" more");
    WDOCUMENT_Close();
    RtfDocument doc = Saved(run, "formats.rtf");
    EXPECT_EQ("defaultunderdoublenoneupdownlevel\nBig more", doc.strText);
    /* Begun before the font table, the text is in the default font it names. */
    const RtfRun *pDefault = RunWith(doc, "default");
    ASSERT_TRUE(pDefault != NULL);
    EXPECT_EQ("Courier New", pDefault->strFont);
    static const struct { const char *szText; int nUnderline, nScript; } cases[] = {
        { "under", 1, 0 }, { "double", 2, 0 }, { "none", 0, 0 }, { "up", 0, 1 }, { "down", 0, 2 }, { "level", 0, 0 },
    };
    for (const auto &c : cases) {
        const RtfRun *pRun = RunWith(doc, c.szText);
        ASSERT_TRUE(pRun != NULL) << c.szText;
        EXPECT_EQ(c.nUnderline, pRun->nUnderline) << c.szText;
        EXPECT_EQ(c.nScript, pRun->nScript) << c.szText;
    }
    const RtfRun *pMore = RunWith(doc, " more");
    ASSERT_TRUE(pMore != NULL);
    EXPECT_EQ("Courier New", pMore->strFont);
    EXPECT_EQ(40, pMore->nHalfPoints);
    EXPECT_TRUE(pMore->bBold);
}

TEST(DocumentText, AnyCharacterOfTheFontsCharacterSetComesBack)
{
    // The same kind of bytes stands for different letters by character set: 204 is Cyrillic, 161
    // Greek and 128 Japanese, where two bytes make one character. Set 1, the default, is read like
    // 0 here.
    static const struct { int nCharSet; const char *szWritten, *szUtf8; } cases[] = {
        { 0, "caf\xe9 \x80", "caf\xc3\xa9 \xe2\x82\xac" },
        { 1, "caf\xe9", "caf\xc3\xa9" },
        { 204, "\xc0\xe1", "\xd0\x90\xd0\xb1" },
        { 161, "\xc5\xeb", "\xce\x95\xce\xbb" },
        { 128, "\x93\xfa\x96\x7b", "\xe6\x97\xa5\xe6\x9c\xac" },
    };
    for (const auto &c : cases) {
        // Both values reach the lambda as statics, assigned anew for each case.
        static int nCharSet;
        nCharSet = c.nCharSet;
        static const char *szWritten;
        szWritten = c.szWritten;
        RtfDocument doc = Written([] {
            WFONT_SetFont("Arial", 12, 0, -1, nCharSet, 0, 0, 0, 0);
            WTEXT_WriteText(szWritten);
        });
        EXPECT_EQ(c.szUtf8, doc.strUtf8) << "character set " << c.nCharSet;
    }
}

/* Files LibreOffice, pandoc and AbiWord wrote (tests/data/documents): each
   opened, a text appended, saved, and read back with the tests' reader
   beside the original. */
TEST(DocumentOpen, RealFilesComeBack)
{
    static const char *const aszFiles[] = { "libreoffice.rtf", "pandoc.rtf", "abiword.rtf" };
    // Formats to be found in each of the files, with the words that carry them; the "2" is a
    // superscript.
    static const struct { const char *szText; bool bBold, bItalic; int nUnderline, nScript; } features[] = {
        { "bold", true, false, 0, 0 }, { "italic", false, true, 0, 0 }, { "underlined", false, false, 1, 0 },
        { "2", false, false, 0, 1 },
    };
    for (const char *szFile : aszFiles) {
        SCOPED_TRACE(szFile);
        std::string strPath = std::string(DOCUMENT_DATA) + "/" + szFile;
        // The original is read with the same reader, so what is compared is two readings and not
        // the differing RTF of the programs.
        RtfDocument original = ReadRtf(ReadFileBytes(strPath));
        ASSERT_TRUE(original.bParsed) << original.strProblem;
        OutputRun run;
        Start(&run);
        ASSERT_EQ(1, WDOCUMENT_Open(1, 1, strPath.c_str()));
        WDOCUMENT_Close();
        std::string strTitle = std::string(szFile).substr(0, strlen(szFile) - 4);
        RtfDocument saved = Saved(run, (strTitle + ".rtf").c_str());
        EXPECT_EQ(original.strUtf8, saved.strUtf8);
        // The texts are listed one by one so that a reader that missed them in both files would
        // not pass the comparison above. "One line\x0b" is a literal of its own because the 'a' of
        // "and" would otherwise be read as another hex digit.
        for (const char *szKept : { "\xce\x95\xce\xbb\xce\xbb", "\xe6\x97\xa5\xe6\x9c\xac", "caf\xc3\xa9",
                                    "\xf0\x9f\x98\x80", "One line\x0b" "and the next", "cell A", "\tcell B" })
            EXPECT_NE(std::string::npos, saved.strUtf8.find(szKept)) << szKept;
        for (const auto &f : features) {
            const RtfRun *pRun = NULL;
            for (const RtfParagraph &para : saved.paragraphs)
                for (const RtfRun &r : para.runs)
                    if (pRun == NULL && r.strText == f.szText)
                        pRun = &r;
            ASSERT_TRUE(pRun != NULL) << f.szText;
            EXPECT_EQ(f.bBold, pRun->bBold) << f.szText;
            EXPECT_EQ(f.bItalic, pRun->bItalic) << f.szText;
            EXPECT_EQ(f.nUnderline, pRun->nUnderline) << f.szText;
            EXPECT_EQ(f.nScript, pRun->nScript) << f.szText;
        }
        ASSERT_EQ(1u, saved.fields.size());
        EXPECT_NE(std::string::npos, saved.fields[0].strInstruction.find("https://example.org/"));
        EXPECT_EQ(original.fields.size(), saved.fields.size());

        /* What is written after the open goes on at the end, as the end looks. */
        Start(&run);
        // Opened for writing this time; the first round was read-only and tested the copy alone.
        WDOCUMENT_Open(1, 0, strPath.c_str());
        WTEXT_WriteText(" More.");
        WDOCUMENT_Close();
        RtfDocument appended = Saved(run, (strTitle + ".rtf").c_str());
        EXPECT_EQ(original.strUtf8 + " More.", appended.strUtf8);
        const RtfParagraph &last = appended.paragraphs.back();
        ASSERT_GE(last.runs.size(), 1u);
        const RtfRun *pEnd = RunWith(appended, "The end.");
        const RtfRun *pMore = RunWith(appended, " More.");
        ASSERT_TRUE(pEnd != NULL && pMore != NULL);
        // Font, size and weight are those of the document's last words, so the text goes on as the
        // end looks and not as a new document would.
        EXPECT_EQ(pEnd->strFont, pMore->strFont);
        EXPECT_EQ(pEnd->nHalfPoints, pMore->nHalfPoints);
        EXPECT_EQ(pEnd->bBold, pMore->bBold);
    }
}

namespace {

/* Each group of the RTF that begins with szStart, whole. */
std::vector<std::string> GroupsBeginning(const std::string &strRtf, const char *szStart)
{
    std::vector<std::string> groups;
    // Goes on one character behind the last start, not behind the group, so a group inside another
    // with the same beginning is found as well.
    for (size_t i = strRtf.find(szStart); i != std::string::npos; i = strRtf.find(szStart, i + 1)) {
        int nDepth = 0;
        size_t j = i;
        for (; j < strRtf.size(); j++) {
            // A backslash takes the next character with it, so \{ and \} do not count as braces.
            if (strRtf[j] == '\\')
                j++;
            else if (strRtf[j] == '{')
                nDepth++;
            else if (strRtf[j] == '}' && --nDepth == 0)
                break;
        }
        // Up to and including the closing brace; a group that is not closed runs to the end of the
        // file.
        groups.push_back(strRtf.substr(i, j + 1 - i));
    }
    return groups;
}

} // namespace

/* Files LibreOffice and AbiWord wrote with drawings and pictures the model
   does not draw (tests/data/documents/make-drawings.sh): opened and saved,
   each drawing and picture is in the saved file as it was, where it was. */
TEST(DocumentOpen, RealDrawingsComeBack)
{
    // The counts are checked against the original first, so that a test file or a reader that
    // yields no drawings cannot make the comparisons below empty.
    static const struct { const char *szFile; size_t cShapes, cPictures; } cases[] = {
        { "libreoffice-drawings.rtf", 2, 2 },
        { "abiword-drawings.rtf", 0, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szFile);
        std::string strPath = std::string(DOCUMENT_DATA) + "/" + c.szFile;
        std::string strOriginal = ReadFileBytes(strPath);
        RtfDocument original = ReadRtf(strOriginal);
        ASSERT_TRUE(original.bParsed) << original.strProblem;
        ASSERT_EQ(c.cShapes, original.shapes.size());
        ASSERT_EQ(c.cPictures, original.pictures.size());
        OutputRun run;
        Start(&run);
        ASSERT_EQ(1, WDOCUMENT_Open(1, 1, strPath.c_str()));
        for (const std::string &strNote : Notes(&run))
            EXPECT_EQ(std::string::npos, strNote.find("left out")) << strNote;
        WDOCUMENT_Close();
        std::string strTitle = std::string(c.szFile).substr(0, strlen(c.szFile) - 4);
        std::string strSaved = ReadFileBytes(run.strFolder + "\\" + strTitle + ".rtf");
        RtfDocument saved = ReadRtf(strSaved);
        ASSERT_TRUE(saved.bParsed) << saved.strProblem;

        EXPECT_EQ(original.strUtf8, saved.strUtf8);
        EXPECT_EQ(PageBreaks(original), PageBreaks(saved));
        // Each such group must be in the saved file byte for byte. "{\\pict" also finds the
        // pictures inside the \shppict and \nonshppict groups, so these are compared once more on
        // their own.
        for (const char *szStart : { "{\\shp{", "{\\*\\shppict{", "{\\nonshppict{", "{\\pict" })
            for (const std::string &strGroup : GroupsBeginning(strOriginal, szStart))
                EXPECT_NE(std::string::npos, strSaved.find(strGroup)) << strGroup.substr(0, 200);
        ASSERT_EQ(original.shapes.size(), saved.shapes.size());
        for (size_t i = 0; i < saved.shapes.size(); i++) {
            // The paragraph shows that the shape is still where it was; that its group is in the
            // file somewhere would not.
            EXPECT_EQ(original.shapes[i].iParagraph, saved.shapes[i].iParagraph) << "shape " << i;
            EXPECT_EQ(original.shapes[i].properties, saved.shapes[i].properties) << "shape " << i;
            EXPECT_EQ(original.shapes[i].nRight, saved.shapes[i].nRight) << "shape " << i;
        }
        ASSERT_EQ(original.pictures.size(), saved.pictures.size());
        for (size_t i = 0; i < saved.pictures.size(); i++) {
            EXPECT_EQ(original.pictures[i].iParagraph, saved.pictures[i].iParagraph) << "picture " << i;
            EXPECT_EQ(original.pictures[i].strPictureKind, saved.pictures[i].strPictureKind) << "picture " << i;
            EXPECT_EQ(original.pictures[i].picture, saved.pictures[i].picture) << "picture " << i;
        }
    }
}

/* ---- A kill at any moment ---- */

/* The child of AKillLeavesNoBrokenDocument, in a process of its own
   ("document_tests --save-until-killed FOLDER", taken by main below): saves
   and prints a large document into FOLDER until it is killed. */
[[noreturn]] void SaveUntilKilled(const char *szFolder)
{
    SetEnvironmentVariableA("TOLVANE_OUTPUT", szFolder);
    // The journal goes beside the folder and not into it, as the parent watches the folder for new
    // names and lists its files.
    StandinConfigure(NULL, (std::string(szFolder) + ".journal").c_str());
    // 1001 bytes with the line feed, written 100 times: the parent expects 100 * 1001 bytes in
    // each finished file. Large documents keep the child writing for longer, which makes a kill
    // during a save more likely.
    std::string strLine(1000, 'x');
    strLine += '\n';
    for (;;) {
        WDOCUMENT_Open(0, 0, "");
        for (int i = 0; i < 100; i++)
            WTEXT_WriteText(strLine.c_str());
        WDOCUMENT_PrintCurrentPage();
        WDOCUMENT_Close();
    }
}

/* Whether a save has begun in the folder: its temporary file, or a
   document it finished; with bFinished, only the latter.  (The library's
   probe of the folder as it loads is neither.) */
bool ASaveBegan(const std::string &strFolder, bool bFinished)
{
    // The size is tested first because compare throws when its start lies past the end, as size()
    // - 4 would for a name shorter than 4.
    for (const std::string &strName : FilesIn(strFolder))
        if ((!bFinished && strName.compare(0, 9, "~tolvane-") == 0) ||
            (strName.size() >= 4 && strName.compare(strName.size() - 4, 4, ".rtf") == 0))
            return true;
    return false;
}

TEST(DocumentKill, AKillLeavesNoBrokenDocument)
{
    char szSelf[MAX_PATH];
    GetModuleFileNameA(NULL, szSelf, sizeof szSelf);
    // Whole documents found over the eight rounds. Without the count at the end, a child that
    // saved nothing would let the test pass.
    size_t cWhole = 0;
    srand(GetTickCount());
    for (int nRound = 0; nRound < 8; nRound++) {
        SCOPED_TRACE(nRound);
        std::string strFolder = NewTempPath("killed", "");
        ASSERT_TRUE(CreateDirectoryA(strFolder.c_str(), NULL));
        // Set up before the child starts, so that a file it makes at once is not missed.
        HANDLE hChange = FindFirstChangeNotificationA(strFolder.c_str(), FALSE, FILE_NOTIFY_CHANGE_FILE_NAME);
        ASSERT_NE(INVALID_HANDLE_VALUE, hChange);
        std::string strCommand = std::string("\"") + szSelf + "\" --save-until-killed \"" + strFolder + "\"";
        STARTUPINFOA si;
        PROCESS_INFORMATION pi;
        ZeroMemory(&si, sizeof si);
        si.cb = sizeof si;
        BOOL bStarted = CreateProcessA(NULL, &strCommand[0], NULL, NULL, FALSE, 0, NULL, NULL, &si, &pi);
        // Released before the ASSERT, which leaves the test at once when the process did not
        // start.
        if (!bStarted)
            FindCloseChangeNotification(hChange);
        ASSERT_TRUE(bStarted);

        /* Killed once it saves, however slowly it started, and then at a
           moment picked at random, so that kills land mid-save; every other
           round once a save has finished, so that however slow the machine,
           there are finished documents for the kill to have broken. */
        DWORD dwWait = WAIT_OBJECT_0;
        // dwWait begins as WAIT_OBJECT_0 so that the folder is looked at before the first wait.
        // The loop ends when a save is seen, when the child ends (WAIT_OBJECT_0 + 1), after 30 s
        // without a change, or when waiting fails; the last three leave dwWait at another value.
        while (dwWait == WAIT_OBJECT_0 && !ASaveBegan(strFolder, nRound % 2 == 1)) {
            HANDLE ah[2] = { hChange, pi.hProcess };
            dwWait = WaitForMultipleObjects(2, ah, FALSE, 30000);
            // Armed again before the folder is listed, so that a change made during the listing
            // wakes the next wait.
            FindNextChangeNotification(hChange);
        }
        FindCloseChangeNotification(hChange);
        // 0 to 249 ms, and only when a save was seen; otherwise there is nothing to hit.
        if (dwWait == WAIT_OBJECT_0)
            Sleep(rand() % 250);
        TerminateProcess(pi.hProcess, 9);
        // TerminateProcess returns before the process is gone. Its files are closed when it has
        // ended, and until then they could not be read or removed reliably.
        WaitForSingleObject(pi.hProcess, 10000);
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        const char *szWhy = dwWait == WAIT_TIMEOUT ? "the child saved nothing in 30 s"
                            : dwWait == WAIT_OBJECT_0 + 1 ? "the child ended before it saved"
                            : "waiting for the child's save failed";
        // Comes after the handles are closed and the child is dead, so a failure here leaves no
        // process behind that goes on saving.
        ASSERT_EQ(WAIT_OBJECT_0, dwWait) << szWhy;

        for (const std::string &strName : FilesIn(strFolder)) {
            // Temporary files may be cut short by the kill; a file with its final name may not.
            if (strName.size() < 4 || strName.compare(strName.size() - 4, 4, ".rtf") != 0)
                continue;
            std::string strPath = strFolder + "\\" + strName;
            RtfDocument doc = ReadRtf(ReadFileBytes(strPath));
            EXPECT_TRUE(doc.bParsed) << strPath << " after a kill: " << doc.strProblem;
            EXPECT_EQ(100u * 1001, doc.strText.size()) << strPath;
            cWhole += doc.bParsed;
        }

        /* The next save into the folder removes the temporary file the kill left. */
        SetEnvironmentVariableA("TOLVANE_OUTPUT", strFolder.c_str());
        // Configured in this process now, for the folder the child was writing to. Its first save
        // is what clears the leftovers.
        StandinConfigure(NULL, NULL);
        SetEnvironmentVariableA("TOLVANE_OUTPUT", NULL);
        WDOCUMENT_Open(0, 0, "");
        EXPECT_EQ(1, WDOCUMENT_Close());
        StandinConfigure(NULL, NULL);
        for (const std::string &strName : FilesIn(strFolder))
            EXPECT_NE(0, strName.compare(0, 9, "~tolvane-")) << strName << " left after the next save";
    }
    EXPECT_GT(cWhole, 0u) << "the child never saved: the test saw no save to break";
}

TEST(DocumentOpen, APictureInTheTextIsKept)
{
    std::string strPng = Png(40, 30), strJpeg = Jpeg(0xc0, 160, 120), strHuge = Png(0x7fffffff, 0x7fffffff);
    // Two lower-case digits a byte, the high half first. The loop variable is unsigned so that a
    // byte above 0x7f gives an index from 0 to 15.
    auto Hex = [](const std::string &str) {
        std::string strHex;
        for (unsigned char b : str) {
            strHex += "0123456789abcdef"[b >> 4];
            strHex += "0123456789abcdef"[b & 15];
        }
        return strHex;
    };
    // The JPEG gives no size in the RTF, so its own pixels count at 15 twips each: 160 x 120
    // becomes 2400 x 1800. The last picture's header claims far more than a page holds and is
    // limited to 9026, the text width.
    const struct { const char *szName; std::string strRtf, strBytes; const char *szKind; int cxGoal, cyGoal; } cases[] = {
        { "a PNG in hex, with its size", "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip\\picw40\\pich30\\picwgoal600\\pichgoal450 "
          + Hex(strPng) + "}}{\\nonshppict{\\pict\\wmetafile8 00}}b}", strPng, "pngblip", 600, 450 },
        { "a JPEG as binary, at 15 twips a pixel", "{\\rtf1 a{\\pict\\jpegblip\\bin" + std::to_string(strJpeg.size())
          + " " + strJpeg + "}b}", strJpeg, "jpegblip", 2400, 1800 },
        { "a header that claims any size", "{\\rtf1 a{\\pict\\pngblip " + Hex(strHuge) + "}b}", strHuge, "pngblip",
          9026, 9026 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.szName);
        OutputRun run;
        Start(&run);
        std::string strPath = WriteFixture("picture.rtf", c.strRtf);
        ASSERT_EQ(1, WDOCUMENT_Open(1, 0, strPath.c_str()));
        for (const std::string &strNote : Notes(&run))
            EXPECT_EQ(std::string::npos, strNote.find("left out")) << strNote;
        WTEXT_WriteText("+");
        WDOCUMENT_Close();
        RtfDocument doc = Saved(run, "picture.rtf");
        EXPECT_EQ("ab+", doc.strText);
        // One picture: the WMF beside the PNG is a fallback for the same one and is neither kept
        // as a second nor noted as left out.
        ASSERT_EQ(1u, doc.pictures.size());
        EXPECT_EQ(c.szKind, doc.pictures[0].strPictureKind);
        EXPECT_EQ(c.cxGoal, doc.pictures[0].pictureWords["picwgoal"]);
        EXPECT_EQ(c.cyGoal, doc.pictures[0].pictureWords["pichgoal"]);
        EXPECT_EQ(std::vector<unsigned char>(c.strBytes.begin(), c.strBytes.end()), doc.pictures[0].picture);
    }
}

/* ---- Snapshots: each document as it stands after each call ---- */

/* The journal with the run's folder named OUT, so that two runs compare. */
std::vector<std::string> JournalLines(OutputRun *pRun)
{
    std::vector<std::string> lines;
    for (const JournalEntry &entry : JournalTake(&pRun->journal)) {
        std::string strLine = entry.strLine;
        // Searches from the start again after each replacement; it ends because "OUT" does not
        // contain the folder's path.
        for (size_t i; (i = strLine.find(pRun->strFolder)) != std::string::npos;)
            strLine.replace(i, pRun->strFolder.size(), "OUT");
        lines.push_back(strLine);
    }
    return lines;
}

/* Each call, and the snapshot that holds what it made. */
static const struct {
    // One call per step, so that a wrong snapshot points to the call that made it.
    void (*pfnCall)(void);
    // The file of the document the call worked on. After Document2 is closed the writing returns
    // to Document1, and Document2's snapshot stays as it was.
    const char *szSnapshot;
    const char *szText;
} aSnapshotSteps[] = {
    { [] { WDOCUMENT_Open(0, 0, ""); }, "Document1.rtf", "" },
    { [] { WTEXT_WriteText("Dear"); }, "Document1.rtf", "Dear" },
    { [] { WFONT_SetOnOff(1, 1); }, "Document1.rtf", "Dear" },
    { [] { WTEXT_WriteText(" reader"); }, "Document1.rtf", "Dear reader" },
    { [] { WDOCUMENT_PrintCurrentPage(); }, "Document1.rtf", "Dear reader" },
    { [] { WDOCUMENT_Open(0, 0, ""); }, "Document2.rtf", "" },
    { [] { WTEXT_WriteText("two"); }, "Document2.rtf", "two" },
    { [] { WDOCUMENT_Close(); }, "Document2.rtf", "two" },
    { [] { WTEXT_WriteText(", again"); }, "Document1.rtf", "Dear reader, again" },
};

TEST(DocumentSnapshots, EachCallLeavesWhatTheDocumentHoldsAndTheJournalAndFilesAsWithout)
{
    // Index 0 holds the run without snapshots, index 1 the run with them; at the end the pairs
    // must be equal.
    std::vector<std::string> journals[2], saved[2];
    std::vector<std::string> files[2];
    for (int bSnapshots = 0; bSnapshots < 2; bSnapshots++) {
        std::string strSnapshots = NewTempPath("snapshots", "");
        // NULL removes the variable. Start passes no snapshot folder of its own and leaves the
        // variable as it is set here.
        SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", bSnapshots ? strSnapshots.c_str() : NULL);
        OutputRun run;
        Start(&run);
        SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", NULL);
        for (const auto &step : aSnapshotSteps) {
            step.pfnCall();
            if (!bSnapshots)
                continue;
            // Read straight after the call, while the document is still open: the snapshot must be
            // whole by the time the call returns.
            RtfDocument doc = ReadRtf(ReadFileBytes(strSnapshots + "\\" + step.szSnapshot));
            EXPECT_TRUE(doc.bParsed) << step.szSnapshot << ": " << doc.strProblem;
            EXPECT_EQ(step.szText, doc.strText) << step.szSnapshot;
        }
        // Document1 is still open at the end of the steps; this saves it, so that both runs have
        // the same files to compare.
        StandinShutdown();
        journals[bSnapshots] = JournalLines(&run);
        files[bSnapshots] = FilesIn(run.strFolder);
        /* The same but for the minute they were saved in, which the two
           runs need not share. */
        for (const std::string &strName : files[bSnapshots]) {
            std::string strSaved = ReadFileBytes(run.strFolder + "\\" + strName);
            // Cuts out the group {\revtim...} with its closing brace. When it is not there, both
            // searches give npos and the file is compared as it is.
            size_t iTime = strSaved.find("{\\revtim"), iEnd = strSaved.find('}', iTime);
            if (iTime != std::string::npos && iEnd != std::string::npos)
                strSaved.erase(iTime, iEnd + 1 - iTime);
            saved[bSnapshots].push_back(strSaved);
        }
        if (bSnapshots) {
            // The document is a temporary, and RunWith's pointer leads into it; it lives until the
            // end of this statement, which is long enough for bBold.
            EXPECT_TRUE(RunWith(ReadRtf(ReadFileBytes(strSnapshots + "\\Document1.rtf")), " reader")->bBold);
            EXPECT_EQ((std::vector<std::string>{ "Document1.rtf", "Document2.rtf" }), FilesIn(strSnapshots))
                << "one file a document, no temporary one left";
        }
    }
    EXPECT_EQ(journals[0], journals[1]);
    EXPECT_EQ(files[0], files[1]);
    EXPECT_EQ(saved[0], saved[1]);
}

TEST(DocumentSnapshots, AFolderThatCannotTakeThemIsNamedAndTheDocumentsAreAsWithout)
{
    // Four folders that will not do: the output folder itself, where snapshots and saved files
    // would share names, a device, a plain file, and a folder whose parent is missing.
    static const struct {
        const char *szBelow;    /* the snapshot folder, below the output folder's */
        const char *szNote;
    } aCases[] = {
        { "", "is the output folder" },
        { "\\NUL", "cannot use" },
        { "\\a file", "no more snapshots" },
        { "\\missing\\below", "no more snapshots" },
    };
    for (const auto &c : aCases) {
        std::string strOutput = NewTempPath("documents", "");
        std::string strSnapshots = strOutput + c.szBelow;
        // Made here, so that a plain file can be put into it for the third case, and so that
        // "missing" is all that is missing in the fourth.
        CreateDirectoryA(strOutput.c_str(), NULL);
        if (strcmp(c.szBelow, "\\a file") == 0)
            fclose(fopen(strSnapshots.c_str(), "wb"));
        OutputRun run;
        StartIn(&run, strOutput, strSnapshots.c_str());
        WDOCUMENT_Open(0, 0, "");
        WTEXT_WriteText("kept");
        WTEXT_WriteText(" whole");
        EXPECT_EQ(1, WDOCUMENT_Close());
        std::vector<std::string> notes = Notes(&run);
        ASSERT_GE(notes.size(), 2u) << c.szBelow;
        EXPECT_NE(std::string::npos, notes[0].find("# TOLVANE_SNAPSHOTS: ")) << notes[0];
        EXPECT_NE(std::string::npos, notes[0].find(c.szNote)) << notes[0];
        // The open and both writes would each have taken a snapshot. The trouble is told once, and
        // the document is saved whole nevertheless.
        EXPECT_EQ(2u, notes.size()) << "one note, then the save's: " << notes[1];
        EXPECT_EQ("kept whole", Saved(run).strText) << c.szBelow;
    }
}

/* ---- Out of memory ---- */

/* Memory for any one text runs out at 256 KiB, far under what these tests
   write, as though the machine had no more: TOLVANE_MEMORY_LIMIT, for the
   stand-in configured after it. */
struct TextLimit {
    TextLimit() { SetEnvironmentVariableA("TOLVANE_MEMORY_LIMIT", "262144"); }
    ~TextLimit()
    {
        SetEnvironmentVariableA("TOLVANE_MEMORY_LIMIT", NULL);
        cbDocTextLimit = 0;
    }
};

TEST(DocumentMemory, AWriteThatCannotBeKeptAnswers0AndWhatWasWrittenStays)
{
    TextLimit limit;
    OutputRun run;
    Start(&run);
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    // Each text fits alone, but together they make 300000 bytes against a limit of 262144. The
    // second write fails and must leave the first as it was.
    std::string strKept(150000, 'a'), strLost(150000, 'b');
    EXPECT_EQ(1, WTEXT_WriteText(strKept.c_str()));
    Notes(&run);
    EXPECT_EQ(0, WTEXT_WriteText(strLost.c_str())) << "the run would outgrow the memory left";
    std::vector<std::string> notes = Notes(&run);
    ASSERT_EQ(1u, notes.size());
    EXPECT_NE(std::string::npos, notes[0].find("WTEXT_WriteText: out of memory")) << notes[0];
    // A short text still fits behind the first, so the failed write did not use up the room or
    // spoil the document.
    EXPECT_EQ(1, WTEXT_WriteText("end"));
    EXPECT_EQ(1, WDOCUMENT_Close());
    EXPECT_EQ(strKept + "end", Saved(run).strText);
}

/* As a person would use it: a limit far under a chunk of the saved RTF
   fails the write that passes it, and the document is saved all the same. */
TEST(DocumentMemory, ASmallLimitFailsTheWriteThatPassesItAndTheDocumentIsSaved)
{
    // 40 bytes fit into 64, 80 do not. The RTF of even this short document is longer than 64
    // bytes, so the save must not be bound by the limit in the way a text is.
    SetEnvironmentVariableA("TOLVANE_MEMORY_LIMIT", "64");
    OutputRun run;
    Start(&run);
    SetEnvironmentVariableA("TOLVANE_MEMORY_LIMIT", NULL);
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    std::string strKept(40, 'a');
    EXPECT_EQ(1, WTEXT_WriteText(strKept.c_str()));
    EXPECT_EQ(0, WTEXT_WriteText(std::string(40, 'b').c_str()));
    EXPECT_EQ(1, WDOCUMENT_Close());
    std::vector<std::string> notes = Notes(&run);
    ASSERT_EQ(2u, notes.size());
    EXPECT_EQ("# WTEXT_WriteText: out of memory: the text is not written, or not whole", notes[0]);
    EXPECT_EQ(strKept, Saved(run).strText);
}

/* Paragraphs written into the open document, cPerCall of them in each of
   cCalls calls: the text they make. */
std::string WriteParagraphs(int cCalls, int cPerCall)
{
    std::string strAll;
    for (int nCall = 0; nCall < cCalls; nCall++) {
        std::string strCall;
        for (int i = 0; i < cPerCall; i++) {
            char sz[128];
            // Numbered through across the calls, 1000 to 1999 in the second call of 1000, so that
            // a paragraph lost, doubled or out of place shows in the comparison.
            snprintf(sz, sizeof sz, "Paragraph %d of a document whose text as RTF is more than the memory left\n",
                     nCall * cPerCall + i);
            strCall += sz;
        }
        EXPECT_EQ(1, WTEXT_WriteText(strCall.c_str()));
        strAll += strCall;
    }
    return strAll;
}

/* Whether a file holds the text whole, which it could not have been made
   in memory to hold; the reader ends the text with the last paragraph's
   line feed or none. */
void ExpectWholeText(const std::string &strPath, std::string strAll)
{
    std::string strFile = ReadFileBytes(strPath);
    // Needs the limit still in force, so it is called while the TextLimit lives. A file no larger
    // than the limit would prove nothing.
    EXPECT_GT(strFile.size(), cbDocTextLimit) << strPath << ": written in one piece, it would not fit";
    RtfDocument doc = ReadRtf(strFile);
    EXPECT_TRUE(doc.bParsed) << strPath << ": " << doc.strProblem;
    std::string strSaved = doc.strText;
    while (!strSaved.empty() && strSaved.back() == '\n')
        strSaved.pop_back();
    // strAll ends in a line feed and must not be empty; the same end has been taken off the saved
    // text.
    strAll.pop_back();
    // Compared with == inside EXPECT_TRUE, so that a failure prints two lengths instead of some
    // 300000 bytes twice.
    EXPECT_TRUE(strSaved == strAll) << strPath << ": " << strSaved.size() << " bytes of text of " << strAll.size();
}

TEST(DocumentMemory, ADocumentLargerThanTheMemoryLeftIsSavedWhole)
{
    TextLimit limit;
    OutputRun run;
    Start(&run);
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    // A paragraph has at least 73 bytes, so 4000 of them pass 262144 bytes in all. The document
    // can hold them because the limit is for one text, and each paragraph is a text of its own.
    std::string strAll = WriteParagraphs(4000, 1);
    EXPECT_EQ(1, WDOCUMENT_Close());
    ExpectWholeText(run.strFolder + "\\Document1.rtf", strAll);
}

/* A snapshot is written as a save is: it too takes no more memory than a
   chunk, and none is given up. */
TEST(DocumentMemory, ADocumentLargerThanTheMemoryLeftIsSnapshotWhole)
{
    std::string strSnapshots = NewTempPath("snapshots", "");
    SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", strSnapshots.c_str());
    TextLimit limit;
    OutputRun run;
    Start(&run);
    SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", NULL);
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    // The same 4000 paragraphs in four calls, as a snapshot of the whole document is written after
    // each call.
    std::string strAll = WriteParagraphs(4, 1000);
    // A note here would mean that a snapshot was given up or a write refused.
    for (const std::string &strNote : Notes(&run))
        ADD_FAILURE() << strNote;
    // Read before the close, so it is the snapshot that holds the whole text, not the final save.
    ExpectWholeText(strSnapshots + "\\Document1.rtf", strAll);
    EXPECT_EQ(1, WDOCUMENT_Close());
}

/* The tests, or the child that AKillLeavesNoBrokenDocument kills. */
int main(int argc, char **argv)
{
    // Taken before gtest sees the arguments. SaveUntilKilled does not return, so the child runs no
    // tests.
    if (argc == 3 && strcmp(argv[1], "--save-until-killed") == 0)
        SaveUntilKilled(argv[2]);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
