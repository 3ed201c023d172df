/*
 * rtf_read.cpp - an RTF document read into the model: its text in any
 * character (\uN, and bytes through the code page of their font's
 * character set or of the document), fonts, sizes, colours, character
 * attributes, underline kinds and colours, paragraph alignment, page breaks
 * before paragraphs and their keeps, tabs, line and page breaks, table
 * cells (each ends in a tab), hyperlinks and date fields, nested ones
 * included, and PNG and JPEG pictures in the text.  What the model has no
 * place for is passed over: drawings, objects and other pictures are
 * counted and left out.  The control words are those of the one table
 * (rtf_words.cpp).
 */
#include "rtf_read.h"

#include <stdlib.h>
#include <string.h>

#include "seam.h"
#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_words.h"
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
};

struct Field {
    struct Buffer instr, result;
    int bKept;              /* a hyperlink or date: its result becomes one item */
    int bInResult;
    int bFormatTaken;
    struct CharFormat cf;
};

/* The picture being read: its kind, its size in twips and its bytes. */
struct Picture {
    int nKind;              /* -1 none we keep, 0 PNG, 1 JPEG */
    int cxGoal, cyGoal;
    struct Buffer data;
    int nHigh;              /* the first hex digit of a byte, or -1 */
};

struct RtfFont {
    int nNumber, iDoc, nCharSet;    /* nCharSet -1: none given */
};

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
    int bPageBreakBefore;           /* \pagebb since the last \pard: each paragraph begun starts a page */
    int *pcDropped;
    int bOutOfMemory;               /* text was lost */
};

static struct Group *Top(struct Reader *pR) { return &pR->aGroup[pR->iGroup]; }

/* The group's format for what is written next.  An underline colour without
   an underline is no part of it: runs that differ only in that are one. */
static void TakeFormat(struct Reader *pR, const struct Group *pG)
{
    pR->pDoc->cf = pG->cf;
    if (pG->cf.nUnderline == UL_NONE)
        pR->pDoc->cf.crUnderline = DOC_AUTOMATIC_COLOUR;
}

