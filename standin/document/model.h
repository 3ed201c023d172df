/*
 * model.h - the stand-in's model of an open document, shared by the calls
 * that build it, the RTF writer and reader and the pictures, and the
 * building blocks that grow it (model.cpp).
 *
 * A document is a list of paragraphs; each holds inline items (runs of text,
 * fields, symbols) and the drawings anchored to it.  Texts are UTF-8, so
 * they hold any character: a tab is a tab, U+000B a line break and U+000C a
 * page break within the paragraph.  The callers' 8-bit texts are converted
 * at the calls.  Font names and titles stay the bytes they were given.
 * Sizes of drawings are in twips.
 *
 * The layout is compact, so that a document takes a few bytes a character
 * and a few a run: all the runs' texts in one block, all the items in one
 * array (each paragraph a stretch of it), and each character and paragraph
 * format once in a table of the document, which items and paragraphs index.
 * The rest of the code reaches them through the accessors below.
 *
 * Portable: only standard C headers and the seam (seam.h).
 */
#ifndef STANDIN_MODEL_H
#define STANDIN_MODEL_H

#include <stddef.h>
#include <stdint.h>

#include "seam.h"
#include "format_table.h"

#define DOC_AUTOMATIC_COLOUR ((DocColour)-1)    /* the reader's default: black */
#define DOC_TWIPS_PER_POINT 20
#define DOC_MAX_TITLE 260               /* bytes, the NUL included */
#define DOC_MAX_HALF_POINTS 3276        /* font sizes: 1638 points */
#define DOC_MAX_FILE (64u * 1024 * 1024)    /* documents and pictures beyond are refused */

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

enum DocItemKind { ITEM_TEXT, ITEM_DATE, ITEM_HYPERLINK, ITEM_SYMBOL, ITEM_DRAWING, ITEM_KEPT };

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

/* The fields of the items other than runs of text, which few documents
   have many of: each such item has its own. */
struct DocItemMore {
    char *szText;       /* DATE (as shown), HYPERLINK (as shown); KEPT: the group (rtf_kept.h) */
    size_t cchText, cchTextAlloc;   /* KEPT: its length and room */
    char *szInstr;      /* DATE: the format picture; HYPERLINK: the address */
    char *szTip;        /* HYPERLINK: the screen tip, or NULL */
    int nChar;          /* SYMBOL: a byte in the font's character set, or a Unicode code point */
    int bUnicode;
    struct Drawing *pDrawing;
};

/* An item is 16 bytes (on a 32-bit platform): its format is an index into
   the document's formats, a run's text is in the document's text. */
struct DocItem {
    enum DocItemKind kind;
    int iFormat;                /* into pDoc->charFormats: use DocItemFormat */
    union {
        struct {
            uint32_t ich, cch;  /* TEXT: in pDoc->pchText, a NUL after it: use DocItemText */
        } text;
        struct DocItemMore *pMore;  /* every other kind */
    } u;
};

struct ParaFormat {
    int nAlign;                 /* 0 left, 1 centre, 2 right, 3 justified */
    int bBox;                   /* bordered text */
    int nBorderStyle;           /* into the border table */
    int xLeft, cxWidth;         /* the box, twips from the left margin */
    DocColour crShading, crBorder;
    int bBoxShadow;
    int nPadX, nPadY;           /* twips between border and text */
    /* What a file may say of where pages break; written back as it came. */
    int bPageBreakBefore;       /* it starts a page: it alone, the paragraphs after it do not */
    int bKeepTogether;          /* its lines on one page */
    int bKeepWithNext;          /* on the page of the one after it */
    int nWidowControl;          /* 0 as the document's, 1 on, 2 off */
};

/* A paragraph is 16 bytes: its formats are indexes into the document's
   tables, its items a stretch of the document's one array of items. */
struct Paragraph {
    int iFormat;                /* into pDoc->paraFormats: use DocParaFormat */
    int iMarkFormat;            /* the paragraph mark's (pDoc->charFormats): an empty line is as tall as this */
    int iFirstItem, cItems;     /* in pDoc->aItems: use DocParaItems */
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
    /* Each paragraph's items in turn, in one array: items are added only to
       the last two paragraphs (drawings to the one above the last). */
    struct DocItem *aItems;
    int cItems, cItemsAlloc;
    /* The texts of the runs, one after another, each with a NUL after it. */
    char *pchText;
    size_t cchText, cchTextAlloc;
    struct FormatTable charFormats, paraFormats;    /* each format once */
    struct CharFormat cf;       /* for what is written next */
    int cPrints;
};

