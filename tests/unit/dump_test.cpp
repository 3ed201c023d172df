/*
 * dump_test.cpp - a document in words (standin/document/dump.h): what the
 * calls put in a document as its snapshot in that form shows it
 * (TOLVANE_SNAPSHOT_FORMAT=dump) and as tolvane-doc reads the saved file;
 * the JSON form; and the comparison of two documents.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/dump.h"
#include "document/model.h"
#include "document/reading.h"
#include "document/rtf_read.h"
#include "document/text_buffer.h"
#include "journal.h"
#include "json_reader.h"
#include "picture_bytes.h"
#include "rtf_reader.h"
#include "standin.h"
#include "tolvane.h"

namespace {

/* A fresh stand-in, its documents and its snapshots (in the format given,
   NULL leaving it unset) in folders of the run's own. */
struct DumpRun {
    std::string strOutput, strSnapshots;
    JournalReader journal;
};

void Start(DumpRun *pRun, const char *szFormat)
{
    pRun->strOutput = NewTempPath("documents", "");
    pRun->strSnapshots = NewTempPath("snapshots", "");
    std::string strJournal = NewJournalPath("dump");
    SetEnvironmentVariableA("TOLVANE_OUTPUT", pRun->strOutput.c_str());
    SetEnvironmentVariableA("TOLVANE_SNAPSHOTS", pRun->strSnapshots.c_str());
    // A NULL szFormat removes the variable, so the run gets the default format rather than one
    // left over from elsewhere.
    SetEnvironmentVariableA("TOLVANE_SNAPSHOT_FORMAT", szFormat);
    StandinConfigure(NULL, strJournal.c_str());
    // Passing NULL deletes each variable, so that a later test in this process does not pick up
    // the folders or the format of this run.
    for (const char *szName : { "TOLVANE_OUTPUT", "TOLVANE_SNAPSHOTS", "TOLVANE_SNAPSHOT_FORMAT" })
        SetEnvironmentVariableA(szName, NULL);
    JournalReaderStart(&pRun->journal, strJournal);
}

std::vector<std::string> Notes(DumpRun *pRun)
{
    std::vector<std::string> notes;
    for (const JournalEntry &entry : JournalTake(&pRun->journal))
        if (entry.bNote)
            notes.push_back(entry.strLine);
    return notes;
}

// Copies the text out and frees the buffer, so a caller may use the buffer once and must not free
// it again. A buffer nothing was written to has a NULL pch and gives "". The length comes from
// cch, so a NUL byte in the text would not cut it short.
std::string Taken(struct Buffer *pBuf)
{
    EXPECT_FALSE(pBuf->bFailed);
    std::string str(pBuf->pch != NULL ? pBuf->pch : "", pBuf->cch);
    BufferFree(pBuf);
    return str;
}

/* A file read as WDOCUMENT_Open and tolvane-doc read it. */
struct Document *ReadDocument(const std::string &strBytes)
{
    // The caller owns the document and ends it with DocFree. A failed read is reported by
    // EXPECT_EQ, which lets the function go on and return the document; ASSERT_EQ cannot be used
    // in a function that returns a value.
    struct Document *pDoc = DocNew("read");
    int bRtf, cDropped;
    struct RtfUnknownCodePage unknown;
    EXPECT_EQ(DOC_READ_OK, DocReadBytes(pDoc, strBytes.data(), strBytes.size(), 0, &bRtf, &cDropped, &unknown));
    return pDoc;
}

std::string DumpOf(const std::string &strBytes)
{
    struct Document *pDoc = ReadDocument(strBytes);
    struct Buffer out;
    // All zero is the empty buffer that DumpText appends to; without this it would start from
    // whatever was on the stack.
    memset(&out, 0, sizeof out);
    DumpText(pDoc, &out);
    DocFree(pDoc);
    return Taken(&out);
}

/* All but the first line, which names the document and its settings. */
std::string Body(const std::string &strDump)
{
    // A text with no line break at all gives "", so a dump cut down to its first line fails
    // against the expected body instead of passing for one.
    size_t i = strDump.find('\n');
    return i == std::string::npos ? "" : strDump.substr(i + 1);
}

// At file scope because the cases are plain function pointers and cannot capture a path. The test
// fills it before it runs the first case.
std::string strPicture;     /* a PNG file of 40 x 30 pixels, for the drawings' case */

/* An RTF file of another program's: a page break before, a kept shape. */
const char szForeign[] =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green128\\blue0;}"
    "\\pard\\pagebb\\keepn\\f0\\fs21\\cf1\\ul\\ulc1 green{\\shp{\\*\\shpinst\\shpleft0}}\\par}";
