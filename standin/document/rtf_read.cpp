/*
 * rtf_read.cpp - an RTF document read into the model: its text in any
 * character (\uN, and bytes through the code page of their font's
 * character set or of the document), fonts, sizes, colours, character
 * attributes, underline kinds and colours, paragraph alignment, page breaks
 * before paragraphs and their keeps, tabs, line and page breaks, table
 * cells (each ends in a tab), hyperlinks and date fields, nested ones
 * included, and PNG and JPEG pictures in the text.  What the model does not
 * take apart (drawings, objects and pictures in other forms) is kept where
 * it stands as it came, recorded token by token as it is read
 * (rtf_kept.cpp); what cannot be kept so is counted and left out.  The
 * control words are those of the one table (rtf_words.cpp).
 */
#include "rtf_read.h"

#include <limits.h>
#include <stdlib.h>
#include <string.h>

#include "seam.h"
#include "model.h"
#include "format_table.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_words.h"
#include "rtf_kept.h"
#include "picture.h"

#define MAX_DEPTH 200
#define MAX_FONTS 4096
#define MAX_COLOURS 256
#define MAX_FIELDS 32
#define MAX_FONT_NAME 256

enum Destination { DEST_TEXT, DEST_SKIP, DEST_FONTTBL, DEST_COLORTBL, DEST_FLDINST, DEST_FLDRSLT, DEST_PICT };

struct Group {
    struct CharFormat cf;
    enum Destination dest;
    int nUc;                /* characters that stand for one \u */
    int iFont;              /* into the reader's fonts, -1 none */
    int bField;             /* the group of a \field */
    int bPicture;           /* the group of a \pict */
    const char *pchOpen;    /* its "{" in the file */
    int iFormat;            /* the document's index of cf as its text takes it (TakeFormat), -1 until it
                               is looked up: a group left restores its parent's without a look-up */
};

struct Field {
    struct Buffer instr, result;
    int bKept;              /* a hyperlink or date: its result becomes one item */
    int bInResult;
    int bFormatTaken;
    struct CharFormat cf;
};

enum PictureKind { PICTURE_NONE = -1, PICTURE_PNG, PICTURE_JPEG, PICTURE_KEPT };

/* The picture being read: its kind, its size in twips and its bytes (none
   for a picture kept as it came). */
struct Picture {
    int nKind;              /* enum PictureKind: KEPT, one the model does not draw */
    int cxGoal, cyGoal;
    struct Buffer data;
    int nHigh;              /* the first hex digit of a byte, or -1 */
    int bOwnGroup;          /* \pict began its group: nothing of the group went into the text */
};

/* A group being kept as it came (ITEM_KEPT): a drawing or an object, kept
   at its end; a \pict, kept if it is in a form the model does not draw; a
   \shppict, kept if it holds such a picture and nothing else. */
enum KeepWhat { KEEP_GROUP, KEEP_PICTURE, KEEP_SHPPICT };

struct Keeping {
    struct Buffer rtf;          /* the group so far, in the form of rtf_kept.cpp */
    int iGroup;                 /* its level; 0 when none is being kept */
    enum KeepWhat what;
    int bTooLarge;              /* longer than DOC_MAX_FILE: left out */
    const char *pchBody;        /* in the file, after its first word */
    const char *pchPictureOpen, *pchPictureEnd;     /* the picture of a \shppict, once read */
};

struct RtfFont {
    int nNumber, iDoc, nCharSet;    /* nCharSet -1: none given */
};

/* The bytes above ASCII of a code page, as decoded once: a file's text
   calls on one or two code pages a million times. */
struct HighBytes {
    unsigned nCodePage;
    int bMade;
    uint32_t anChar[128];       /* the character of a byte alone */
    unsigned char abLead[128];  /* whether the byte begins a double-byte character */
};
#define C_HIGH_BYTE_TABLES 4

/* What a format word made of a format of the document's: a file changes
   formats the same few ways over and over ({\b ...}), and each change found
   here needs no look-up of the whole format.  Keyed by the format before,
   which is then exactly the one in the table, the word (NULL for \plain)
   and its parameter; it holds while the font and colour tables stay. */
struct FormatStep {
    int iFrom;                  /* -1: an empty entry */
    const struct RtfWord *pWord;
    int nParam;                 /* INT_MIN without one */
    int iTo;
};
#define C_FORMAT_STEPS 1024

struct Reader {
    struct Document *pDoc;
    const char *pch, *pchEnd;
    struct Group aGroup[MAX_DEPTH];
    int iGroup;                     /* the innermost */
    int cTooDeep;                   /* groups beyond MAX_DEPTH, read as their parent */
    unsigned nCodePage;             /* the document's */
    struct RtfUnknownCodePage unknownCodePage;  /* the first \ansicpg the platform lacks */
    int nDefaultFont;
    struct RtfFont aFont[MAX_FONTS];
    int cFonts;
    char szFontName[MAX_FONT_NAME];
    int cchFontName, nFontNumber, nFontCharSet;
    DocColour acr[MAX_COLOURS];
    int cColours, nRed, nGreen, nBlue;
    int cSkip;                      /* fallback characters of a \u still to pass over */
    int nLeadByte;                  /* the first byte of a double-byte character, or -1 */
    uint32_t nHighSurrogate;        /* of a \u pair, or 0 */
    struct Buffer pending;          /* text not yet added, in the current format */
    struct Field aFields[MAX_FIELDS];
    int cFields;
    struct Picture picture;
    struct Keeping keeping;
    const char *pchKeptEnd;         /* where the last group kept ended in the file */
    const char *pchWord;            /* the "\\" of the control word being read */
    int bAtEnd;                     /* the file has ended: the groups still open end with it */
    int bPageBreakBefore;           /* \pagebb since the last \pard: each paragraph begun starts a page */
    int *pcDropped;
    int bOutOfMemory;               /* some of the document was lost */
    struct HighBytes aHighBytes[C_HIGH_BYTE_TABLES];
    int iNextHighBytes;             /* the table to be made anew when all are taken */
    struct FormatStep aSteps[C_FORMAT_STEPS];
};

static struct Group *Top(struct Reader *pR) { return &pR->aGroup[pR->iGroup]; }

static int ReadsText(enum Destination dest) { return dest == DEST_TEXT || dest == DEST_FLDRSLT; }

static int OnlyLineEnds(const char *pch, const char *pchEnd)
{
    for (; pch < pchEnd; pch++)
        if (*pch != '\r' && *pch != '\n')
            return 0;
    return 1;
}

/* The group's format for what is written next.  An underline colour without
   an underline is no part of it: runs that differ only in that are one. */
static void TakeFormat(struct Reader *pR, const struct Group *pG)
{
    pR->pDoc->cf = pG->cf;
    if (pG->cf.nUnderline == UL_NONE)
        pR->pDoc->cf.crUnderline = DOC_AUTOMATIC_COLOUR;
}

/* The document's index of the group's format, looked up once while the
   format stays; -1 when memory ran out. */
