/*
 * Takes an RTF string apart in one pass and fills an RtfDocument. ReadRtf splits the input into
 * braces, control words, control symbols and plain bytes. ControlWord changes the State on top of
 * a stack with one entry per open group, or the paragraph, field or shape being built; text goes
 * through AddByte, AddCodePoint and AddChar to wherever that State's dest points. EndParagraph and
 * EndGroup move finished pieces from the Parser into the document. A State is lost when its group
 * closes, while what the Parser itself holds outlives the group.
 */
#include "rtf_reader.h"

#include <windows.h>
#include <ctype.h>
#include <stdio.h>
#include <string.h>

namespace {

// Where a group's text goes, as AddChar sorts it. D_SKIP, D_SHP and D_DO have no case there, so
// their text is dropped.
enum Dest { D_TEXT, D_SKIP, D_FONTTBL, D_COLORTBL, D_FLDINST, D_FLDRSLT, D_SHP, D_SN, D_SV, D_PICT, D_SHPRSLT, D_DO };

// Copied for a nested group and dropped at its closing brace, which is how formatting falls back
// to what it was.
struct State {
    Dest dest = D_TEXT;
    RtfRun format;
    unsigned nFontCodePage = 0;     /* 0: the document's */
    int nUc = 1;
    int iFontNumber = 0;
    // Set on the group that opened the object and cleared in the copies for nested groups, so that
    // EndGroup stores the object once, when that very group closes.
    bool bFieldGroup = false, bShapeGroup = false, bPropertyGroup = false, bPictureGroup = false;
};

struct Parser {
    RtfDocument doc;
    std::vector<State> stack;
    std::map<int, std::pair<std::string, int>> fonts;   /* number: name, character set */
    std::vector<RtfColour> colours;
    int nFontNumber = 0, nFontCharSet = 0;
    std::string strFontName;
    // A red of -1 means that no \red has come since the last ";" of the colour table.
    int nRed = -1, nGreen = 0, nBlue = 0;
    RtfParagraph para;
    // The border of para that \brdrw, \brsp and the like now describe; null until a word such as
    // \brdrt picks a side.
    RtfBorder *pSide = nullptr;
    int cSkip = 0;
    // A stack, since fields can nest: text goes to the innermost one, at the back.
    std::vector<RtfField> openFields;
    // Serves both a drawn shape and a picture in the text; either one starts by resetting it.
    RtfShape shape;
    std::string strName, strValue;
    // The first digit of a picture byte, or -1 when the next digit starts a new byte.
    int nHighNibble = -1;
    unsigned nCodePage = 1252;      /* the document's */
    // The first half of a double-byte character that waits for its second, or -1.
    int nLeadByte = -1;
    unsigned nHighSurrogate = 0;
    bool bEscaped = false;          /* the byte came as \'hh: a ";" in it ends no name */
};

// Compares all of a run but its text. A format field added to RtfRun must be added here too, or
// runs that differ only in it are merged.
bool SameFormat(const RtfRun &a, const RtfRun &b)
{
    return a.strFont == b.strFont && a.nFontCharSet == b.nFontCharSet && a.nHalfPoints == b.nHalfPoints
        && a.colour == b.colour && a.bBold == b.bBold && a.bItalic == b.bItalic && a.bStrike == b.bStrike
        && a.bShadow == b.bShadow && a.bOutline == b.bOutline && a.bSmallCaps == b.bSmallCaps && a.bCaps == b.bCaps
        && a.bHidden == b.bHidden && a.bNoProof == b.bNoProof && a.nUnderline == b.nUnderline
        && a.nScript == b.nScript && a.bInField == b.bInField;
}

// Example: 0x2013 takes the three-byte branch and gives e2 80 93.
void AppendUtf8(std::string &str, unsigned n)
{
    if (n < 0x80) {
        str += (char)n;
    } else if (n < 0x800) {
        str += (char)(0xc0 | (n >> 6));
        str += (char)(0x80 | (n & 0x3f));
    } else if (n < 0x10000) {
        str += (char)(0xe0 | (n >> 12));
        str += (char)(0x80 | ((n >> 6) & 0x3f));
        str += (char)(0x80 | (n & 0x3f));
    } else {
        str += (char)(0xf0 | (n >> 18));
        str += (char)(0x80 | ((n >> 12) & 0x3f));
        str += (char)(0x80 | ((n >> 6) & 0x3f));
        str += (char)(0x80 | (n & 0x3f));
    }
}

void AddChar(Parser &p, char c);

/* A character of the text: Windows-1252 in strText, UTF-8 beside it. */
void AddCodePoint(Parser &p, unsigned n)
{
    std::string strUtf8;
    AppendUtf8(strUtf8, n);
    State &s = p.stack.back();
    // A whole character uses up one unit of the fallback, however many UTF-8 bytes it has.
    if (p.cSkip > 0 && (s.dest == D_TEXT || s.dest == D_FLDRSLT)) {
        p.cSkip--;
        return;
    }
    char ach[8];
    int cb = 1;
    ach[0] = (char)n;
    if (n >= 0x80) {
        // Two units, because a character above 0xffff becomes a surrogate pair.
        WCHAR awch[2];
        int cwch = MultiByteToWideChar(CP_UTF8, 0, strUtf8.data(), (int)strUtf8.size(), awch, 2);
        BOOL bLost = FALSE;
        // Without WC_NO_BEST_FIT_CHARS Windows may put in a lookalike and not report a loss. An en
        // dash, 0x2013, has a place of its own and becomes the byte 0x96.
        cb = WideCharToMultiByte(1252, WC_NO_BEST_FIT_CHARS, awch, cwch, ach, sizeof ach, "?", &bLost);
        // Whatever the conversion left in ach, a lost character counts as a single "?".
        if (cb <= 0 || bLost) {
            ach[0] = '?';
            cb = 1;
        }
    }
    int cSkip = p.cSkip;
    p.cSkip = 0;
    for (int i = 0; i < cb; i++)
        AddChar(p, ach[i]);
    p.cSkip = cSkip;
    // AddChar sees only Windows-1252 bytes, so the UTF-8 text is added here, and just for
    // characters that belong to a paragraph.
    if (s.dest == D_TEXT || s.dest == D_FLDRSLT)
        p.para.strUtf8 += strUtf8;
}

/* A byte of text through its font's code page, or the document's. */
void AddByte(Parser &p, unsigned char b)
{
    State &s = p.stack.back();
    // Font names, field instructions, picture digits and the like are kept as raw bytes, not
    // decoded through a code page.
    if (s.dest != D_TEXT && s.dest != D_FLDRSLT) {
        AddChar(p, (char)b);
        return;
    }
    if (b < 0x80) {
        AddCodePoint(p, b);
        return;
    }
    // A code page known from the font's character set goes before the document's.
    unsigned nCodePage = s.nFontCodePage != 0 ? s.nFontCodePage : p.nCodePage;
    if (nCodePage == 42) {      /* a symbol font's bytes */
        // Symbol bytes move to the private use area: 0xb7 becomes U+F0B7.
        AddCodePoint(p, 0xf000 + b);
        return;
    }
    char ab[2] = { (char)b, 0 };
    int cb = 1;
    if (p.nLeadByte >= 0) {
        ab[0] = (char)p.nLeadByte;
        ab[1] = (char)b;
        cb = 2;
        p.nLeadByte = -1;
    } else if (IsDBCSLeadByteEx(nCodePage, b)) {
        // Nothing is added until the second byte comes. In code page 932, 0x82 waits here and 0xa0
        // then completes U+3042.
        p.nLeadByte = b;
        return;
    }
    WCHAR wch;
    // MB_ERR_INVALID_CHARS makes the call fail on bytes the code page does not define; they show
    // up as U+FFFD instead of vanishing.
    AddCodePoint(p, MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, ab, cb, &wch, 1) == 1 ? wch : 0xfffd);
}