// The path of the file holding szForeign, filled by the test in the same way as strPicture.
std::string strForeign;

const struct {
    const char *szName;
    // A lambda converts to this pointer type as long as it captures nothing.
    void (*pfnCalls)(void);     /* on a new document */
    // Compared whole, so each line needs its "\n". Colours are written 0xBBGGRR, with red in the
    // lowest byte: 0x0000ff is red. In these texts a mark has a line of its own where the
    // paragraph does not end in a text of the same format.
    const char *szDump;         /* its snapshot's, less the first line */
    // Where this is false the saved file must still read without an error; its text is just not
    // compared.
    bool bReadBackSame;         /* the saved file reads back to it (a link is saved in the links' look) */
} aDumpCases[] = {
    { "formats",
      [] {
          // The "\n" opens paragraph 2, whose mark takes the format in force at that moment:
          // Arial, bold and coloured. The WFONT_SetFont after it changes the text written from
          // then on but not that mark, so text and mark of paragraph 2 differ.
          WFONT_SetName("Arial");
          WTEXT_WriteText("plain ");
          WFONT_SetOnOff(1, 1);
          WFONT_SetColourIndex(9);
          WTEXT_WriteText("bold red ");
          WFONT_SetOnOff(4, 1);
          WFONT_SetColour(0x123456);
          WFONT_SetOnOff(10, 1);
          // The tab and the vertical tab stay inside the text, shown as \t and \v; the "\n" is
          // what ends the paragraph.
          WTEXT_WriteText("x\ty\x0bz\n");
          WFONT_SetFont("Courier New", 9, 0, -1, 0, 1, 0, 1, 1);
          // The single byte E9 comes out as the two UTF-8 bytes C3 A9, and the quotes and the
          // backslash come out escaped.
          WTEXT_WriteText("caf\xe9 \"q\" \\");
      },
      "paragraph 1: left\n"
      "  text \"plain \": Arial 12\n"
      "  text \"bold red \": Arial 12, colour 0x0000ff (red), bold\n"
      "  text \"x\\ty\\vz\": Arial 12, colour 0x123456, bold, superscript, underline double\n"
      "paragraph 2: left\n"
      "  text \"caf\xc3\xa9 \\\"q\\\" \\\\\": Courier New 9, italic, strikethrough, kerning\n"
      "  mark: Arial 12, colour 0x123456, bold, superscript, underline double\n",
      true },
    { "paragraphs",
      [] {
          // The box brings its own alignment, right, and leaves the one set here alone: the
          // paragraphs after it are centred again.
          WPARAGRAPH_Align(1);
          WTEXT_WriteText("centred\n");
          WTEXT_WriteBorderedText("boxed", 3, 10, 200, 0xc0c0c0, -1, 1, 2, 4, 2);
          WTEXT_WriteText("after\n\x0c" "next page");
      },
      "paragraph 1: centre\n"
      "  text \"centred\": Times New Roman 12\n"
      "paragraph 2: right, box at 10, 200 wide, border double 0x000000 (black), shading 0xc0c0c0 (silver), "
      "box shadow, padding 4 across, 2 down\n"
      "  text \"boxed\": Times New Roman 12\n"
      "paragraph 3: centre\n"
      "  text \"after\": Times New Roman 12\n"
      "paragraph 4: centre\n"
      "  text \"\\fnext page\": Times New Roman 12\n",
      false },    /* the reader takes no boxes */
    { "fields and symbols",
      [] {
          // The inner quotes make the whole date format literal, so the field shows the same words
          // on whatever day the test runs.
          WINSERT_DateTime("'on the day'", 0, 0);
          WINSERT_HyperLink("https://example.org/", "a tip", "the site");
          // A symbol without a font is a Unicode character and is shown as U+20AC in the current
          // font; one with a font is a code within that font, shown as 0xB7.
          WINSERT_Symbol(0x20ac, "", 1, -1);
          WINSERT_Symbol(0xb7, "Symbol", 0, 0x008000);
      },
      "paragraph 1: left\n"
      "  date field \"'on the day'\" showing \"on the day\": Times New Roman 12\n"
      "  link \"https://example.org/\" tip \"a tip\" showing \"the site\": Times New Roman 12\n"
      "  symbol U+20AC: Times New Roman 12\n"
      "  symbol 0xB7: Symbol 12, colour 0x008000 (green)\n"
      "  mark: Times New Roman 12\n",
      false },
    { "drawings",
      [] {
          // The line break leaves an empty paragraph 2 at the end, yet both drawings are expected
          // under paragraph 1, which has the text.
          WTEXT_WriteText("anchor\n");
          WPARAGRAPH_AddShape(17, 10, 20, 100, 50, 1, 1, -1, 0xff, 1);
          // The size comes from the file: 40 x 30 pixels at three quarters of a point each, as at
          // 96 pixels to the inch, make 30 x 22.5 points.
          WPARAGRAPH_AddPicture(strPicture.c_str(), 2, 1, 0, 5, 0, 0, 4, 0);
          WPARAGRAPH_AddShape(99, 0, 0, 1, 1, 0, 0, -1, -1, 0);     /* refused: no such shape */
      },
      "paragraph 1: left\n"
      "  text \"anchor\": Times New Roman 12\n"
      "  shape five-pointed star, 100 x 50 points, at 10, 20, wrap square, filled 0x0000ff (red), "
      "line 0x000000 (black) 1 point, shadow\n"
      "  picture PNG 40 x 30 pixels, 30 x 22.5 points, at 0, 5, wrap top and bottom, line 0x000000 (black) 2 points\n"
      "  mark: Times New Roman 12\n"
      "paragraph 2: left\n"
      "  mark: Times New Roman 12\n",
      false },    /* the reader keeps shapes as they came */
    { "another program's file",
      [] {
          WDOCUMENT_Close();
          WDOCUMENT_Open(0, 0, strForeign.c_str());
      },
      "paragraph 1: left, page break before, keep with next\n"
      "  text \"green\": Arial 10.5, colour 0x008000 (green), underline, underline colour 0x008000 (green)\n"
      "  kept 27 bytes \"{\\\\shp{\\\\*\\\\shpinst\\\\shpleft0}}\"\n"
      "  mark: Arial 10.5, colour 0x008000 (green), underline, underline colour 0x008000 (green)\n",
      true },
};

} // namespace

