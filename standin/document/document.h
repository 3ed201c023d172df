/*
 * document.h - the stand-in's model of an open document, shared by the calls
 * that build it (document.cpp), the RTF writer and reader and the pictures.
 *
 * A document is a list of paragraphs; each holds inline items (runs of text,
 * fields, symbols) and the drawings anchored to it.  Texts are UTF-8, so
 * they hold any character: a tab is a tab, U+000B a line break and U+000C a
 * page break within the paragraph.  The callers' 8-bit texts are converted
 * at the calls.  Font names and titles stay the bytes they were given.
 * Sizes of drawings are in twips.
 *
 * Portable: only standard C headers and the seam (seam.h).
 */
#ifndef STANDIN_DOCUMENT_H
#define STANDIN_DOCUMENT_H

#include <stddef.h>
#include <stdint.h>

#include "seam.h"

#define DOC_AUTOMATIC_COLOUR ((DocColour)-1)    /* the reader's default: black */
#define DOC_TWIPS_PER_POINT 20
#define DOC_MAX_TITLE 260               /* bytes, the NUL included */
#define DOC_MAX_HALF_POINTS 3276        /* font sizes: 1638 points */
#define DOC_MAX_FILE (64u * 1024 * 1024)    /* documents and pictures beyond are refused */

/* The platform's character sets that the model names. */
#define DOC_ANSI_CHARSET 0
#define DOC_DEFAULT_CHARSET 1
#define DOC_SYMBOL_CHARSET 2

#define DOC_LINE_BREAK 0x0b
#define DOC_PAGE_BREAK 0x0c

/* A4 with an inch of margin all round. */
#define DOC_PAGE_WIDTH 11906
#define DOC_PAGE_HEIGHT 16838
#define DOC_MARGIN 1440
#define DOC_TEXT_WIDTH (DOC_PAGE_WIDTH - 2 * DOC_MARGIN)
#define DOC_TEXT_HEIGHT (DOC_PAGE_HEIGHT - 2 * DOC_MARGIN)

struct CharFormat {
    int iFont;                  /* into the document's font table */
    int nHalfPoints;
    DocColour crColour;
    int bBold, bItalic, bStrike, bShadow, bOutline, bSmallCaps, bCaps, bHidden, bKerning;
    int nUnderline;             /* enum DocUnderline */
    DocColour crUnderline;      /* DOC_AUTOMATIC_COLOUR: the text's */
    int nScript;                /* 0 normal, 1 superscript, 2 subscript */
    int bNoProof;               /* written while spelling was not checked */
};

enum DocUnderline {
    UL_NONE, UL_SINGLE, UL_DOUBLE, UL_DOTTED, UL_DASH, UL_DASH_DOT, UL_DASH_DOT_DOT, UL_THICK, UL_WAVE,
    UL_WORDS, UL_COUNT
};

enum DocItemKind { ITEM_TEXT, ITEM_DATE, ITEM_HYPERLINK, ITEM_SYMBOL, ITEM_DRAWING };

/* The RTF shape type of a picture. */
#define DOC_SHAPE_PICTURE 75

enum DrawingWrap { WRAP_BESIDE, WRAP_SQUARE, WRAP_TIGHT, WRAP_IN_FRONT, WRAP_TOP_BOTTOM, WRAP_BEHIND, WRAP_COUNT };

struct Drawing {
    int nShapeType;             /* the RTF shapeType; DOC_SHAPE_PICTURE for a picture */
    int xLeft, yTop, cx, cy;    /* twips from the margin and the anchor paragraph's top */
    enum DrawingWrap wrap;
    int bFilled, bLine, bShadow;
    DocColour crFill, crLine;
    int nLineWidth;             /* twips */
    int bJpeg;                  /* picture data: JPEG, else PNG */
    unsigned char *pbPicture;   /* NULL for a shape */
    size_t cbPicture;
    int cxPixels, cyPixels;
    int bInline;                /* a picture in the text, where it stands, not anchored */
};

struct DocItem {
    enum DocItemKind kind;
    struct CharFormat cf;
    char *szText;       /* TEXT, DATE (as shown), HYPERLINK (as shown) */
    size_t cchText, cchTextAlloc;   /* TEXT: its length and room */
    char *szInstr;      /* DATE: the format picture; HYPERLINK: the address */
    char *szTip;        /* HYPERLINK: the screen tip, or NULL */
    int nChar;          /* SYMBOL: a byte in the font's character set, or a Unicode code point */
    int bUnicode;
    struct Drawing *pDrawing;
};

struct ParaFormat {
    int nAlign;                 /* 0 left, 1 centre, 2 right, 3 justified */
    int bBox;                   /* bordered text */
    int nBorderStyle;           /* into the border table */
    int xLeft, cxWidth;         /* the box, twips from the left margin */
    DocColour crShading, crBorder;
    int bBoxShadow;
    int nPadX, nPadY;           /* twips between border and text */
};

struct Paragraph {
    struct ParaFormat pf;
    struct CharFormat cfMark;   /* the paragraph mark's: an empty line is as tall as this */
    struct DocItem *aItems;
    int cItems, cAlloc;
};

struct Font {
    char *szName;
    int nCharSet;
};