void AddChar(Parser &p, char c)
{
    State &s = p.stack.back();
    if (p.cSkip > 0 && (s.dest == D_TEXT || s.dest == D_FLDRSLT)) {
        p.cSkip--;
        return;
    }
    switch (s.dest) {
    case D_FONTTBL:
        if (c == ';' && !p.bEscaped) {
            // ReadRtf has eaten one space after the control word; further ones are cut here.
            size_t i = p.strFontName.find_first_not_of(' ');
            p.fonts[p.nFontNumber] = std::make_pair(i == std::string::npos ? "" : p.strFontName.substr(i), p.nFontCharSet);
            p.strFontName.clear();
        } else {
            p.strFontName += c;
        }
        break;
    case D_COLORTBL:
        // Each ";" ends one entry, and its place in the list is the number \cf uses.
        // ";\red255\green0\blue0;" gives -1 as entry 0 and 0xff0000 as entry 1.
        if (c == ';') {
            p.colours.push_back(p.nRed < 0 ? -1 : RtfRgb(p.nRed, p.nGreen, p.nBlue));
            p.nRed = -1;
            p.nGreen = p.nBlue = 0;
        }
        break;
    case D_FLDINST:
        if (!p.openFields.empty())
            p.openFields.back().strInstruction += c;
        break;
    case D_SN:
        p.strName += c;
        break;
    case D_SV:
        p.strValue += c;
        break;
    case D_SHPRSLT:
        p.shape.strFallback += c;
        break;
    case D_PICT: {
        int n = isdigit((unsigned char)c) ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        // Spaces between the digits are passed over without disturbing a half-read byte.
        if (n < 0)
            break;
        // Two digits make a byte: "4a" is 4 * 16 + 10 = 74.
        if (p.nHighNibble < 0) {
            p.nHighNibble = n;
        } else {
            p.shape.picture.push_back((unsigned char)(p.nHighNibble * 16 + n));
            p.nHighNibble = -1;
        }
        break;
    }
    case D_TEXT:
    case D_FLDRSLT: {
        RtfRun format = s.format;
        format.bInField = s.dest == D_FLDRSLT;
        // A new run starts only where the format changes. As bInField is part of the format, a
        // field's result gets a run apart from the text around it.
        if (p.para.runs.empty() || !SameFormat(p.para.runs.back(), format))
            p.para.runs.push_back(format);
        p.para.runs.back().strText += c;
        p.para.strText += c;
        // The result stands both in the paragraph and in the innermost open field.
        if (format.bInField && !p.openFields.empty())
            p.openFields.back().strResult += c;
        break;
    }
    default:
        break;
    }
}