static void Flush(struct Reader *pR)
{
    if (pR->pending.cch == 0)
        return;
    TakeFormat(pR, Top(pR));
    if (!DocWriteText(pR->pDoc, pR->pending.pch, pR->pending.cch))
        pR->bOutOfMemory = 1;
    pR->pending.cch = 0;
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
        if (n < 0 || bEscaped)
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
    if (b >= 0x80 && nCodePage != 0 && SeamIsLeadByte(nCodePage, b)) {
        pR->nLeadByte = b;
        return;
    }
    char ab[1] = { (char)b };
    AddChar(pR, DocDecodeChar(nCodePage, ab, 1));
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

/* A picture's group ends: a PNG or JPEG one becomes a picture in the text,
   as large as it asks to be (or 15 twips a pixel) but within the page. */
static void EndPicture(struct Reader *pR)
{
    struct Picture *pPicture = &pR->picture;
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
    if (!DocAddDrawing(DocCurrentParagraph(pR->pDoc), &Top(pR)->cf, &drawing))
        ++*pR->pcDropped;
}

static void ParagraphBreak(struct Reader *pR)
{
    struct Group *pG = Top(pR);
    if (pG->dest != DEST_TEXT && pG->dest != DEST_FLDRSLT)
        return;
    Flush(pR);
    TakeFormat(pR, pG);
    if (!DocEndParagraph(pR->pDoc))
        pR->bOutOfMemory = 1;
    else
        DocCurrentParagraph(pR->pDoc)->pf.bPageBreakBefore = pR->bPageBreakBefore;
}

static int FindFont(struct Reader *pR, int nNumber)
{
    for (int i = 0; i < pR->cFonts; i++)
        if (pR->aFont[i].nNumber == nNumber)
            return i;
    return -1;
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
    struct DocItem *pItem = DocAddItem(DocCurrentParagraph(pR->pDoc), (enum DocItemKind)nKind, &pField->cf);
    if (pItem == NULL)
        return;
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
    pItem->szText = DocStrDup(pField->result.pch != NULL ? pField->result.pch : "");
    if (nKind == ITEM_HYPERLINK) {
        pItem->szInstr = szFirst;
        pItem->szTip = szTip;
        free(szFormat);
    } else {
        pItem->szInstr = szFormat != NULL ? szFormat : DocStrDup("");
        free(szTip);
    }
    if (pItem->szText == NULL || pItem->szInstr == NULL) {
        /* Out of memory: the item goes, with what it took. */
        free(pItem->szText);
        free(pItem->szInstr);
        free(pItem->szTip);
        DocCurrentParagraph(pR->pDoc)->cItems--;
    }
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

static void SetFormat(struct Reader *pR, const struct CharFormat *pcf)
{
    if (memcmp(pcf, &Top(pR)->cf, sizeof *pcf) != 0) {
        Flush(pR);      /* pending text is in the old format */
        Top(pR)->cf = *pcf;
    }
}

static void FormatWord(struct Reader *pR, const struct RtfWord *pWord, int bHasParam, int nParam)
{
    struct Group *pG = Top(pR);
    struct CharFormat cf = pG->cf;
    int *pnField = RtfFormatField(&cf, pWord->nField);
    if (pWord->kind == RW_FLAG) {
        *pnField = !bHasParam || nParam != 0;
    } else if (pWord->kind == RW_VALUE) {
        /* \up0 and \dn0 raise and lower by nothing */
        *pnField = pWord->nField == RF_SCRIPT && bHasParam && nParam == 0 ? 0 : pWord->nValue;
    } else if (pWord->nField == RF_FONT) {
        int iFont = FindFont(pR, nParam);
        if (iFont >= 0) {
            pG->iFont = iFont;
            cf.iFont = pR->aFont[iFont].iDoc;
        }
    } else if (pWord->nField == RF_SIZE) {
        if (nParam > 0 && nParam <= DOC_MAX_HALF_POINTS)
            cf.nHalfPoints = nParam;
    } else if (pWord->nField == RF_COLOUR || pWord->nField == RF_UNDERLINE_COLOUR) {
        DocColour cr = nParam > 0 && nParam < pR->cColours ? pR->acr[nParam] : DOC_AUTOMATIC_COLOUR;
        if (pWord->nField == RF_COLOUR)
            cf.crColour = cr;
        else
            cf.crUnderline = cr;
    }
    SetFormat(pR, &cf);
}

static void OtherWord(struct Reader *pR, int nOther, int bHasParam, int nParam)
{
    struct Group *pG = Top(pR);
    switch (nOther) {
    case RO_PLAIN: {
        struct Group plain = *pG;
        ResetCharFormat(pR, &plain);
        SetFormat(pR, &plain.cf);
        pG->iFont = plain.iFont;
        break;
    }
    case RO_PARD: {
        Flush(pR);
        struct ParaFormat *ppf = &DocCurrentParagraph(pR->pDoc)->pf;
        ppf->nAlign = 0;
        for (int nField = RP_PAGE_BREAK_BEFORE; nField < RP_COUNT; nField++)
            *RtfParagraphField(ppf, nField) = 0;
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
    case RO_DEFF: pR->nDefaultFont = nParam; break;
    case RO_FCHARSET:
        if (pG->dest == DEST_FONTTBL)
            pR->nFontCharSet = nParam >= 0 && nParam <= 255 ? nParam : -1;
        break;
    case RO_PNG: if (pG->dest == DEST_PICT) pR->picture.nKind = 0; break;
    case RO_JPEG: if (pG->dest == DEST_PICT) pR->picture.nKind = 1; break;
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
    if (pWord != NULL && pWord->kind == RW_DROPPED) {
        if (pG->dest != DEST_SKIP)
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
        DocCurrentParagraph(pR->pDoc)->pf.nAlign = pWord->nValue;
        break;
    case RW_PARAGRAPH: {
        Flush(pR);
        int nValue = bHasParam && nParam == 0 ? 0 : pWord->nValue;
        *RtfParagraphField(&DocCurrentParagraph(pR->pDoc)->pf, pWord->nField) = nValue;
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
        if (pWord->nValue == RD_FONTTBL) {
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
            if (pG->dest != DEST_PICT) {
                BufferFree(&pR->picture.data);
                pR->picture.nKind = -1;
                pR->picture.cxGoal = pR->picture.cyGoal = 0;
                pR->picture.nHigh = -1;
                pG->dest = DEST_PICT;
                pG->bPicture = 1;
            }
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

static void PushGroup(struct Reader *pR)
{
    Flush(pR);
    pR->nLeadByte = -1;
    if (pR->iGroup + 1 >= MAX_DEPTH) {
        pR->cTooDeep++;
        return;
    }
    pR->aGroup[pR->iGroup + 1] = pR->aGroup[pR->iGroup];
    pR->aGroup[++pR->iGroup].bField = 0;
    pR->aGroup[pR->iGroup].bPicture = 0;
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
        EndPicture(pR);
}


static int IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

static void ReadWord(struct Reader *pR, int *pbStarred)
{
    char szWord[33];
    size_t cchWord = 0;
    while (pR->pch < pR->pchEnd && IsLetter(*pR->pch)) {
        if (cchWord < sizeof szWord - 1)
            szWord[cchWord++] = *pR->pch;
        pR->pch++;
    }
    szWord[cchWord] = '\0';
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
    if (strcmp(szWord, "bin") == 0) {
        size_t cbSkip = bHasParam && nParam > 0 ? (size_t)nParam : 0;
        size_t cbLeft = (size_t)(pR->pchEnd - pR->pch);
        if (cbSkip > cbLeft)
            cbSkip = cbLeft;
        if (Top(pR)->dest == DEST_PICT)
            BufferAppend(&pR->picture.data, pR->pch, cbSkip);     /* the picture's bytes as they are */
        pR->pch += cbSkip;
        return;
    }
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
}

int RtfRead(struct Document *pDoc, const char *pch, size_t cch, int *pcDropped,
            struct RtfUnknownCodePage *pUnknownCodePage)
{
    struct Reader *pR = (struct Reader *)calloc(1, sizeof *pR);
    if (pR == NULL)
        return 0;
    pR->pDoc = pDoc;
    pR->pch = pch;
    pR->pchEnd = pch + cch;
    pR->nCodePage = 1252;
    pR->nLeadByte = -1;
    pR->pcDropped = pcDropped;
    pR->aGroup[0].dest = DEST_TEXT;
    pR->aGroup[0].nUc = 1;
    ResetCharFormat(pR, &pR->aGroup[0]);
    int bStarred = 0;
    /* A byte-order mark or white space before the document is not text. */
    while (pR->pch < pR->pchEnd && *pR->pch != '{')
        pR->pch++;

    while (pR->pch < pR->pchEnd) {
        char c = *pR->pch++;
        if (c == '{') {
            PushGroup(pR);
            bStarred = 0;
        } else if (c == '}') {
            PopGroup(pR);
            bStarred = 0;
        } else if (c == '\r' || c == '\n') {
            /* line ends in RTF are not text */
        } else if (c != '\\') {
            AddByte(pR, (unsigned char)c, 0);
        } else if (pR->pch >= pR->pchEnd) {
            break;
        } else if (IsLetter(*pR->pch)) {
            Flush(pR);
            ReadWord(pR, &bStarred);
        } else {
            ReadSymbol(pR, &bStarred);
        }
    }
    Flush(pR);
    while (pR->cFields > 0)
        FreeField(&pR->aFields[--pR->cFields]);
    /* A paragraph mark ends its paragraph: after the last one, writing goes
       on in that paragraph rather than in an empty one below it. */
    if (pDoc->cParas > 1 && DocCurrentParagraph(pDoc)->cItems == 0) {
        free(DocCurrentParagraph(pDoc)->aItems);
        pDoc->cParas--;
    }
    /* What is written next continues in the format the text ends with. */
    struct Paragraph *pLast = DocCurrentParagraph(pDoc);
    pDoc->cf = pLast->cfMark;
    for (int i = pLast->cItems - 1; i >= 0; i--) {
        if (pLast->aItems[i].kind == ITEM_TEXT) {
            pDoc->cf = pLast->aItems[i].cf;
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
    free(pR);
    return bRead;
}