/* How the rest of the code reaches the model: never through the fields. */
const struct CharFormat *DocItemFormat(const struct Document *pDoc, const struct DocItem *pItem);
/* The item's text, NUL-terminated, and its length (when pcch is not NULL):
   a run's, a field's as shown, a kept group's; NULL for the other kinds. */
const char *DocItemText(const struct Document *pDoc, const struct DocItem *pItem, size_t *pcch);
/* The fields of an item other than a run of text; NULL for a run. */
struct DocItemMore *DocItemMoreOf(const struct DocItem *pItem);
/* The paragraph's items, pPara->cItems of them. */
struct DocItem *DocParaItems(const struct Document *pDoc, const struct Paragraph *pPara);
const struct ParaFormat *DocParaFormat(const struct Document *pDoc, const struct Paragraph *pPara);
const struct CharFormat *DocMarkFormat(const struct Document *pDoc, const struct Paragraph *pPara);
/* These answer 0 when memory ran out, and the format stays as it was. */
int DocSetItemFormat(struct Document *pDoc, struct DocItem *pItem, const struct CharFormat *pcf);
int DocSetParaFormat(struct Document *pDoc, struct Paragraph *pPara, const struct ParaFormat *ppf);
int DocSetMarkFormat(struct Document *pDoc, struct Paragraph *pPara, const struct CharFormat *pcf);

/* The model's building blocks. */
struct Document *DocNew(const char *szTitle);
void DocFree(struct Document *pDoc);
int DocFont(struct Document *pDoc, const char *szName, int nCharSet);
struct Paragraph *DocCurrentParagraph(struct Document *pDoc);
/* These answer 0 when memory ran out: what was there stays, what was being
   added may be in part. */
int DocEndParagraph(struct Document *pDoc);
int DocBreakParagraph(struct Document *pDoc, int bKeepBox);
int DocInsertParagraph(struct Document *pDoc);
/* DocEndParagraph for a reader that knows pDoc->cf's index in the formats. */
int DocEndParagraphIn(struct Document *pDoc, int iMarkFormat);
/* UTF-8 text; a line feed (or a carriage return, once with a line feed
   after it) ends the paragraph. */
int DocWriteText(struct Document *pDoc, const char *pch, size_t cch);
/* The index of a format equal to *pcf in the document's formats (iHint
   when that is one, as it mostly is for a reader that keeps the last it
   was given), added when new; -1 when memory ran out. */
int DocFormatIndex(struct Document *pDoc, const struct CharFormat *pcf, int iHint);
/* DocWriteText in the format of that index rather than pDoc->cf (which
   still formats the paragraph marks). */
int DocWriteTextIn(struct Document *pDoc, int iFormat, const char *pch, size_t cch);
/* The same for text with no line end (and no NUL), as a reader has it. */
int DocWriteRunIn(struct Document *pDoc, int iFormat, const char *pch, size_t cch);
/* An item at the end of the paragraph (one of the last two), its fields
   other than the kind's and the format's zero (for a kind other than TEXT,
   its DocItemMore); NULL when memory ran out.  The pointer holds until the
   next item is added. */
struct DocItem *DocAddItem(struct Document *pDoc, struct Paragraph *pPara, enum DocItemKind kind,
                           const struct CharFormat *pcf);
/* The paragraph's last item removed, and what it holds freed. */
void DocRemoveLastItem(struct Document *pDoc, struct Paragraph *pPara);
/* Room for this much text, items and paragraphs in all, made at once for
   a reader that can tell from a file's size about what it will add, so
   that its blocks are not copied as they grow: pages not written to take
   no memory.  When memory is short it makes none, and they grow as they go. */
void DocReserve(struct Document *pDoc, size_t cchText, int cItems, int cParas);
/* The room left over given back, once the reader is done. */
void DocFit(struct Document *pDoc);
/* The last paragraph removed, when it has no items and another before it. */
void DocRemoveEmptyLastParagraph(struct Document *pDoc);
/* A copy of the drawing as an item of the paragraph, which then owns its
   picture; 0 when memory ran out, and the picture is freed. */
int DocAddDrawing(struct Document *pDoc, struct Paragraph *pPara, const struct CharFormat *pcf,
                  const struct Drawing *pDrawing);
char *DocStrDup(const char *sz);

#endif