void EndParagraph(Parser &p)
{
    p.para.mark = p.stack.back().format;
    p.doc.paragraphs.push_back(p.para);
    // Paragraph properties last until \pard, so the next paragraph inherits them, while text, runs
    // and mark start empty. A property added to RtfParagraph must be copied here as well.
    RtfParagraph next;
    next.nAlign = p.para.nAlign;
    next.nLeftIndent = p.para.nLeftIndent;
    next.nRightIndent = p.para.nRightIndent;
    next.top = p.para.top;
    next.bottom = p.para.bottom;
    next.left = p.para.left;
    next.right = p.para.right;
    next.shading = p.para.shading;
    next.bPageBreakBefore = p.para.bPageBreakBefore;
    next.bKeep = p.para.bKeep;
    next.bKeepNext = p.para.bKeepNext;
    next.nWidowControl = p.para.nWidowControl;
    p.para = next;
    p.pSide = nullptr;
}

RtfColour Colour(const Parser &p, int n)
{
    // Entry 0 and numbers beyond the table give the automatic colour.
    return n > 0 && n < (int)p.colours.size() ? p.colours[n] : -1;
}

// Acts on one control word; the order of the tests matters. Words that open a destination come
// first, then those that mean something only inside one, and last the words of ordinary text,
// which the earlier returns keep out of tables, shapes and pictures.
void ControlWord(Parser &p, const std::string &strWord, bool bHasParam, int nParam, bool bStarred)
{
    State &s = p.stack.back();
    RtfRun &f = s.format;
    // A toggle word without a number switches on: \b and \b1 set bold, \b0 clears it.
    bool bOn = !bHasParam || nParam != 0;

    // Groups nested in a skipped one inherit D_SKIP, so the whole subtree is ignored.
    if (s.dest == D_SKIP)
        return;
    // Destinations read here are tested before bStarred, so a form such as \*\fldinst is read and
    // not skipped.
    if (strWord == "fonttbl") { s.dest = D_FONTTBL; return; }
    if (strWord == "colortbl") { s.dest = D_COLORTBL; return; }
    if (strWord == "field") {
        s.bFieldGroup = true;
        p.openFields.push_back(RtfField());
        // The current paragraph is not in the list yet; the list's size is the index it will get.
        p.openFields.back().iParagraph = p.doc.paragraphs.size();
        return;
    }
    if (strWord == "fldinst") { s.dest = D_FLDINST; return; }
    if (strWord == "fldrslt") { s.dest = D_FLDRSLT; return; }
    if (strWord == "shp") {
        s.dest = D_SHP;
        s.bShapeGroup = true;
        p.shape = RtfShape();
        p.shape.iParagraph = p.doc.paragraphs.size();
        return;
    }
    if (strWord == "shppict")
        return;     /* a picture's group: its \pict is read */
    // Holds the picture once more for older readers; reading it would list the picture twice.
    if (strWord == "nonshppict") { s.dest = D_SKIP; return; }
    // A picture in the running text. One inside a shape's property is taken further down and fills
    // that shape's own picture bytes.
    if (strWord == "pict" && (s.dest == D_TEXT || s.dest == D_FLDRSLT)) {
        s.dest = D_PICT;
        s.bPictureGroup = true;
        p.shape = RtfShape();
        p.shape.iParagraph = p.doc.paragraphs.size();
        p.nHighNibble = -1;
        return;
    }
    if (s.dest == D_SHPRSLT || s.dest == D_DO) {
        /* What stands for the shape: a picture, text, an old drawing object. */
        if (strWord == "pict") {
            // Only the presence of the picture is noted; skipping the group keeps its hex digits
            // out of strFallback.
            p.shape.bFallbackPicture = true;
            s.dest = D_SKIP;
        } else if (strWord == "do") {
            s.dest = D_DO;
        } else if (s.dest == D_DO) {
            p.shape.fallbackDrawing[strWord] = bHasParam ? nParam : 1;
        }
        return;
    }
    if (s.dest == D_SHP || s.dest == D_SN || s.dest == D_SV) {
        // \shpinst changes nothing: its group already has the shape's destination by inheritance.
        if (strWord == "shpinst" || strWord == "shprslt") {
            if (strWord == "shprslt")
                s.dest = D_SHPRSLT;
        } else if (strWord == "sp") {
            // The flag stays on the \sp group, while \sn and \sv change dest in groups nested in
            // it. EndGroup joins name and value when the \sp group closes.
            s.bPropertyGroup = true;
            p.strName.clear();
            p.strValue.clear();
        } else if (strWord == "sn") {
            s.dest = D_SN;
        } else if (strWord == "sv") {
            s.dest = D_SV;
        } else if (strWord == "pict") {
            s.dest = D_PICT;
            p.nHighNibble = -1;
        } else if (strWord == "shpleft") p.shape.nLeft = nParam;
        else if (strWord == "shptop") p.shape.nTop = nParam;
        else if (strWord == "shpright") p.shape.nRight = nParam;
        else if (strWord == "shpbottom") p.shape.nBottom = nParam;
        else if (strWord.compare(0, 3, "shp") == 0) p.shape.words[strWord] = bHasParam ? nParam : 1;
        return;
    }
    if (s.dest == D_PICT) {
        // The kind goes by its word alone; other words keep their number, so \picw100 gives
        // pictureWords["picw"] = 100.
        if (strWord == "jpegblip" || strWord == "pngblip" || strWord == "wmetafile" || strWord == "emfblip"
            || strWord == "dibitmap" || strWord == "svgblip")
            p.shape.strPictureKind = strWord;
        else
            p.shape.pictureWords[strWord] = nParam;
        return;
    }
    // "\*" marks a destination that a reader may ignore if it does not know it; one that got this
    // far is ignored with its whole group.
    if (bStarred) { s.dest = D_SKIP; return; }
    if (strWord == "ansicpg" && nParam > 0) { p.nCodePage = (unsigned)nParam; return; }
    if (strWord == "mac") { p.nCodePage = 10000; return; }
    if (strWord == "pc") { p.nCodePage = 437; return; }
    if (strWord == "pca") { p.nCodePage = 850; return; }
    // In the font table \f begins an entry, elsewhere it selects a font, so this must come before
    // the test for \f further down.
    if (s.dest == D_FONTTBL) {
        if (strWord == "f") { p.nFontNumber = nParam; p.nFontCharSet = 0; p.strFontName.clear(); }
        else if (strWord == "fcharset") p.nFontCharSet = nParam;
        return;
    }
    if (s.dest == D_COLORTBL) {
        if (strWord == "red") p.nRed = nParam;
        else if (strWord == "green") p.nGreen = nParam;
        else if (strWord == "blue") p.nBlue = nParam;
        return;
    }
    // "pict" gets this far only inside a field's instruction.
    static const char *const aszSkipped[] = { "info", "stylesheet", "header", "footer", "pict", "object", "footnote" };
    for (const char *sz : aszSkipped)
        if (strWord == sz) { s.dest = D_SKIP; return; }

    if (strWord == "par") { EndParagraph(p); return; }
    // These go through AddCodePoint like typed text and so join a run with the format in force.
    if (strWord == "tab" || strWord == "cell" || strWord == "nestcell") { AddCodePoint(p, '\t'); return; }
    if (strWord == "line") { AddCodePoint(p, 0x0b); return; }
    if (strWord == "page") { AddCodePoint(p, 0x0c); return; }
    if (strWord == "row" || strWord == "sect") { EndParagraph(p); return; }
    static const std::map<std::string, unsigned> symbols = {
        { "endash", 0x2013 }, { "emdash", 0x2014 }, { "lquote", 0x2018 }, { "rquote", 0x2019 },
        { "ldblquote", 0x201c }, { "rdblquote", 0x201d }, { "bullet", 0x2022 },
    };
    auto symbol = symbols.find(strWord);
    if (symbol != symbols.end()) { AddCodePoint(p, symbol->second); return; }
    if (strWord == "u") {
        unsigned n = (unsigned)(nParam < 0 ? nParam + 0x10000 : nParam) & 0xffff;
        if (n >= 0xd800 && n < 0xdc00) {
            p.nHighSurrogate = n;
        } else if (n >= 0xdc00 && n < 0xe000) {
            // A second half counts only after a first: 0xd83d and 0xde00 give 0x10000 + 0xf400 +
            // 0x200 = 0x1f600.
            if (p.nHighSurrogate != 0)
                AddCodePoint(p, 0x10000 + ((p.nHighSurrogate - 0xd800) << 10) + (n - 0xdc00));
            p.nHighSurrogate = 0;
        } else if (n != 0) {
            AddCodePoint(p, n);
        }
        // Set after the character is added; set earlier, it would make AddCodePoint drop the
        // character itself.
        p.cSkip = s.nUc;
        return;
    }
    if (strWord == "uc") { s.nUc = nParam; return; }
    if (strWord == "plain") {
        f = RtfRun();
        auto it = p.fonts.find(0);
        if (it != p.fonts.end()) { f.strFont = it->second.first; f.nFontCharSet = it->second.second; }
        return;
    }
    if (strWord == "f") {
        auto it = p.fonts.find(nParam);
        f.strFont = it != p.fonts.end() ? it->second.first : "?";
        f.nFontCharSet = it != p.fonts.end() ? it->second.second : 0;
        CHARSETINFO csi;
        // Character sets 0 and 1 leave this at 0, so AddByte uses the document's code page.
        s.nFontCodePage = 0;
        // With TCI_SRCCHARSET, TranslateCharsetInfo takes the character set's number in place of a
        // pointer, hence the cast below. Set 128 gives code page 932.
        if (f.nFontCharSet == SYMBOL_CHARSET)
            s.nFontCodePage = 42;
        else if (f.nFontCharSet > DEFAULT_CHARSET
                 && TranslateCharsetInfo((DWORD *)(UINT_PTR)f.nFontCharSet, &csi, TCI_SRCCHARSET))
            s.nFontCodePage = csi.ciACP;
        return;
    }
    if (strWord == "fs") { f.nHalfPoints = nParam; return; }
    if (strWord == "cf") { f.colour = Colour(p, nParam); return; }
    if (strWord == "b") { f.bBold = bOn; return; }
    if (strWord == "i") { f.bItalic = bOn; return; }
    if (strWord == "strike") { f.bStrike = bOn; return; }
    if (strWord == "shad") { f.bShadow = bOn; return; }
    if (strWord == "outl") { f.bOutline = bOn; return; }
    if (strWord == "scaps") { f.bSmallCaps = bOn; return; }
    if (strWord == "caps") { f.bCaps = bOn; return; }
    if (strWord == "v") { f.bHidden = bOn; return; }
    if (strWord == "noproof") { f.bNoProof = bOn; return; }
    if (strWord == "ul") { f.nUnderline = bOn ? 1 : 0; return; }
    if (strWord == "uldb") { f.nUnderline = bOn ? 2 : 0; return; }
    if (strWord == "ulnone") { f.nUnderline = 0; return; }
    if (strWord == "super") { f.nScript = 1; return; }
    if (strWord == "sub") { f.nScript = 2; return; }
    if (strWord == "nosupersub") { f.nScript = 0; return; }

    if (strWord == "pard") {
        // \pard resets properties only. It may come after some of the paragraph's text, which must
        // survive.
        RtfParagraph fresh;
        fresh.strText = p.para.strText;
        fresh.strUtf8 = p.para.strUtf8;
        fresh.runs = p.para.runs;
        p.para = fresh;
        p.pSide = nullptr;
        return;
    }
    if (strWord == "ql") { p.para.nAlign = 0; return; }
    if (strWord == "qc") { p.para.nAlign = 1; return; }
    if (strWord == "qr") { p.para.nAlign = 2; return; }
    if (strWord == "qj") { p.para.nAlign = 3; return; }
    if (strWord == "li") { p.para.nLeftIndent = nParam; return; }
    if (strWord == "ri") { p.para.nRightIndent = nParam; return; }
    if (strWord == "cbpat") { p.para.shading = Colour(p, nParam); return; }
    if (strWord == "pagebb") { p.para.bPageBreakBefore = bOn; return; }
    if (strWord == "keep") { p.para.bKeep = bOn; return; }
    if (strWord == "keepn") { p.para.bKeepNext = bOn; return; }
    if (strWord == "widctlpar") { p.para.nWidowControl = 1; return; }
    if (strWord == "nowidctlpar") { p.para.nWidowControl = 2; return; }
    if (strWord == "brdrt") { p.pSide = &p.para.top; return; }
    if (strWord == "brdrb") { p.pSide = &p.para.bottom; return; }
    if (strWord == "brdrl") { p.pSide = &p.para.left; return; }
    if (strWord == "brdrr") { p.pSide = &p.para.right; return; }
    // While a side is chosen, any word not handled above ends here, known or not. \brdrsh is left
    // out so that a shadow does not replace the line style.
    if (p.pSide != nullptr) {
        if (strWord == "brdrw") p.pSide->nWidth = nParam;
        else if (strWord == "brsp") p.pSide->nSpace = nParam;
        else if (strWord == "brdrcf") p.pSide->colour = Colour(p, nParam);
        else if (strWord.compare(0, 4, "brdr") == 0 && strWord != "brdrsh") p.pSide->strStyle = strWord;
        return;
    }
    // Unhandled words count as the document's own only before the first text or paragraph; later
    // ones are dropped.
    if (p.doc.paragraphs.empty() && p.para.runs.empty())
        p.doc.documentWords[strWord] = bHasParam ? nParam : 1;
}