static int GroupFormatIndex(struct Reader *pR, struct Group *pG)
{
    if (pG->iFormat < 0) {
        TakeFormat(pR, pG);
        pG->iFormat = DocFormatIndex(pR->pDoc, &pR->pDoc->cf, -1);
    }
    return pG->iFormat;
}

/* The font or colour table, or the default font, has changed: what a word
   makes of a format may change with it. */
static void ForgetFormatSteps(struct Reader *pR)
{
    for (int i = 0; i < C_FORMAT_STEPS; i++)
        pR->aSteps[i].iFrom = -1;
}

static void Flush(struct Reader *pR)
{
    if (pR->pending.cch == 0)
        return;
    struct Group *pG = Top(pR);
    TakeFormat(pR, pG);     /* a line end in the text ends a paragraph with its mark in this format */
    int iFormat = GroupFormatIndex(pR, pG);
    if (iFormat < 0 || !DocWriteTextIn(pR->pDoc, iFormat, pR->pending.pch, pR->pending.cch))
        pR->bOutOfMemory = 1;
    pR->pending.cch = 0;
}

/* Text with no line end, in the group's format, straight into the
   document, unless other text is pending. */
static void AddPlainText(struct Reader *pR, const char *pch, size_t cch)
{
    if (pR->pending.cch > 0) {
        BufferAppend(&pR->pending, pch, cch);   /* between other characters: with them, in one write */
        return;
    }
    int iFormat = GroupFormatIndex(pR, Top(pR));
    if (iFormat < 0 || !DocWriteRunIn(pR->pDoc, iFormat, pch, cch))
        pR->bOutOfMemory = 1;
}

/* The field whose result text is being read, innermost first. */
static struct Field *ResultField(struct Reader *pR)
{
    for (int i = pR->cFields - 1; i >= 0; i--)
        if (pR->aFields[i].bKept && pR->aFields[i].bInResult)
            return &pR->aFields[i];
    return NULL;
}

static void EndFont(struct Reader *pR)
{
    pR->szFontName[pR->cchFontName] = '\0';
    if (pR->cFonts < MAX_FONTS && pR->cchFontName > 0) {
        int iDoc = DocFont(pR->pDoc, pR->szFontName, pR->nFontCharSet);
        struct RtfFont *pFont = &pR->aFont[pR->cFonts++];
        pFont->nNumber = pR->nFontNumber;
        pFont->iDoc = iDoc >= 0 ? iDoc : 0;
        pFont->nCharSet = pR->nFontCharSet;
        ForgetFormatSteps(pR);
    }
    pR->cchFontName = 0;
}

/* One character of text where the group's text goes. */
static void AddChar(struct Reader *pR, uint32_t nChar)
{
    struct Group *pG = Top(pR);
    if (pR->cSkip > 0) {
        pR->cSkip--;
        return;
    }
    if (nChar == 0)
        return;     /* a text holds no NUL: one in a file goes, what follows stays */
    switch (pG->dest) {
    case DEST_FONTTBL:
        if (pR->cchFontName < MAX_FONT_NAME - 1 && (pR->cchFontName > 0 || nChar != ' '))
            pR->szFontName[pR->cchFontName++] = nChar < 0x100 ? (char)nChar : '?';
        return;
    case DEST_COLORTBL:
        if (nChar == ';' && pR->cColours < MAX_COLOURS) {
            pR->acr[pR->cColours++] = pR->nRed < 0 ? DOC_AUTOMATIC_COLOUR : DOC_RGB(pR->nRed, pR->nGreen, pR->nBlue);
            ForgetFormatSteps(pR);
            pR->nRed = -1;
            pR->nGreen = pR->nBlue = 0;
        }
        return;
    case DEST_FLDINST:
        if (pR->cFields > 0)
            BufferAppendUtf8(&pR->aFields[pR->cFields - 1].instr, nChar);
        return;
    case DEST_FLDRSLT: {
        struct Field *pField = ResultField(pR);
        if (pField != NULL) {
            if (!pField->bFormatTaken)
                pField->cf = pG->cf;    /* the field looks as its result does */
            pField->bFormatTaken = 1;
            BufferAppendUtf8(&pField->result, nChar);
            return;
        }
        break;
    }
    case DEST_TEXT:
        break;
    default:
        return;
    }
    BufferAppendUtf8(&pR->pending, nChar);
}

static unsigned GroupCodePage(struct Reader *pR)
{
    int iFont = Top(pR)->iFont;
    if (iFont >= 0 && pR->aFont[iFont].nCharSet >= 0 && pR->aFont[iFont].nCharSet != DOC_DEFAULT_CHARSET)
        return DocCharSetCodePage(pR->aFont[iFont].nCharSet);
    return pR->nCodePage;
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
}

static const struct HighBytes *HighBytesOf(struct Reader *pR, unsigned nCodePage)
{
    for (int i = 0; i < C_HIGH_BYTE_TABLES; i++)
        if (pR->aHighBytes[i].bMade && pR->aHighBytes[i].nCodePage == nCodePage)
            return &pR->aHighBytes[i];
    struct HighBytes *pTable = &pR->aHighBytes[pR->iNextHighBytes];
    pR->iNextHighBytes = (pR->iNextHighBytes + 1) % C_HIGH_BYTE_TABLES;
    for (int i = 0; i < 128; i++) {
        char ab[1] = { (char)(0x80 + i) };
        pTable->abLead[i] = nCodePage != 0 && SeamIsLeadByte(nCodePage, (unsigned char)(0x80 + i));
        pTable->anChar[i] = DocDecodeChar(nCodePage, ab, 1);
    }
    pTable->nCodePage = nCodePage;
    pTable->bMade = 1;
    return pTable;
}

/* A byte of text, raw or as \'hh: a character of its font's code page (or
   the document's), perhaps the first of two. */
static void AddByte(struct Reader *pR, unsigned char b, int bEscaped)
{
    if (pR->cSkip > 0) {
        pR->cSkip--;
        return;
    }
    if (Top(pR)->dest == DEST_PICT) {
        int n = HexDigit((char)b);
        if (n < 0 || bEscaped || pR->picture.nKind == PICTURE_KEPT)
            return;
        if (pR->picture.nHigh < 0) {
            pR->picture.nHigh = n;
        } else {
            char bByte = (char)(pR->picture.nHigh * 16 + n);
            BufferAppend(&pR->picture.data, &bByte, 1);
            pR->picture.nHigh = -1;
        }
        return;
    }
    if (Top(pR)->dest == DEST_FONTTBL) {
        if (b == ';' && !bEscaped)
            EndFont(pR);
        else
            AddChar(pR, b);     /* a font's name stays bytes */
        return;
    }
    unsigned nCodePage = GroupCodePage(pR);
    if (pR->nLeadByte >= 0) {
        char ab[2] = { (char)pR->nLeadByte, (char)b };
        pR->nLeadByte = -1;
        AddChar(pR, DocDecodeChar(nCodePage, ab, 2));
        return;
    }
    if (b < 0x80) {
        AddChar(pR, b);
        return;
    }
    const struct HighBytes *pTable = HighBytesOf(pR, nCodePage);
    if (pTable->abLead[b - 0x80])
        pR->nLeadByte = b;
    else
        AddChar(pR, pTable->anChar[b - 0x80]);
}

