/*
 * rtf_reader.h - an RTF document taken apart for the tests, by a reader of
 * their own that shares nothing with the stand-in's writer or reader: it
 * only parses, and keeps what the tests look at.
 */
#ifndef TEST_RTF_READER_H
#define TEST_RTF_READER_H

#include <map>
#include <string>
#include <vector>

/* A colour as red, green and blue; -1 for the automatic one. */
typedef int RtfColour;
inline RtfColour RtfRgb(int r, int g, int b) { return (r << 16) | (g << 8) | b; }

struct RtfRun {
    std::string strText;        /* Windows-1252 bytes ("?" for what it lacks) */
    std::string strFont;
    int nFontCharSet = 0;
    int nHalfPoints = 24;
    RtfColour colour = -1;
    bool bBold = false, bItalic = false, bStrike = false, bShadow = false, bOutline = false;
    bool bSmallCaps = false, bCaps = false, bHidden = false, bNoProof = false;
    int nUnderline = 0;         /* 0 none, 1 single, 2 double */
    int nScript = 0;            /* 0 normal, 1 super, 2 sub */
    bool bInField = false;      /* the shown result of a field */
};

struct RtfBorder {
    std::string strStyle;       /* the control word, e.g. "brdrs"; empty for none */
    int nWidth = 0, nSpace = 0;
    RtfColour colour = -1;
};

struct RtfParagraph {
    std::string strText;
    std::string strUtf8;        /* the same text in any character, as UTF-8 */
    int nAlign = 0;             /* 0 left, 1 centre, 2 right, 3 justified */
    int nLeftIndent = 0, nRightIndent = 0;
    RtfBorder top, bottom, left, right;
    RtfColour shading = -1;
    bool bPageBreakBefore = false, bKeep = false, bKeepNext = false;     /* \pagebb, \keep, \keepn */
    int nWidowControl = 0;      /* 1 \widctlpar, 2 \nowidctlpar, 0 neither */
    std::vector<RtfRun> runs;
    RtfRun mark;                /* the format in force at its \par */
};

struct RtfField {
    std::string strInstruction;
    std::string strResult;
    size_t iParagraph = 0;
};

struct RtfShape {
    int nLeft = 0, nTop = 0, nRight = 0, nBottom = 0;
    std::map<std::string, int> words;       /* shpwr, shpwrk, shpfblwtxt, shpbypara... */
    std::map<std::string, std::string> properties;
    std::string strPictureKind;             /* "jpegblip", "pngblip", "emfblip", "wmetafile"... or empty */
    std::map<std::string, int> pictureWords;  /* picw, pich, picwgoal, pichgoal */
    std::vector<unsigned char> picture;
    size_t iParagraph = 0;
    /* Its \shprslt, for readers that draw no shapes: */
    std::string strFallback;                /* text */
    bool bFallbackPicture = false;
    std::map<std::string, int> fallbackDrawing;     /* the words of an old drawing object (\do) */
};

struct RtfDocument {
    bool bParsed = false;       /* one balanced group starting {\rtf */
    std::string strProblem;
    std::string strText;        /* paragraphs joined by line feeds, fields' results in place;
                                   a line break is \x0b, a page break \x0c, a cell's end a tab */
    std::string strUtf8;        /* the same in any character, as UTF-8 */
    std::vector<RtfParagraph> paragraphs;
    std::vector<RtfField> fields;
    std::vector<RtfShape> shapes;
    std::vector<RtfShape> pictures;         /* in the text: kind, words and bytes */
    std::map<std::string, int> documentWords;   /* viewkind, widowctrl, paperw... */
};

RtfDocument ReadRtf(const std::string &strRtf);

/* The whole of a file; empty when it cannot be read. */
std::string ReadFileBytes(const std::string &strPath);

/* Writes a file afresh with these bytes; false when it cannot. */
bool WriteFileBytes(const std::string &strPath, const std::string &strBytes);

#endif