TEST(DocumentDump, EachItemAndFormatInWordsAsTheSnapshotAndTheSavedFileShowIt)
{
    std::string strFolder = NewTempPath("dump-files", "");
    CreateDirectoryA(strFolder.c_str(), NULL);
    strPicture = strFolder + "\\picture.png";
    ASSERT_TRUE(WriteFileBytes(strPicture, Png(40, 30)));
    strForeign = strFolder + "\\Foreign.rtf";
    ASSERT_TRUE(WriteFileBytes(strForeign, szForeign));
    for (const auto &c : aDumpCases) {
        DumpRun run;
        Start(&run, "dump");
        ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
        c.pfnCalls();
        // The title follows from the case's name: one with "file" in it is taken to have opened
        // Foreign.rtf. A new case must keep that word out of its name unless it does the same.
        const char *szTitle = strstr(c.szName, "file") != NULL ? "Foreign" : "Document1";
        std::string strSnapshot = ReadFileBytes(run.strSnapshots + "\\" + szTitle + ".txt");
        EXPECT_EQ(std::string("document \"") + szTitle + "\": page layout view, hyphenation off, widow control on, "
                  "spelling checked", strSnapshot.substr(0, strSnapshot.find('\n'))) << c.szName;
        EXPECT_EQ(c.szDump, Body(strSnapshot)) << c.szName;
        EXPECT_EQ(1, WDOCUMENT_Close());
        std::string strSaved = DumpOf(ReadFileBytes(run.strOutput + "\\" + szTitle + ".rtf"));
        // Bodies are compared because the first lines cannot match: ReadDocument makes its
        // document under the name "read".
        if (c.bReadBackSame)
            EXPECT_EQ(c.szDump, Body(strSaved)) << c.szName << ": saved and read back";
        StandinShutdown();
    }
}

TEST(DocumentDump, TheJsonSnapshotHoldsTheSame)
{
    DumpRun run;
    // Written in capitals, while the snapshot's file ends in .json: the format's name is taken in
    // either case.
    Start(&run, "JSON");
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    WFONT_SetOnOff(2, 1);
    // The control characters 0B and 01 may not stand bare in a JSON string, so they must be
    // written as escapes and come back from the parser as they were.
    WTEXT_WriteText("one\x0b\x01\n");
    WINSERT_HyperLink("https://example.org/", "", "two \"2\"");
    JsonValue doc;
    std::string strWhy;
    ASSERT_TRUE(ParseJson(ReadFileBytes(run.strSnapshots + "\\Document1.json"), &doc, &strWhy)) << strWhy;
    EXPECT_EQ("Document1", JsonMember(doc, "title")->str);
    const JsonValue *pParas = JsonMember(doc, "paragraphs");
    // The "\n" ends the first paragraph and the link falls in a second. The ASSERT stops the test
    // before the indexing below could run past the end.
    ASSERT_TRUE(pParas != NULL && pParas->items.size() == 2);
    const JsonValue &run1 = JsonMember(pParas->items[0], "items")->items[0];
    EXPECT_EQ("one\x0b\x01", JsonMember(run1, "text")->str);
    EXPECT_EQ("italic", JsonMember(*JsonMember(run1, "format"), "attributes")->items[0].str);
    const JsonValue &link = JsonMember(pParas->items[1], "items")->items[0];
    EXPECT_EQ("link", JsonMember(link, "kind")->str);
    EXPECT_EQ("https://example.org/", JsonMember(link, "address")->str);
    EXPECT_EQ("two \"2\"", JsonMember(link, "text")->str);
    EXPECT_EQ(1, WDOCUMENT_Close());
    StandinShutdown();
}

