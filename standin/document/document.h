/*
 * document.h - the stand-in's model of an open document, shared by the calls
 * that build it (document.cpp), the RTF writer and reader and the pictures.
 *
 * A document is a list of paragraphs; each holds inline items (runs of text,
 * fields, symbols) and the drawings anchored to it.  Texts are 8-bit
 * Windows-1252, as the callers pass them; sizes of drawings are in twips.
 */
#ifndef STANDIN_DOCUMENT_H
#define STANDIN_DOCUMENT_H

#include <windows.h>

#define DOC_AUTOMATIC_COLOUR ((COLORREF)-1)     /* the reader's default: black */

/* A4 with an inch of margin all round. */
#define DOC_PAGE_WIDTH 11906
#define DOC_PAGE_HEIGHT 16838
#define DOC_MARGIN 1440
#define DOC_TEXT_WIDTH (DOC_PAGE_WIDTH - 2 * DOC_MARGIN)
#define DOC_TEXT_HEIGHT (DOC_PAGE_HEIGHT - 2 * DOC_MARGIN)

struct CharFormat {
    int iFont;                  /* into the document's font table */
    int nHalfPoints;
    COLORREF crColour;
    int bBold, bItalic, bStrike, bShadow, bOutline, bSmallCaps, bCaps, bHidden, bKerning;
    int nUnderline;             /* 0 none, 1 single, 2 double */
    int nScript;                /* 0 normal, 1 superscript, 2 subscript */
    int bNoProof;               /* written while spelling was not checked */
};

enum DocItemKind { ITEM_TEXT, ITEM_DATE, ITEM_HYPERLINK, ITEM_SYMBOL, ITEM_DRAWING };

enum DrawingWrap { WRAP_BESIDE, WRAP_SQUARE, WRAP_TIGHT, WRAP_IN_FRONT, WRAP_TOP_BOTTOM, WRAP_BEHIND, WRAP_COUNT };

struct Drawing {
    int nShapeType;             /* the RTF shapeType; 75 for a picture */
    int xLeft, yTop, cx, cy;    /* twips from the margin and the anchor paragraph's top */
    enum DrawingWrap wrap;
    int bFilled, bLine, bShadow;
    COLORREF crFill, crLine;
    int nLineWidth;             /* twips */
    int bJpeg;                  /* picture data: JPEG, else PNG */
    unsigned char *pbPicture;   /* NULL for a shape */
    DWORD cbPicture;
    int cxPixels, cyPixels;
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
    COLORREF crShading, crBorder;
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
    char szTitle[MAX_PATH];     /* names its files */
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
void DocEndParagraph(struct Document *pDoc);
void DocBreakParagraph(struct Document *pDoc, int bKeepBox);
void DocInsertParagraph(struct Document *pDoc);
void DocWriteText(struct Document *pDoc, const char *pch, size_t cch);
struct DocItem *DocAddItem(struct Paragraph *pPara, enum DocItemKind kind, const struct CharFormat *pcf);
char *DocStrDup(const char *sz);

/* A growing text in memory; bFailed once memory ran out. */
struct Buffer {
    char *pch;
    size_t cch, cchAlloc;
    int bFailed;
};
void BufferAppend(struct Buffer *pBuf, const char *pch, size_t cch);
void BufferPrintf(struct Buffer *pBuf, const char *szFormat, ...);
void BufferFree(struct Buffer *pBuf);

/* The document as RTF (rtf_write.cpp). */
void RtfWrite(const struct Document *pDoc, struct Buffer *pOut);
/* The RTF border control word of a bordered-text style, or NULL. */
const char *RtfBorderWord(int nStyle);

/* An RTF text read into a fresh document (rtf_read.cpp); cDropped counts the
   pictures, drawings and objects it leaves out. */
void RtfRead(struct Document *pDoc, const char *pch, size_t cch, int *pcDropped);

/* A picture file's contents and pixel size (picture.cpp).  Answers 0 and a
   reason in szWhy when it is no JPEG or PNG picture. */
int PictureLoad(const char *szPath, struct Drawing *pDrawing, char *szWhy, size_t cchWhy);
int PictureSize(const unsigned char *pb, DWORD cb, int *pbJpeg, int *pcx, int *pcy);

/* The whole of a file, NUL-terminated; NULL with GetLastError set. */
char *ReadWholeFile(const char *szPath, DWORD *pcb);

#endif