static void AddUnicode(struct Reader *pR, int nParam)
{
    uint32_t n = (uint32_t)(nParam < 0 ? nParam + 0x10000 : nParam) & 0xffff;
    if (n >= 0xd800 && n < 0xdc00) {
        pR->nHighSurrogate = n;
        return;
    }
    if (n >= 0xdc00 && n < 0xe000) {
        if (pR->nHighSurrogate != 0)
            AddChar(pR, 0x10000 + ((pR->nHighSurrogate - 0xd800) << 10) + (n - 0xdc00));
        pR->nHighSurrogate = 0;
        return;
    }
    pR->nHighSurrogate = 0;
    AddChar(pR, n);
}

/* A picture's group (its "{" at pchOpen) ends: a PNG or JPEG one becomes a
   picture in the text, as large as it asks to be (or 15 twips a pixel) but
   within the page; one the model does not draw is kept as it came, alone or
   with the \shppict it stands in (EndKeeping), if it can be. */
static void EndPicture(struct Reader *pR, const char *pchOpen)
{
    struct Picture *pPicture = &pR->picture;
    if (pPicture->nKind == PICTURE_KEPT) {
        struct Keeping *pK = &pR->keeping;
        if (pK->what == KEEP_PICTURE && pK->iGroup == pR->iGroup + 1)
            return;
        if (pK->what == KEEP_SHPPICT && pK->iGroup == pR->iGroup && pK->pchPictureEnd == NULL && pPicture->bOwnGroup) {
            pK->pchPictureOpen = pchOpen;
            pK->pchPictureEnd = pR->pch;
            return;
        }
        ++*pR->pcDropped;
        return;
    }
    struct Drawing drawing;
    memset(&drawing, 0, sizeof drawing);
    int bJpeg = 0;
    if (pPicture->nKind < 0 || pPicture->data.bFailed
        || !PictureSize((const unsigned char *)pPicture->data.pch, pPicture->data.cch, &bJpeg, &drawing.cxPixels,
                        &drawing.cyPixels)
        || bJpeg != pPicture->nKind) {
        ++*pR->pcDropped;
        BufferFree(&pPicture->data);
        return;
    }
    double cx = pPicture->cxGoal > 0 ? pPicture->cxGoal : 15.0 * drawing.cxPixels;
    double cy = pPicture->cyGoal > 0 ? pPicture->cyGoal : 15.0 * drawing.cyPixels;
    PictureFitPage(&cx, &cy);
    drawing.cx = (int)(cx + 0.5);
    drawing.cy = (int)(cy + 0.5);
    drawing.nShapeType = DOC_SHAPE_PICTURE;
    drawing.bJpeg = bJpeg;
    drawing.bInline = 1;
    drawing.wrap = WRAP_BESIDE;
    drawing.pbPicture = (unsigned char *)pPicture->data.pch;
    drawing.cbPicture = pPicture->data.cch;
    memset(&pPicture->data, 0, sizeof pPicture->data);     /* the drawing's now */
    Flush(pR);
    if (!DocAddDrawing(pR->pDoc, DocCurrentParagraph(pR->pDoc), &Top(pR)->cf, &drawing))
        ++*pR->pcDropped;
}

/* One field of the paragraph being read's format (nField -1: its
   alignment, else as RtfParagraphField) set to nValue. */
static void ChangeParaFormat(struct Reader *pR, int nField, int nValue)
{
    struct Paragraph *pPara = DocCurrentParagraph(pR->pDoc);
    struct ParaFormat pf = *DocParaFormat(pR->pDoc, pPara);
    int *pnField = nField < 0 ? &pf.nAlign : RtfParagraphField(&pf, nField);
    if (*pnField == nValue)
        return;
    *pnField = nValue;
    if (!DocSetParaFormat(pR->pDoc, pPara, &pf))
        pR->bOutOfMemory = 1;
}

static void ParagraphBreak(struct Reader *pR)
{
    struct Group *pG = Top(pR);
    if (pG->dest != DEST_TEXT && pG->dest != DEST_FLDRSLT)
        return;
    Flush(pR);
    TakeFormat(pR, pG);     /* the mark's */
    int iMarkFormat = GroupFormatIndex(pR, pG);
    if (iMarkFormat < 0 || !DocEndParagraphIn(pR->pDoc, iMarkFormat))
        pR->bOutOfMemory = 1;
    else
        ChangeParaFormat(pR, RP_PAGE_BREAK_BEFORE, pR->bPageBreakBefore);
}

static int FindFont(struct Reader *pR, int nNumber)
{
    for (int i = 0; i < pR->cFonts; i++)
        if (pR->aFont[i].nNumber == nNumber)
            return i;
    return -1;
}

/* Colour n of the file's table; the automatic one for 0 and what it lacks. */
static DocColour TableColour(struct Reader *pR, int n)
{
    return n > 0 && n < pR->cColours ? pR->acr[n] : DOC_AUTOMATIC_COLOUR;
}

/* ---- Groups kept as they came ---- */

static int IsKeeping(struct Reader *pR) { return pR->keeping.iGroup != 0; }

/* Whether the group kept may grow by cch bytes: none grows beyond the
   largest file, and one that would is left out. */
static int KeptRoom(struct Reader *pR, size_t cch)
{
    struct Keeping *pK = &pR->keeping;
    if (!pK->bTooLarge && pK->rtf.cch + cch > DOC_MAX_FILE) {
        pK->bTooLarge = 1;
        BufferFree(&pK->rtf);
    }
    return !pK->bTooLarge;
}

/* Seven-bit RTF of the group, as it came. */
static void KeepSpan(struct Reader *pR, const char *pch, size_t cch)
{
    if (KeptRoom(pR, cch))
        BufferAppend(&pR->keeping.rtf, pch, cch);
}

/* A control word of the group (read from pR->pchWord to pR->pch): a font
   number becomes the document's, a colour number a mark with its colour. */
static void KeepWord(struct Reader *pR, const char *szWord, int bHasParam, int nParam)
{
    const struct RtfWord *pWord = bHasParam ? RtfFindWord(szWord) : NULL;
    int nField = pWord != NULL && (pWord->kind == RW_NUMBER || pWord->kind == RW_TABLE_NUMBER) ? pWord->nField
                                                                                                 : RF_NONE;
    if (nField != RF_FONT && nField != RF_COLOUR && nField != RF_UNDERLINE_COLOUR) {
        KeepSpan(pR, pR->pchWord, (size_t)(pR->pch - pR->pchWord));
        return;
    }
    if (!KeptRoom(pR, strlen(szWord) + 2 + RTF_KEPT_COLOUR_SIZE))
        return;
    struct Buffer *pRtf = &pR->keeping.rtf;
    BufferPrintf(pRtf, "\\%s", szWord);
    if (nField == RF_FONT) {
        int iFont = FindFont(pR, nParam);
        BufferPrintf(pRtf, "%d", iFont >= 0 ? pR->aFont[iFont].iDoc : nParam);
    } else {
        RtfKeptAppendColour(pRtf, TableColour(pR, nParam));
    }
    if (pR->pch[-1] == ' ')
        BufferAppend(pRtf, " ", 1);     /* its delimiter */
}