struct Document {
    char szTitle[DOC_MAX_TITLE];    /* names its files */
    int bReadOnly;
    int nViewKind;              /* RTF \viewkind */
    int bHyphenate, bWidowControl, bCheckSpelling;
    struct Font *aFonts;
    int cFonts;
    struct Paragraph *aParas;   /* the last one is where writing goes on */
    int cParas, cParasAlloc;
    struct CharFormat cf;       /* for what is written next */
    int cPrints;
};

/* Model building blocks (document.cpp). */
struct Document *DocNew(const char *szTitle);
void DocFree(struct Document *pDoc);
int DocFont(struct Document *pDoc, const char *szName, int nCharSet);
struct Paragraph *DocCurrentParagraph(struct Document *pDoc);
/* These answer 0 when memory ran out: what was there stays, what was being
   added may be in part. */
int DocEndParagraph(struct Document *pDoc);
int DocBreakParagraph(struct Document *pDoc, int bKeepBox);
int DocInsertParagraph(struct Document *pDoc);
/* UTF-8 text; a line feed (or a carriage return, once with a line feed
   after it) ends the paragraph. */
int DocWriteText(struct Document *pDoc, const char *pch, size_t cch);
struct DocItem *DocAddItem(struct Paragraph *pPara, enum DocItemKind kind, const struct CharFormat *pcf);
/* A copy of the drawing as an item of the paragraph, which then owns its
   picture; 0 when memory ran out, and the picture is freed. */
int DocAddDrawing(struct Paragraph *pPara, const struct CharFormat *pcf, const struct Drawing *pDrawing);
char *DocStrDup(const char *sz);

/* A growing text in memory (text_buffer.cpp); bFailed once memory ran out,
   or the sink did not take what was passed on.  With a sink, the text goes
   on to it a chunk at a time instead of growing, so that a text of any size
   takes little memory; pch holds only what is not passed on yet. */
typedef int BufferSink(void *pvSink, const char *pch, size_t cch);     /* 0: not taken */
struct Buffer {
    char *pch;
    size_t cch, cchAlloc;
    int bFailed;
    BufferSink *pfnSink;
    void *pvSink;
};
#define BUFFER_CHUNK (64 * 1024)
void BufferAppend(struct Buffer *pBuf, const char *pch, size_t cch);
void BufferPrintf(struct Buffer *pBuf, const char *szFormat, ...);
/* What is held passed on to the sink (when there is one). */
void BufferFlush(struct Buffer *pBuf);
void BufferFree(struct Buffer *pBuf);
/* Room for cchNeeded bytes at *ppch, growing by doubling: 0 when memory ran out. */
int GrowText(char **ppch, size_t *pcchAlloc, size_t cchNeeded);
/* For tests only, never set by the library: texts (runs, buffers) may not
   grow beyond this many bytes, as if memory ran out there; 0, no limit.  It
   shows what running out of memory does without using it all up. */
extern size_t cbDocTestTextLimit;

/* Characters and code pages (code_pages.cpp). */
/* The code page of a character set: 0 for the symbol set (its bytes are its
   own), 1252 for 0, 1 and sets we do not know. */
unsigned DocCharSetCodePage(int nCharSet);
/* A code point as UTF-8 at the end of the buffer. */
void BufferAppendUtf8(struct Buffer *pBuf, uint32_t nChar);
/* The code point at *ppch (moved past it); U+FFFD for a broken sequence. */
uint32_t Utf8Next(const char **ppch, const char *pchEnd);
/* 8-bit text in a code page (0: a symbol font's, U+F000 on for bytes
   beyond ASCII) as UTF-8; a byte the code page lacks becomes U+FFFD. */
/* One character of a code page, one byte or a lead byte and its second
   (0 is a symbol font's: its bytes become U+F000 + byte); U+FFFD when the
   code page has none. */
uint32_t DocDecodeChar(unsigned nCodePage, const char *pb, size_t cb);
void BufferAppendFromCodePage(struct Buffer *pBuf, unsigned nCodePage, const char *pch, size_t cch);
/* The character in the code page: its bytes (at most 2), 0 when it has none. */
size_t DocEncodeChar(unsigned nCodePage, uint32_t nChar, char *pb);
/* A file's plain text as UTF-8: UTF-8 with or without its mark, UTF-16
   with its mark, else Windows-1252.  0 when it holds a NUL (no text). */
int DocPlainText(const char *pch, size_t cch, struct Buffer *pOut);

/* A string comparison that folds ASCII letters only. */
int DocCompareNoCase(const char *sz1, const char *sz2);

/* The document as RTF (rtf_write.cpp). */
void RtfWrite(const struct Document *pDoc, struct Buffer *pOut);
/* The RTF border control word of a bordered-text style, or NULL. */
const char *RtfBorderWord(int nStyle);

/* An RTF text read into a fresh document (rtf_read.cpp); cDropped counts the
   pictures, drawings and objects it leaves out.  0 when memory ran out and
   some of the text is not in the document. */
int RtfRead(struct Document *pDoc, const char *pch, size_t cch, int *pcDropped);

/* A picture file's contents and pixel size (picture.cpp).  Answers 0 and a
   reason in szWhy when it is no JPEG or PNG picture. */
int PictureLoad(const char *szPath, struct Drawing *pDrawing, char *szWhy, size_t cchWhy);
int PictureSize(const unsigned char *pb, size_t cb, int *pbJpeg, int *pcx, int *pcy);
/* A picture's size in twips made to fit the page's text, keeping its
   proportions, and never less than a twip either way. */
void PictureFitPage(double *pcx, double *pcy);

#endif