TEST(DocumentDump, AFormatItDoesNotKnowIsNamedAndTheSnapshotsAreRtf)
{
    DumpRun run;
    Start(&run, "words");
    // Taken before any call, so the note on the format has to be the one line the configuring
    // leaves.
    std::vector<std::string> notes = Notes(&run);
    ASSERT_EQ(1u, notes.size());
    EXPECT_EQ("# TOLVANE_SNAPSHOT_FORMAT: \"words\" is none of rtf, dump and json: snapshots are RTF", notes[0]);
    ASSERT_EQ(1, WDOCUMENT_Open(0, 0, ""));
    WTEXT_WriteText("kept");
    EXPECT_EQ("kept", ReadRtf(ReadFileBytes(run.strSnapshots + "\\Document1.rtf")).strText);
    EXPECT_EQ(1, WDOCUMENT_Close());
    StandinShutdown();
}

/* Two documents that differ in one place: what the comparison says. */
TEST(DocumentDump, TheComparisonNamesTheFirstParagraphAndItemThatDiffer)
{
    // Paragraph 2 is three items: "Second, ", the bold "bold" and " end.". After \b0 the first
    // space ends the control word and the second belongs to the text. No \fs is given, so the size
    // is RTF's default of 12 points.
    static const char szBase[] = "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 First line.\\par Second, \\b bold\\b0  end.\\par}";
    static const struct {
        const char *szOther;
        // Paragraphs, items and characters count from 1: " end." and " end!" part at character 5,
        // the space being the first. The "-" line is the first document's item and the "+" line
        // the second's, left empty where it has none.
        const char *szSaid;     /* "" the same */
    } aCases[] = {
        { szBase, "" },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 First line.\\par Second, \\b bold\\b0  end!\\par}",
          "paragraph 2 (\"Second, \"), item 3: the text differs at character 5: \" end.\" against \" end!\"\n"
          "- text \" end.\": Arial 12\n"
          "+ text \" end!\": Arial 12\n" },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 First line.\\par Second, \\b\\i bold\\b0\\i0  end.\\par}",
          "paragraph 2 (\"Second, \"), item 2: (nothing) against italic\n"
          "- text \"bold\": Arial 12, bold\n"
          "+ text \"bold\": Arial 12, bold, italic\n" },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 First line.\\par\\qc Second, \\b bold\\b0  end.\\par}",
          "paragraph 2 (\"Second, \"): left against centre\n" },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 First line.\\par Second, \\b bold\\par}",
          "paragraph 2 (\"Second, \"), item 3: only the first has it\n"
          "- text \" end.\": Arial 12\n"
          "+ \n" },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 First line.\\par Second, \\b bold\\b0  end.\\par More.\\par}",
          "paragraph 3 (\"More.\"): only the second has it (2 paragraphs against 3)\n" },
        { "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Georgia;}}\\f0 First line.\\par Second, \\b bold\\b0  end.\\f1\\par}",
          "paragraph 2 (\"Second, \"), its mark: Arial 12 against Georgia 12\n" },
    };
    // Read once and compared in each case, which relies on DumpCompare leaving it as it was.
    struct Document *pBase = ReadDocument(szBase);
    for (const auto &c : aCases) {
        struct Document *pOther = ReadDocument(c.szOther);
        struct Buffer out;
        memset(&out, 0, sizeof out);
        int bDiffer = DumpCompare(pBase, pOther, &out);
        EXPECT_EQ(c.szSaid, Taken(&out)) << c.szOther;
        // The bool is compared as an int, so DumpCompare has to return exactly 0 or 1, not just
        // something other than zero.
        EXPECT_EQ(c.szSaid[0] != '\0', bDiffer) << c.szOther;
        DocFree(pOther);
    }
    DocFree(pBase);
}