/* The innermost group is kept from its "{" on, from here with every token
   read; what comes before is line ends, a \* and the word just read. */
static void StartKeeping(struct Reader *pR, enum KeepWhat what)
{
    struct Keeping *pK = &pR->keeping;
    BufferFree(&pK->rtf);
    pK->iGroup = pR->iGroup;
    pK->what = what;
    pK->bTooLarge = 0;
    pK->pchBody = pR->pch;
    pK->pchPictureOpen = pK->pchPictureEnd = NULL;
    KeepSpan(pR, Top(pR)->pchOpen, (size_t)(pR->pch - Top(pR)->pchOpen));
}

static void StopKeeping(struct Reader *pR)
{
    BufferFree(&pR->keeping.rtf);
    pR->keeping.iGroup = 0;
}

/* Whether the word just read is the first of its group: only line ends and
   a \* since its "{" (a group beyond MAX_DEPTH has no "{" of its own). */
static int FirstWordOfGroup(struct Reader *pR)
{
    if (pR->cTooDeep > 0 || pR->iGroup == 0)
        return 0;
    for (const char *pch = Top(pR)->pchOpen + 1; pch < pR->pchWord; pch++) {
        if (pch[0] == '\\' && pch + 1 < pR->pchWord && pch[1] == '*')
            pch++;
        else if (*pch != '\r' && *pch != '\n')
            return 0;
    }
    return 1;
}

/* The group kept becomes an item where it stood, in one block as long as
   it is. */
static void AddKept(struct Reader *pR)
{
    struct Buffer *pRtf = &pR->keeping.rtf;
    if (pR->keeping.bTooLarge) {
        ++*pR->pcDropped;
        return;
    }
    Flush(pR);
    struct DocItem *pItem = pRtf->bFailed ? NULL
                            : DocAddItem(pR->pDoc, DocCurrentParagraph(pR->pDoc), ITEM_KEPT, &Top(pR)->cf);
    if (pItem == NULL) {
        pR->bOutOfMemory = 1;
        return;
    }
    char *pch = (char *)realloc(pRtf->pch, pRtf->cch + 1);
    struct DocItemMore *pMore = DocItemMoreOf(pItem);
    pMore->szText = pch != NULL ? pch : pRtf->pch;
    pMore->cchText = pRtf->cch;
    pMore->cchTextAlloc = pRtf->cch + 1;
    memset(pRtf, 0, sizeof *pRtf);
    pR->pchKeptEnd = pR->pch;
}

/* The group kept has ended (its "}" just read, or the file): kept, unless a
   picture or a \shppict turns out to be no picture kept, or the \shppict
   to hold more than that picture. */
static void EndKeeping(struct Reader *pR)
{
    struct Keeping *pK = &pR->keeping;
    int bKept = 1;
    if (pK->what == KEEP_PICTURE) {
        bKept = pR->picture.nKind == PICTURE_KEPT;
    } else if (pK->what == KEEP_SHPPICT) {
        const char *pchClose = pR->bAtEnd ? pR->pch : pR->pch - 1;
        bKept = pK->pchPictureEnd != NULL && OnlyLineEnds(pK->pchBody, pK->pchPictureOpen)
                && OnlyLineEnds(pK->pchPictureEnd, pchClose);
        if (!bKept && pK->pchPictureEnd != NULL)
            ++*pR->pcDropped;
    }
    if (bKept)
        AddKept(pR);
    StopKeeping(pR);
}

/* The kind of the picture being read; a PNG or JPEG one is the model's, and
   not kept as it came. */
static void SetPictureKind(struct Reader *pR, enum PictureKind kind)
{
    struct Keeping *pK = &pR->keeping;
    pR->picture.nKind = kind;
    if (kind == PICTURE_KEPT) {
        BufferFree(&pR->picture.data);     /* kept as hex in the group */
    } else if (IsKeeping(pR) && pK->what != KEEP_GROUP) {
        if (pK->pchPictureEnd != NULL)
            ++*pR->pcDropped;       /* a \shppict's picture kept, and now another */
        StopKeeping(pR);
    }
}

static void ResetCharFormat(struct Reader *pR, struct Group *pG)
{
    memset(&pG->cf, 0, sizeof pG->cf);
    pG->iFont = FindFont(pR, pR->nDefaultFont);
    pG->cf.iFont = pG->iFont >= 0 ? pR->aFont[pG->iFont].iDoc : 0;
    pG->cf.nHalfPoints = 24;
    pG->cf.crColour = DOC_AUTOMATIC_COLOUR;
    pG->cf.crUnderline = DOC_AUTOMATIC_COLOUR;
}

/* A quoted or bare argument of a field instruction, from *ppch on. */
static char *FieldArgument(const char **ppch)
{
    const char *pch = *ppch;
    while (*pch == ' ')
        pch++;
    struct Buffer arg;
    memset(&arg, 0, sizeof arg);
    BufferAppend(&arg, "", 0);
    if (*pch == '"') {
        for (pch++; *pch != '\0' && *pch != '"'; pch++) {
            if (*pch == '\\' && (pch[1] == '\\' || pch[1] == '"'))
                pch++;
            BufferAppend(&arg, pch, 1);
        }
        if (*pch == '"')
            pch++;
    } else {
        while (*pch != '\0' && *pch != ' ')
            BufferAppend(&arg, pch++, 1);
    }
    *ppch = pch;
    if (arg.bFailed)
        BufferFree(&arg);
    return arg.pch;
}

static int StartsWithWord(const char *sz, const char *szWord)
{
    size_t cch = strlen(szWord);
    for (size_t i = 0; i < cch; i++) {
        char c = sz[i] >= 'a' && sz[i] <= 'z' ? (char)(sz[i] - 'a' + 'A') : sz[i];
        if (c != szWord[i])
            return 0;
    }
    return sz[cch] == '\0' || sz[cch] == ' ' || sz[cch] == '\\';
}

/* HYPERLINK "address" \o "tip" and DATE \@ "format" become items of their
   own; other fields keep only their result, which is read as text. */
static int FieldKind(const struct Buffer *pInstr)
{
    const char *sz = pInstr->pch != NULL ? pInstr->pch : "";
    while (*sz == ' ')
        sz++;
    if (StartsWithWord(sz, "HYPERLINK"))
        return ITEM_HYPERLINK;
    if (StartsWithWord(sz, "DATE") || StartsWithWord(sz, "TIME"))
        return ITEM_DATE;
    return -1;
}