void EndGroup(Parser &p)
{
    // Copied before the pop, since the flags below belong to the group being closed.
    State s = p.stack.back();
    p.stack.pop_back();
    p.cSkip = 0;
    if (s.bPropertyGroup) {
        // The name loses spaces at both ends, the value only leading ones.
        size_t i = p.strName.find_first_not_of(' ');
        std::string strName = i == std::string::npos ? "" : p.strName.substr(i, p.strName.find_last_not_of(' ') - i + 1);
        i = p.strValue.find_first_not_of(' ');
        p.shape.properties[strName] = i == std::string::npos ? "" : p.strValue.substr(i);
    }
    if (s.bShapeGroup)
        p.doc.shapes.push_back(p.shape);
    if (s.bPictureGroup)
        p.doc.pictures.push_back(p.shape);
    // Fields are stored as they close, so a nested field comes before the one around it.
    if (s.bFieldGroup && !p.openFields.empty()) {
        p.doc.fields.push_back(p.openFields.back());
        p.openFields.pop_back();
    }
}

int Hex(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    c = (char)tolower((unsigned char)c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

} // namespace

RtfDocument ReadRtf(const std::string &strRtf)
{
    Parser p;
    size_t i = 0;
    const size_t cch = strRtf.size();
    while (i < cch && isspace((unsigned char)strRtf[i]))
        i++;
    // The index is at most cch, even for blank input, so compare cannot throw.
    if (strRtf.compare(i, 5, "{\\rtf") != 0) {
        p.doc.strProblem = "does not begin with {\\rtf";
        return p.doc;
    }
    bool bStarred = false, bEnded = false;
    while (i < cch && !bEnded) {
        char c = strRtf[i++];
        if (c == '{') {
            // The outermost group starts from defaults, any other from a copy of its parent.
            State s = p.stack.empty() ? State() : p.stack.back();
            s.bFieldGroup = s.bShapeGroup = s.bPropertyGroup = s.bPictureGroup = false;
            p.stack.push_back(s);
            p.cSkip = 0;
            bStarred = false;
        } else if (c == '}') {
            if (p.stack.empty()) {
                p.doc.strProblem = "a closing brace too many";
                return p.doc;
            }
            EndGroup(p);
            // The closing of the outermost group ends the loop; what follows is checked below.
            bEnded = p.stack.empty();
        } else if (p.stack.empty()) {
            p.doc.strProblem = "text outside the document's group";
            // Line ends in the source are no text; paragraphs come from words such as \par.
            return p.doc;
        } else if (c == '\r' || c == '\n') {
        } else if (c != '\\') {
            AddByte(p, (unsigned char)c);
        } else if (i < cch && isalpha((unsigned char)strRtf[i])) {
            std::string strWord;
            while (i < cch && isalpha((unsigned char)strRtf[i]))
                strWord += strRtf[i++];
            bool bHasParam = false, bNegative = false;
            int nParam = 0;
            if (i < cch && strRtf[i] == '-') { bNegative = true; i++; }
            while (i < cch && isdigit((unsigned char)strRtf[i])) {
                nParam = nParam * 10 + (strRtf[i++] - '0');
                bHasParam = true;
            }
            if (bNegative) nParam = -nParam;
            // One space belongs to the control word as its end; a second one would be text.
            if (i < cch && strRtf[i] == ' ')
                i++;
            // A control word in the fallback counts as one character, but \par still ends its
            // paragraph.
            if (p.cSkip > 0 && strWord != "par") {
                p.cSkip--;
                continue;
            }
            ControlWord(p, strWord, bHasParam, nParam, bStarred);
            bStarred = false;
        } else if (i < cch) {
            char cSymbol = strRtf[i++];
            // Both digits must be there and valid: \'e9 passes on 14 * 16 + 9 = 233.
            if (cSymbol == '\'' && i + 1 < cch && Hex(strRtf[i]) >= 0 && Hex(strRtf[i + 1]) >= 0) {
                p.bEscaped = true;
                AddByte(p, (unsigned char)(Hex(strRtf[i]) * 16 + Hex(strRtf[i + 1])));
                p.bEscaped = false;
                i += 2;
            } else if (cSymbol == '*') {
                bStarred = true;
            } else if (cSymbol == '\\' || cSymbol == '{' || cSymbol == '}') {
                AddByte(p, (unsigned char)cSymbol);
            } else if (cSymbol == '~') {
                AddCodePoint(p, 0xa0);
            }
        }
    }
    if (!bEnded) {
        p.doc.strProblem = "the document's group is not closed";
        return p.doc;
    }
    for (size_t j = i; j < cch; j++) {
        if (!isspace((unsigned char)strRtf[j])) {
            p.doc.strProblem = "text after the document's group";
            return p.doc;
        }
    }
    /* A paragraph mark ends its paragraph: only text after the last one
       makes a paragraph more. */
    if (p.doc.paragraphs.empty() || !p.para.runs.empty()) {
        // No \par closed this paragraph, so its mark gets the default format.
        State last;
        p.para.mark = last.format;
        p.doc.paragraphs.push_back(p.para);
    }
    for (size_t j = 0; j < p.doc.paragraphs.size(); j++) {
        if (j > 0) {
            p.doc.strText += '\n';
            p.doc.strUtf8 += '\n';
        }
        p.doc.strText += p.doc.paragraphs[j].strText;
        p.doc.strUtf8 += p.doc.paragraphs[j].strUtf8;
    }
    // Reached only without a problem; an earlier return leaves this false and gives the reason in
    // strProblem.
    p.doc.bParsed = true;
    return p.doc;
}

std::string ReadFileBytes(const std::string &strPath)
{
    std::string str;
    FILE *pf = fopen(strPath.c_str(), "rb");
    if (pf == NULL)
        return str;
    char ab[4096];
    size_t cb;
    while ((cb = fread(ab, 1, sizeof ab, pf)) > 0)
        str.append(ab, cb);
    fclose(pf);
    return str;
}

bool WriteFileBytes(const std::string &strPath, const std::string &strBytes)
{
    FILE *pf = fopen(strPath.c_str(), "wb");
    if (pf == NULL)
        return false;
    // fclose writes out what is still buffered, so its failure counts too. It stands first in the
    // return so that the file is closed even after a short write.
    bool bWritten = fwrite(strBytes.data(), 1, strBytes.size(), pf) == strBytes.size();
    return fclose(pf) == 0 && bWritten;
}