static void FreeField(struct Field *pField)
{
    BufferFree(&pField->instr);
    BufferFree(&pField->result);
}

/* The item of a kept field, in the paragraph being read. */
static void AddFieldItem(struct Reader *pR, struct Field *pField, int nKind)
{
    Flush(pR);
    struct DocItem *pItem = DocAddItem(pR->pDoc, DocCurrentParagraph(pR->pDoc), (enum DocItemKind)nKind, &pField->cf);
    if (pItem == NULL)
        return;
    struct DocItemMore *pMore = DocItemMoreOf(pItem);
    const char *pch = pField->instr.pch;
    while (*pch == ' ')
        pch++;
    pch += strcspn(pch, " ");
    char *szFirst = nKind == ITEM_HYPERLINK ? FieldArgument(&pch) : NULL;
    char *szFormat = NULL, *szTip = NULL;
    for (;;) {
        while (*pch == ' ')
            pch++;
        if (*pch != '\\' || pch[1] == '\0')
            break;
        char cSwitch = pch[1];
        pch += 2;
        char *szArg = FieldArgument(&pch);
        if (cSwitch == '@' && szFormat == NULL)
            szFormat = szArg;
        else if (cSwitch == 'o' && szTip == NULL)
            szTip = szArg;
        else
            free(szArg);
    }
    pMore->szText = DocStrDup(pField->result.pch != NULL ? pField->result.pch : "");
    if (nKind == ITEM_HYPERLINK) {
        pMore->szInstr = szFirst;
        pMore->szTip = szTip;
        free(szFormat);
    } else {
        pMore->szInstr = szFormat != NULL ? szFormat : DocStrDup("");
        free(szTip);
    }
    if (pMore->szText == NULL || pMore->szInstr == NULL)
        DocRemoveLastItem(pR->pDoc, DocCurrentParagraph(pR->pDoc));     /* out of memory: it goes, with what it took */
}

/* A field's group ends: a kept one becomes an item, unless it stands in the
   result of another kept one (a date inside a link), which takes its text. */
static void EndField(struct Reader *pR)
{
    if (pR->cFields == 0)
        return;
    struct Field *pField = &pR->aFields[--pR->cFields];
    int nKind = FieldKind(&pField->instr);
    if (pField->bKept && nKind >= 0) {
        struct Field *pOuter = ResultField(pR);
        if (pOuter != NULL) {
            if (pField->result.pch != NULL)
                BufferAppend(&pOuter->result, pField->result.pch, pField->result.cch);
        } else if (pField->instr.pch != NULL) {
            AddFieldItem(pR, pField, nKind);
        }
    }
    FreeField(pField);
}

/* Whether the format is the one its text takes (TakeFormat), as a format
   of the document's is. */
static int TakesItself(const struct CharFormat *pcf)
{
    return pcf->nUnderline != UL_NONE || pcf->crUnderline == DOC_AUTOMATIC_COLOUR;
}

/* The group's format has changed, by the word (NULL for \plain) of
   parameter nParam, from the document's format iFrom (-1: from one not
   known to be the table's): its index, as the same step gave it before,
   or looked up now, so that the step is there the next time.  When memory
   runs out it is looked up again when text needs it. */
static void FormatStepped(struct Reader *pR, struct Group *pG, int iFrom, const struct RtfWord *pWord, int nParam)
{
    pG->iFormat = -1;
    if (iFrom < 0)
        return;
    uintptr_t nKey = ((uintptr_t)iFrom * 31u + (uintptr_t)pWord / sizeof *pWord) * 31u + (unsigned)nParam;
    struct FormatStep *pStep = &pR->aSteps[(nKey ^ (nKey >> 8)) % C_FORMAT_STEPS];
    if (pStep->iFrom == iFrom && pStep->pWord == pWord && pStep->nParam == nParam) {
        pG->iFormat = pStep->iTo;
        return;
    }
    TakeFormat(pR, pG);
    pG->iFormat = DocFormatIndex(pR->pDoc, &pR->pDoc->cf, -1);
    if (pG->iFormat >= 0) {
        pStep->iFrom = iFrom;
        pStep->pWord = pWord;
        pStep->nParam = nParam;
        pStep->iTo = pG->iFormat;
    }
}

/* The group's format becomes *pcf, which the word made of it. */
static void SetFormat(struct Reader *pR, const struct CharFormat *pcf, const struct RtfWord *pWord, int nParam)
{
    struct Group *pG = Top(pR);
    if (FormatSame(pcf, &pG->cf, sizeof *pcf))
        return;
    Flush(pR);      /* pending text is in the old format */
    int iFrom = TakesItself(&pG->cf) ? pG->iFormat : -1;
    pG->cf = *pcf;
    FormatStepped(pR, pG, iFrom, pWord, nParam);
}

/* One field of the group's format (pvField: an int or a colour, 4 bytes
   each) becomes nValue, as the word says: the rest stays as it is. */
static void SetFormatField(struct Reader *pR, const struct RtfWord *pWord, int nParam, void *pvField, uint32_t nValue)
{
    static_assert(sizeof(int) == 4 && sizeof(DocColour) == 4, "a format's fields are 4 bytes");
    uint32_t nOld;
    memcpy(&nOld, pvField, 4);
    if (nOld == nValue)
        return;
    struct Group *pG = Top(pR);
    Flush(pR);      /* pending text is in the old format */
    int iFrom = TakesItself(&pG->cf) ? pG->iFormat : -1;
    memcpy(pvField, &nValue, 4);
    FormatStepped(pR, pG, iFrom, pWord, nParam);
}

static void FormatWord(struct Reader *pR, const struct RtfWord *pWord, int bHasParam, int nParam)
{
    struct Group *pG = Top(pR);
    int nKey = bHasParam ? nParam : INT_MIN;
    if (pWord->kind == RW_FLAG) {
        SetFormatField(pR, pWord, nKey, RtfFormatField(&pG->cf, pWord->nField), !bHasParam || nParam != 0);
    } else if (pWord->kind == RW_VALUE) {
        /* \up0 and \dn0 raise and lower by nothing */
        int nValue = pWord->nField == RF_SCRIPT && bHasParam && nParam == 0 ? 0 : pWord->nValue;
        SetFormatField(pR, pWord, nKey, RtfFormatField(&pG->cf, pWord->nField), (uint32_t)nValue);
    } else if (pWord->nField == RF_FONT) {
        int iFont = FindFont(pR, nParam);
        if (iFont >= 0) {
            pG->iFont = iFont;
            SetFormatField(pR, pWord, nKey, &pG->cf.iFont, (uint32_t)pR->aFont[iFont].iDoc);
        }
    } else if (pWord->nField == RF_SIZE) {
        if (nParam > 0 && nParam <= DOC_MAX_HALF_POINTS)
            SetFormatField(pR, pWord, nKey, &pG->cf.nHalfPoints, (uint32_t)nParam);
    } else if (pWord->nField == RF_COLOUR) {
        SetFormatField(pR, pWord, nKey, &pG->cf.crColour, TableColour(pR, nParam));
    } else if (pWord->nField == RF_UNDERLINE_COLOUR) {
        SetFormatField(pR, pWord, nKey, &pG->cf.crUnderline, TableColour(pR, nParam));
    }
}

static void OtherWord(struct Reader *pR, int nOther, int bHasParam, int nParam)
{
    struct Group *pG = Top(pR);
    switch (nOther) {
    case RO_PLAIN: {
        struct Group plain = *pG;
        ResetCharFormat(pR, &plain);
        SetFormat(pR, &plain.cf, NULL, INT_MIN);
        pG->iFont = plain.iFont;
        break;
    }
    case RO_PARD: {
        Flush(pR);
        struct Paragraph *pPara = DocCurrentParagraph(pR->pDoc);
        struct ParaFormat pf = *DocParaFormat(pR->pDoc, pPara);
        int bChanged = pf.nAlign != 0;
        pf.nAlign = 0;
        for (int nField = RP_PAGE_BREAK_BEFORE; nField < RP_COUNT; nField++) {
            bChanged |= *RtfParagraphField(&pf, nField) != 0;
            *RtfParagraphField(&pf, nField) = 0;
        }
        if (bChanged && !DocSetParaFormat(pR->pDoc, pPara, &pf))
            pR->bOutOfMemory = 1;
        pR->bPageBreakBefore = 0;
        break;
    }
    case RO_UNICODE:
        AddUnicode(pR, nParam);
        pR->cSkip = pG->nUc;
        break;
    case RO_UNICODE_SKIP:
        pG->nUc = bHasParam && nParam >= 0 && nParam <= 16 ? nParam : 1;
        break;
    case RO_ANSICPG:
        /* A code page the platform lacks would turn every byte into U+FFFD:
           the bytes are read as \ansi, \mac or \pc says, and the first
           such number is named. */
        if (nParam > 0 && SeamHasCodePage((unsigned)nParam))
            pR->nCodePage = (unsigned)nParam;
        else if (bHasParam && !pR->unknownCodePage.bUnknown) {
            pR->unknownCodePage.bUnknown = 1;
            pR->unknownCodePage.nAsked = nParam;
        }
        break;
    case RO_ANSI: pR->nCodePage = 1252; break;
    case RO_MAC: pR->nCodePage = 10000; break;
    case RO_PC: pR->nCodePage = 437; break;
    case RO_PCA: pR->nCodePage = 850; break;
    case RO_DEFF:
        pR->nDefaultFont = nParam;
        ForgetFormatSteps(pR);
        break;
    case RO_FCHARSET:
        if (pG->dest == DEST_FONTTBL)
            pR->nFontCharSet = nParam >= 0 && nParam <= 255 ? nParam : -1;
        break;
    case RO_PNG: if (pG->dest == DEST_PICT) SetPictureKind(pR, PICTURE_PNG); break;
    case RO_JPEG: if (pG->dest == DEST_PICT) SetPictureKind(pR, PICTURE_JPEG); break;
    case RO_KEPT_PICTURE: if (pG->dest == DEST_PICT) SetPictureKind(pR, PICTURE_KEPT); break;
    case RO_PICTURE_WIDTH: if (pG->dest == DEST_PICT) pR->picture.cxGoal = nParam; break;
    case RO_PICTURE_HEIGHT: if (pG->dest == DEST_PICT) pR->picture.cyGoal = nParam; break;
    case RO_RED: if (pG->dest == DEST_COLORTBL) pR->nRed = nParam & 255; break;
    case RO_GREEN: if (pG->dest == DEST_COLORTBL) pR->nGreen = nParam & 255; break;
    case RO_BLUE: if (pG->dest == DEST_COLORTBL) pR->nBlue = nParam & 255; break;
    default: break;
    }
}

static void ControlWord(struct Reader *pR, const char *szWord, int bHasParam, int nParam, int bStarred)
{
    struct Group *pG = Top(pR);
    const struct RtfWord *pWord = RtfFindWord(szWord);
    if (pWord != NULL && pWord->kind == RW_KEPT) {
        /* Kept whole where it stands in the text, if it is a group of its
           own; one inside a picture being kept goes with the picture. */
        if (pG->dest != DEST_SKIP && !IsKeeping(pR) && ReadsText(pG->dest) && FirstWordOfGroup(pR))
            StartKeeping(pR, KEEP_GROUP);
        else if (pG->dest != DEST_SKIP && (!IsKeeping(pR) || ReadsText(pG->dest)))
            ++*pR->pcDropped;
        pG->dest = DEST_SKIP;
        return;
    }
    if (pG->dest == DEST_SKIP)
        return;
    if (pWord == NULL || pWord->kind == RW_SKIPPED) {
        if (bStarred || pWord != NULL)
            pG->dest = DEST_SKIP;       /* a destination we do not read */
        return;
    }
    if (pG->dest == DEST_PICT
        && (pWord->kind == RW_ALIGN || pWord->kind == RW_PARAGRAPH || (pWord->kind == RW_OTHER && pWord->nValue == RO_PARD)))
        return;     /* a picture's group formats no paragraph (and one kept would format it again) */
    if (pG->dest == DEST_FONTTBL && strcmp(szWord, "f") == 0) {
        pR->nFontNumber = nParam;
        pR->nFontCharSet = -1;
        pR->cchFontName = 0;
        return;
    }
    switch (pWord->kind) {
    case RW_FLAG:
    case RW_VALUE:
    case RW_NUMBER:
        if (pG->dest != DEST_FONTTBL && pG->dest != DEST_COLORTBL)
            FormatWord(pR, pWord, bHasParam, nParam);
        break;
    case RW_ALIGN:
        Flush(pR);
        ChangeParaFormat(pR, -1, pWord->nValue);
        break;
    case RW_PARAGRAPH: {
        Flush(pR);
        int nValue = bHasParam && nParam == 0 ? 0 : pWord->nValue;
        ChangeParaFormat(pR, pWord->nField, nValue);
        if (pWord->nField == RP_PAGE_BREAK_BEFORE)
            pR->bPageBreakBefore = nValue;
        break;
    }
    case RW_CHARACTER:
        AddChar(pR, (uint32_t)pWord->nValue);
        break;
    case RW_BREAK:
        ParagraphBreak(pR);
        break;
    case RW_DESTINATION:
        if (pG->dest == DEST_PICT) {
            pG->dest = DEST_SKIP;       /* a picture holds no text, no field and no other picture */
        } else if (pWord->nValue == RD_FONTTBL) {
            pG->dest = DEST_FONTTBL;
        } else if (pWord->nValue == RD_COLORTBL) {
            pG->dest = DEST_COLORTBL;
            pR->nRed = -1;
        } else if (pWord->nValue == RD_FIELD) {
            if (pR->cFields < MAX_FIELDS && !pG->bField) {
                struct Field *pField = &pR->aFields[pR->cFields++];
                memset(pField, 0, sizeof *pField);
                pField->cf = pG->cf;
                pG->bField = 1;
            }
        } else if (pWord->nValue == RD_FLDINST) {
            pG->dest = DEST_FLDINST;
        } else if (pWord->nValue == RD_PICT) {
            pR->picture.bOwnGroup = FirstWordOfGroup(pR);
            if (ReadsText(pG->dest) && !IsKeeping(pR) && pR->picture.bOwnGroup)
                StartKeeping(pR, KEEP_PICTURE);     /* in case it is in a form the model does not draw */
            BufferFree(&pR->picture.data);
            pR->picture.nKind = PICTURE_NONE;
            pR->picture.cxGoal = pR->picture.cyGoal = 0;
            pR->picture.nHigh = -1;
            pG->dest = DEST_PICT;
            pG->bPicture = 1;
        } else if (pWord->nValue == RD_SHPPICT) {
            if (ReadsText(pG->dest) && !IsKeeping(pR) && FirstWordOfGroup(pR))
                StartKeeping(pR, KEEP_SHPPICT);     /* in case its picture is kept */
        } else if (pWord->nValue == RD_NONSHPPICT) {
            /* The fallback of the picture before it: kept with it when that is
               kept as it came, else passed over (the model has the picture). */
            if (ReadsText(pG->dest) && !IsKeeping(pR) && FirstWordOfGroup(pR) && pR->pchKeptEnd != NULL
                && OnlyLineEnds(pR->pchKeptEnd, Top(pR)->pchOpen))
                StartKeeping(pR, KEEP_GROUP);
            pG->dest = DEST_SKIP;
        } else if (pWord->nValue == RD_FLDRSLT) {
            if (pR->cFields > 0) {
                struct Field *pField = &pR->aFields[pR->cFields - 1];
                pField->bKept = FieldKind(&pField->instr) >= 0 && pField->instr.pch != NULL;
                pField->bInResult = 1;
            }
            pG->dest = DEST_FLDRSLT;
        }
        break;
    case RW_OTHER:
        OtherWord(pR, pWord->nValue, bHasParam, nParam);
        break;
    default:
        break;
    }
}

static void PushGroup(struct Reader *pR, const char *pchOpen)
{
    Flush(pR);
    pR->nLeadByte = -1;
    if (pR->iGroup + 1 >= MAX_DEPTH) {
        pR->cTooDeep++;
        return;
    }
    /* Field by field: a copy of the whole is a string move, slow to start,
       at every brace. */
    const struct Group *pParent = Top(pR);
    struct Group *pG = &pR->aGroup[++pR->iGroup];
    pG->cf = pParent->cf;
    pG->dest = pParent->dest;
    pG->nUc = pParent->nUc;
    pG->iFont = pParent->iFont;
    pG->iFormat = pParent->iFormat;
    pG->bField = 0;
    pG->bPicture = 0;
    pG->pchOpen = pchOpen;
    pR->cSkip = 0;
}

/* The font table has ended: the groups around it, begun before any font
   was known, are in the document's default font. */
static void UseDefaultFont(struct Reader *pR)
{
    int iFont = FindFont(pR, pR->nDefaultFont);
    for (int i = 0; i <= pR->iGroup && iFont >= 0; i++) {
        if (pR->aGroup[i].iFont >= 0)
            continue;
        pR->aGroup[i].iFont = iFont;
        pR->aGroup[i].cf.iFont = pR->aFont[iFont].iDoc;
        pR->aGroup[i].iFormat = -1;
    }
}

static void PopGroup(struct Reader *pR)
{
    Flush(pR);
    pR->nLeadByte = -1;
    if (pR->cTooDeep > 0) {
        pR->cTooDeep--;
        return;
    }
    if (pR->iGroup == 0)
        return;     /* a brace too many */
    int bField = Top(pR)->bField, bPicture = Top(pR)->bPicture;
    const char *pchOpen = Top(pR)->pchOpen;
    int bKeptEnds = pR->keeping.iGroup == pR->iGroup;
    if (Top(pR)->dest == DEST_FONTTBL && pR->cchFontName > 0 && pR->aGroup[pR->iGroup - 1].dest == DEST_FONTTBL)
        EndFont(pR);    /* a name whose ";" is missing */
    int bFontTable = Top(pR)->dest == DEST_FONTTBL && pR->aGroup[pR->iGroup - 1].dest != DEST_FONTTBL;
    pR->iGroup--;
    pR->cSkip = 0;
    if (bFontTable)
        UseDefaultFont(pR);
    if (bField)
        EndField(pR);
    if (bPicture)
        EndPicture(pR, pchOpen);
    if (bKeptEnds)
        EndKeeping(pR);
}


static int IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

static void ReadWord(struct Reader *pR, int *pbStarred)
{
    pR->pchWord = pR->pch - 1;
    char szWord[33];
    size_t cchWord = 0;
    /* Through a pointer of its own, which the compiler keeps in a register:
       pR->pch may be any byte's alias. */
    const char *pch = pR->pch, *pchEnd = pR->pchEnd;
    for (; pch < pchEnd && IsLetter(*pch); pch++)
        if (cchWord < sizeof szWord - 1)
            szWord[cchWord++] = *pch;
    pR->pch = pch;
    szWord[cchWord] = '\0';
    /* The text so far goes into the document in its format before a word
       acts, but for \u, whose character only goes on with it. */
    if (cchWord != 1 || szWord[0] != 'u')
        Flush(pR);
    int bHasParam = 0, bNegative = 0;
    long nParam = 0;
    if (pR->pch < pR->pchEnd && *pR->pch == '-') {
        bNegative = 1;
        pR->pch++;
    }
    while (pR->pch < pR->pchEnd && *pR->pch >= '0' && *pR->pch <= '9') {
        if (nParam < 100000000)
            nParam = nParam * 10 + (*pR->pch - '0');
        bHasParam = 1;
        pR->pch++;
    }
    if (pR->pch < pR->pchEnd && *pR->pch == ' ')
        pR->pch++;
    if (cchWord == 3 && memcmp(szWord, "bin", 3) == 0) {
        size_t cbSkip = bHasParam && nParam > 0 ? (size_t)nParam : 0;
        size_t cbLeft = (size_t)(pR->pchEnd - pR->pch);
        if (cbSkip > cbLeft)
            cbSkip = cbLeft;
        if (Top(pR)->dest == DEST_PICT && pR->picture.nKind != PICTURE_KEPT)
            BufferAppend(&pR->picture.data, pR->pch, cbSkip);     /* the picture's bytes as they are */
        if (IsKeeping(pR) && KeptRoom(pR, 1 + 2 * cbSkip))
            RtfKeptAppendBinary(&pR->keeping.rtf, pR->pch, cbSkip);
        pR->pch += cbSkip;
        return;
    }
    if (IsKeeping(pR))
        KeepWord(pR, szWord, bHasParam, bNegative ? -(int)nParam : (int)nParam);
    if (pR->cSkip > 0 && Top(pR)->dest != DEST_SKIP) {
        pR->cSkip--;    /* a control word stands for one fallback character too */
        return;
    }
    pR->nLeadByte = -1;
    ControlWord(pR, szWord, bHasParam, bNegative ? -(int)nParam : (int)nParam, *pbStarred);
    *pbStarred = 0;
}

static void ReadSymbol(struct Reader *pR, int *pbStarred)
{
    const char *pchSymbol = pR->pch - 1;
    char cSymbol = *pR->pch++;
    if (cSymbol == '\'') {
        int nHigh = pR->pch < pR->pchEnd ? HexDigit(pR->pch[0]) : -1;
        int nLow = nHigh >= 0 && pR->pch + 1 < pR->pchEnd ? HexDigit(pR->pch[1]) : -1;
        if (nHigh >= 0 && nLow >= 0)
            AddByte(pR, (unsigned char)(nHigh * 16 + nLow), 1);
        pR->pch += (nHigh >= 0) + (nLow >= 0);     /* a broken escape goes whole */
    } else if (cSymbol == '*') {
        *pbStarred = 1;
    } else if (cSymbol == '~') {
        AddChar(pR, 0xa0);
    } else if (cSymbol == '_') {
        AddChar(pR, 0x2011);
    } else if (cSymbol == '\\' || cSymbol == '{' || cSymbol == '}') {
        AddByte(pR, (unsigned char)cSymbol, 1);
    } else if (cSymbol == '\r' || cSymbol == '\n') {
        ParagraphBreak(pR);     /* an escaped line end is a paragraph mark */
    }
    /* \- an optional hyphen, \: and others: nothing to keep */
    unsigned char b = (unsigned char)cSymbol;
    if (!IsKeeping(pR))
        return;
    if ((b >= 0x20 && b < 0x7f) || b == '\r' || b == '\n')
        KeepSpan(pR, pchSymbol, (size_t)(pR->pch - pchSymbol));
    else
        KeepSpan(pR, "{}", 2);     /* no RTF, and so nothing; but what stood around it stays apart */
}

/* Whether each byte is one that AddByte would add to the text as it is,
   in any code page: looked up, as most of a file's bytes are such. */
static unsigned char abPlainTextByte[256];

static void MakePlainTextBytes(void)
{
    for (int b = 1; b < 0x80; b++)
        abPlainTextByte[b] = b != '{' && b != '}' && b != '\\' && b != '\r' && b != '\n';
}

static int IsPlainTextByte(char c) { return abPlainTextByte[(unsigned char)c]; }

/* Whether the byte, read raw, and those after it like it, are text of the
   body as they are: nothing is being skipped, kept or decoded. */
static int PlainText(struct Reader *pR, char c)
{
    return IsPlainTextByte(c) && Top(pR)->dest == DEST_TEXT && pR->cSkip == 0 && pR->nLeadByte < 0
           && !IsKeeping(pR);
}

int RtfRead(struct Document *pDoc, const char *pch, size_t cch, int *pcDropped,
            struct RtfUnknownCodePage *pUnknownCodePage)
{
    struct Reader *pR = (struct Reader *)calloc(1, sizeof *pR);
    if (pR == NULL)
        return 0;
    pR->pDoc = pDoc;
    if (!abPlainTextByte['a'])
        MakePlainTextBytes();
    /* Room for what a file of this size may hold, so that the blocks are
       not copied as they grow, which would hold two of each at once: no
       more text than the file has bytes, and a run or a paragraph takes
       some of them.  What is left over is given back at the end. */
    DocReserve(pDoc, cch + 1, (int)(cch / 8), (int)(cch / 16));
    pR->pch = pch;
    pR->pchEnd = pch + cch;
    pR->nCodePage = 1252;
    pR->nLeadByte = -1;
    pR->pcDropped = pcDropped;
    pR->aGroup[0].dest = DEST_TEXT;
    pR->aGroup[0].nUc = 1;
    pR->aGroup[0].iFormat = -1;
    ForgetFormatSteps(pR);
    ResetCharFormat(pR, &pR->aGroup[0]);
    int bStarred = 0;
    /* A byte-order mark or white space before the document is not text. */
    while (pR->pch < pR->pchEnd && *pR->pch != '{')
        pR->pch++;

    while (pR->pch < pR->pchEnd) {
        char c = *pR->pch++;
        if (IsKeeping(pR) && c != '\\' && KeptRoom(pR, 4))
            RtfKeptAppendByte(&pR->keeping.rtf, (unsigned char)c);     /* words and symbols keep themselves */
        if (c == '{') {
            PushGroup(pR, pR->pch - 1);
            bStarred = 0;
        } else if (c == '}') {
            PopGroup(pR);
            bStarred = 0;
        } else if (c == '\r' || c == '\n') {
            /* line ends in RTF are not text */
        } else if (c != '\\' && PlainText(pR, c)) {
            /* A stretch of plain ASCII text goes into the text at once. */
            const char *pchStart = pR->pch - 1, *pchEnd = pR->pch;
            while (pchEnd < pR->pchEnd && IsPlainTextByte(*pchEnd))
                pchEnd++;
            pR->pch = pchEnd;
            AddPlainText(pR, pchStart, (size_t)(pchEnd - pchStart));
        } else if (c != '\\') {
            AddByte(pR, (unsigned char)c, 0);
        } else if (pR->pch >= pR->pchEnd) {
            break;
        } else if (IsLetter(*pR->pch)) {
            ReadWord(pR, &bStarred);
        } else {
            ReadSymbol(pR, &bStarred);
        }
    }
    /* A file cut short: the groups still open end with it. */
    pR->bAtEnd = 1;
    while (pR->iGroup > 0 || pR->cTooDeep > 0) {
        if (IsKeeping(pR))
            KeepSpan(pR, "}", 1);
        PopGroup(pR);
    }
    Flush(pR);
    while (pR->cFields > 0)
        FreeField(&pR->aFields[--pR->cFields]);
    /* A paragraph mark ends its paragraph: after the last one, writing goes
       on in that paragraph rather than in an empty one below it. */
    DocRemoveEmptyLastParagraph(pDoc);
    DocFit(pDoc);
    /* What is written next continues in the format the text ends with. */
    struct Paragraph *pLast = DocCurrentParagraph(pDoc);
    const struct DocItem *aItems = DocParaItems(pDoc, pLast);
    pDoc->cf = *DocMarkFormat(pDoc, pLast);
    for (int i = pLast->cItems - 1; i >= 0; i--) {
        if (aItems[i].kind == ITEM_TEXT) {
            pDoc->cf = *DocItemFormat(pDoc, &aItems[i]);
            break;
        }
    }
    int bRead = !pR->bOutOfMemory && !pR->pending.bFailed;
    if (pUnknownCodePage != NULL) {
        *pUnknownCodePage = pR->unknownCodePage;
        pUnknownCodePage->nReadAs = pR->nCodePage;
    }
    BufferFree(&pR->pending);
    BufferFree(&pR->picture.data);
    BufferFree(&pR->keeping.rtf);
    free(pR);
    return bRead;
}
