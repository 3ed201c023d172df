/*
 * rtf_read.cpp - an RTF document read into the model: its text, fonts,
 * sizes, colours, character attributes, paragraph alignment, hyperlinks and
 * date fields.  What the model has no place for is passed over: tables keep
 * their text, pictures, drawings and objects are counted and left out.
 */
#include <ctype.h>
#include <stdlib.h>
#include <string.h>

#include "document.h"

#define MAX_DEPTH 200
#define MAX_FONTS 256
#define MAX_COLOURS 256

enum Destination { DEST_TEXT, DEST_SKIP, DEST_FONTTBL, DEST_COLORTBL, DEST_FLDINST, DEST_FLDRSLT };

struct Group {
    struct CharFormat cf;
    enum Destination dest;
    int nUc;                /* characters that stand for one \u */
    int bField;             /* the group of a \field */
};

struct Reader {
    struct Document *pDoc;
    const char *pch, *pchEnd;
    struct Group aGroup[MAX_DEPTH];
    int iGroup;                     /* the innermost */
    int cTooDeep;                   /* groups beyond MAX_DEPTH, passed over */
    UINT nCodePage;
    int nDefaultFont;
    struct { int nNumber, iDoc, nCharSet; } aFont[MAX_FONTS];
    int cFonts;
    char szFontName[256];
    int cchFontName, nFontNumber, nFontCharSet;
    COLORREF acr[MAX_COLOURS];
    int cColours, nRed, nGreen, nBlue;
    int cSkip;                      /* fallback characters of a \u still to pass over */
    char achPending[256];           /* text not yet added, in the current format */
    int cchPending;
    struct Buffer instr, result;    /* of the field being read */
    int bFieldKept;                 /* a hyperlink or date field: its result becomes one item */
    struct CharFormat cfField;
    int *pcDropped;
};

static struct Group *Top(struct Reader *pR) { return &pR->aGroup[pR->iGroup]; }

static void Flush(struct Reader *pR)
{
    if (pR->cchPending == 0)
        return;
    pR->pDoc->cf = Top(pR)->cf;
    DocWriteText(pR->pDoc, pR->achPending, (size_t)pR->cchPending);
    pR->cchPending = 0;
}

static int FontCodePage(struct Reader *pR, int iFont)
{
    for (int i = 0; i < pR->cFonts; i++) {
        if (pR->aFont[i].iDoc != iFont)
            continue;
        if (pR->aFont[i].nCharSet == SYMBOL_CHARSET)
            return 0;       /* a symbol font's bytes are its own */
        CHARSETINFO csi;
        if (pR->aFont[i].nCharSet > 0 && TranslateCharsetInfo((DWORD *)(UINT_PTR)pR->aFont[i].nCharSet, &csi, TCI_SRCCHARSET))
            return (int)csi.ciACP;
    }
    return (int)pR->nCodePage;
}

/* One character of text, as Windows-1252 bytes. */
static void AddWide(struct Reader *pR, WCHAR wch);

static void AddByte(struct Reader *pR, unsigned char b)
{
    struct Group *pG = Top(pR);
    if (pR->cSkip > 0) {
        pR->cSkip--;
        return;
    }
    if (b == 0)
        return;     /* a text holds no NUL: one in a file goes, what follows stays */
    if (pG->dest == DEST_FONTTBL) {
        if (b == ';') {
            pR->szFontName[pR->cchFontName] = '\0';
            if (pR->cFonts < MAX_FONTS && pR->cchFontName > 0) {
                int iDoc = DocFont(pR->pDoc, pR->szFontName, pR->nFontCharSet);
                pR->aFont[pR->cFonts].nNumber = pR->nFontNumber;
                pR->aFont[pR->cFonts].iDoc = iDoc >= 0 ? iDoc : 0;
                pR->aFont[pR->cFonts].nCharSet = pR->nFontCharSet;
                pR->cFonts++;
            }
            pR->cchFontName = 0;
        } else if (pR->cchFontName < (int)sizeof pR->szFontName - 1 && (pR->cchFontName > 0 || b != ' ')) {
            pR->szFontName[pR->cchFontName++] = (char)b;
        }
        return;
    }
    if (pG->dest == DEST_COLORTBL) {
        if (b == ';' && pR->cColours < MAX_COLOURS) {
            pR->acr[pR->cColours++] = pR->nRed < 0 ? DOC_AUTOMATIC_COLOUR : RGB(pR->nRed, pR->nGreen, pR->nBlue);
            pR->nRed = -1;
            pR->nGreen = pR->nBlue = 0;
        }
        return;
    }
    if (pG->dest == DEST_FLDINST) {
        BufferAppend(&pR->instr, (const char *)&b, 1);
        return;
    }
    if (pG->dest == DEST_FLDRSLT && pR->bFieldKept) {
        if (pR->result.cch == 0)
            pR->cfField = pG->cf;   /* the field looks as its result does */
        BufferAppend(&pR->result, (const char *)&b, 1);
        return;
    }
    if (pG->dest != DEST_TEXT && pG->dest != DEST_FLDRSLT)
        return;
    if (pR->cchPending == (int)sizeof pR->achPending)
        Flush(pR);
    pR->achPending[pR->cchPending++] = (char)b;
}

static void AddWide(struct Reader *pR, WCHAR wch)
{
    char ach[4];
    int cb = WideCharToMultiByte(1252, 0, &wch, 1, ach, sizeof ach, "?", NULL);
    for (int i = 0; i < cb; i++)
        AddByte(pR, (unsigned char)ach[i]);
}

/* A byte in the code page of its font, or of the document. */
static void AddCodeByte(struct Reader *pR, unsigned char b)
{
    int nCodePage = FontCodePage(pR, Top(pR)->cf.iFont);
    if (b < 0x80 || nCodePage == 0 || nCodePage == 1252) {
        AddByte(pR, b);
        return;
    }
    WCHAR wch;
    if (MultiByteToWideChar((UINT)nCodePage, 0, (const char *)&b, 1, &wch, 1) == 1)
        AddWide(pR, wch);
    else
        AddByte(pR, '?');
}

static void ParagraphBreak(struct Reader *pR)
{
    struct Group *pG = Top(pR);
    if (pG->dest != DEST_TEXT && pG->dest != DEST_FLDRSLT)
        return;
    Flush(pR);
    pR->pDoc->cf = pG->cf;
    DocEndParagraph(pR->pDoc);
}

static void ResetCharFormat(struct Reader *pR, struct CharFormat *pcf)
{
    memset(pcf, 0, sizeof *pcf);
    pcf->iFont = 0;
    for (int i = 0; i < pR->cFonts; i++)
        if (pR->aFont[i].nNumber == pR->nDefaultFont)
            pcf->iFont = pR->aFont[i].iDoc;
    pcf->nHalfPoints = 24;
    pcf->crColour = DOC_AUTOMATIC_COLOUR;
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
    return arg.pch;
}

/* HYPERLINK "address" \o "tip" and DATE \@ "format" become items of their
   own; other fields keep only their result, which is read as text. */
static int FieldKind(const char *szInstr)
{
    while (*szInstr == ' ')
        szInstr++;
    if (_strnicmp(szInstr, "HYPERLINK ", 10) == 0)
        return ITEM_HYPERLINK;
    if (_strnicmp(szInstr, "DATE", 4) == 0 || _strnicmp(szInstr, "TIME", 4) == 0)
        return ITEM_DATE;
    return -1;
}

static void EndField(struct Reader *pR)
{
    const char *szInstr = pR->instr.pch != NULL ? pR->instr.pch : "";
    const char *szResult = pR->result.pch != NULL ? pR->result.pch : "";
    int nKind = FieldKind(szInstr);
    if (pR->bFieldKept && nKind >= 0) {
        Flush(pR);
        struct DocItem *pItem = DocAddItem(DocCurrentParagraph(pR->pDoc), (enum DocItemKind)nKind, &pR->cfField);
        if (pItem != NULL) {
            const char *pch = szInstr;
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
            pItem->szText = DocStrDup(szResult);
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
    }
    BufferFree(&pR->instr);
    BufferFree(&pR->result);
    pR->bFieldKept = 0;
}

static const char *const aszSkipped[] = {
    "stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
    "footerf", "footnote", "annotation", "pn", "pntext", "listtable", "listoverridetable", "revtbl",
    "rsidtbl", "filetbl", "xmlnstbl", "themedata", "colorschememapping", "latentstyles", "datastore",
    "pgdsctbl", "nonshppict", "generator", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "userprops",
};

static const char *const aszDropped[] = { "pict", "shp", "object", "do" };

static void ControlWord(struct Reader *pR, const char *szWord, int bHasParam, int nParam, int bStarred)
{
    struct Group *pG = Top(pR);
    struct CharFormat *pcf = &pG->cf;
    int bOn = !bHasParam || nParam != 0;

    for (size_t i = 0; i < sizeof aszDropped / sizeof aszDropped[0]; i++) {
        if (strcmp(szWord, aszDropped[i]) == 0) {
            if (pG->dest != DEST_SKIP)
                ++*pR->pcDropped;
            pG->dest = DEST_SKIP;
            return;
        }
    }
    for (size_t i = 0; i < sizeof aszSkipped / sizeof aszSkipped[0]; i++) {
        if (strcmp(szWord, aszSkipped[i]) == 0) {
            pG->dest = DEST_SKIP;
            return;
        }
    }
    if (pG->dest == DEST_SKIP)
        return;

    if (strcmp(szWord, "fonttbl") == 0) {
        pG->dest = DEST_FONTTBL;
    } else if (strcmp(szWord, "colortbl") == 0) {
        pG->dest = DEST_COLORTBL;
        pR->nRed = -1;
    } else if (strcmp(szWord, "field") == 0) {
        Flush(pR);
        pG->bField = 1;
        pR->cfField = pG->cf;
        BufferFree(&pR->instr);
        BufferFree(&pR->result);
    } else if (strcmp(szWord, "fldinst") == 0) {
        pG->dest = DEST_FLDINST;
    } else if (strcmp(szWord, "fldrslt") == 0) {
        pR->bFieldKept = FieldKind(pR->instr.pch != NULL ? pR->instr.pch : "") >= 0;
        pG->dest = DEST_FLDRSLT;
    } else if (bStarred) {
        pG->dest = DEST_SKIP;       /* a destination we do not know */
    } else if (pG->dest == DEST_FONTTBL) {
        if (strcmp(szWord, "f") == 0) {
            pR->nFontNumber = nParam;
            pR->nFontCharSet = 0;
            pR->cchFontName = 0;
        } else if (strcmp(szWord, "fcharset") == 0) {
            pR->nFontCharSet = nParam;
        }
    } else if (pG->dest == DEST_COLORTBL) {
        if (strcmp(szWord, "red") == 0)
            pR->nRed = nParam;
        else if (strcmp(szWord, "green") == 0)
            pR->nGreen = nParam;
        else if (strcmp(szWord, "blue") == 0)
            pR->nBlue = nParam;
    } else if (strcmp(szWord, "ansicpg") == 0) {
        pR->nCodePage = (UINT)nParam;
    } else if (strcmp(szWord, "deff") == 0) {
        pR->nDefaultFont = nParam;
    } else if (strcmp(szWord, "par") == 0 || strcmp(szWord, "line") == 0 || strcmp(szWord, "page") == 0
               || strcmp(szWord, "sect") == 0 || strcmp(szWord, "row") == 0) {
        ParagraphBreak(pR);
    } else if (strcmp(szWord, "tab") == 0 || strcmp(szWord, "cell") == 0) {
        AddByte(pR, '\t');
    } else if (strcmp(szWord, "pard") == 0) {
        Flush(pR);
        DocCurrentParagraph(pR->pDoc)->pf.nAlign = 0;
    } else if (szWord[0] == 'q' && szWord[1] != '\0' && szWord[2] == '\0' && strchr("lcrj", szWord[1]) != NULL) {
        Flush(pR);
        DocCurrentParagraph(pR->pDoc)->pf.nAlign = (int)(strchr("lcrj", szWord[1]) - "lcrj");
    } else if (strcmp(szWord, "plain") == 0) {
        Flush(pR);
        ResetCharFormat(pR, pcf);
    } else if (strcmp(szWord, "uc") == 0) {
        pG->nUc = nParam;
    } else if (strcmp(szWord, "u") == 0) {
        AddWide(pR, (WCHAR)(nParam < 0 ? nParam + 0x10000 : nParam));
        pR->cSkip = pG->nUc;
    } else {
        static const struct { const char *szWord; unsigned char b; } aSpecial[] = {
            { "emdash", 0x97 }, { "endash", 0x96 }, { "lquote", 0x91 }, { "rquote", 0x92 },
            { "ldblquote", 0x93 }, { "rdblquote", 0x94 }, { "bullet", 0x95 }, { "emspace", ' ' }, { "enspace", ' ' },
        };
        for (size_t i = 0; i < sizeof aSpecial / sizeof aSpecial[0]; i++) {
            if (strcmp(szWord, aSpecial[i].szWord) == 0) {
                AddByte(pR, aSpecial[i].b);
                return;
            }
        }
        /* The rest change the format: pending text is in the old one. */
        struct CharFormat cf = *pcf;
        if (strcmp(szWord, "b") == 0) cf.bBold = bOn;
        else if (strcmp(szWord, "i") == 0) cf.bItalic = bOn;
        else if (strcmp(szWord, "strike") == 0) cf.bStrike = bOn;
        else if (strcmp(szWord, "shad") == 0) cf.bShadow = bOn;
        else if (strcmp(szWord, "outl") == 0) cf.bOutline = bOn;
        else if (strcmp(szWord, "scaps") == 0) cf.bSmallCaps = bOn;
        else if (strcmp(szWord, "caps") == 0) cf.bCaps = bOn;
        else if (strcmp(szWord, "v") == 0) cf.bHidden = bOn;
        else if (strcmp(szWord, "noproof") == 0) cf.bNoProof = bOn;
        else if (strcmp(szWord, "kerning") == 0) cf.bKerning = bOn;
        else if (strcmp(szWord, "ul") == 0) cf.nUnderline = bOn ? 1 : 0;
        else if (strcmp(szWord, "uldb") == 0) cf.nUnderline = bOn ? 2 : 0;
        else if (strcmp(szWord, "ulnone") == 0) cf.nUnderline = 0;
        else if (strncmp(szWord, "ul", 2) == 0) cf.nUnderline = bOn ? 1 : 0;     /* other kinds of line */
        else if (strcmp(szWord, "super") == 0) cf.nScript = 1;
        else if (strcmp(szWord, "sub") == 0) cf.nScript = 2;
        else if (strcmp(szWord, "nosupersub") == 0) cf.nScript = 0;
        else if (strcmp(szWord, "fs") == 0 && nParam > 0 && nParam <= 3276) cf.nHalfPoints = nParam;
        else if (strcmp(szWord, "cf") == 0)
            cf.crColour = nParam > 0 && nParam < pR->cColours ? pR->acr[nParam] : DOC_AUTOMATIC_COLOUR;
        else if (strcmp(szWord, "f") == 0) {
            for (int i = 0; i < pR->cFonts; i++)
                if (pR->aFont[i].nNumber == nParam)
                    cf.iFont = pR->aFont[i].iDoc;
        }
        if (memcmp(&cf, pcf, sizeof cf) != 0) {
            Flush(pR);
            *pcf = cf;
        }
    }
}

static void PushGroup(struct Reader *pR)
{
    Flush(pR);
    if (pR->iGroup + 1 >= MAX_DEPTH) {
        pR->cTooDeep++;
        return;
    }
    pR->aGroup[pR->iGroup + 1] = pR->aGroup[pR->iGroup];
    pR->aGroup[++pR->iGroup].bField = 0;
    pR->cSkip = 0;
}

static void PopGroup(struct Reader *pR)
{
    Flush(pR);
    if (pR->cTooDeep > 0) {
        pR->cTooDeep--;
        return;
    }
    if (pR->iGroup == 0)
        return;     /* a brace too many */
    int bField = Top(pR)->bField;
    pR->iGroup--;
    pR->cSkip = 0;
    if (bField)
        EndField(pR);
}

static int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = (char)tolower((unsigned char)c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

void RtfRead(struct Document *pDoc, const char *pch, size_t cch, int *pcDropped)
{
    struct Reader *pR = (struct Reader *)calloc(1, sizeof *pR);
    if (pR == NULL)
        return;
    pR->pDoc = pDoc;
    pR->pch = pch;
    pR->pchEnd = pch + cch;
    pR->nCodePage = 1252;
    pR->pcDropped = pcDropped;
    pR->aGroup[0].dest = DEST_TEXT;
    pR->aGroup[0].nUc = 1;
    ResetCharFormat(pR, &pR->aGroup[0].cf);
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
            AddCodeByte(pR, (unsigned char)c);
        } else if (pR->pch >= pR->pchEnd) {
            break;
        } else if (isalpha((unsigned char)*pR->pch)) {
            char szWord[33];
            size_t cchWord = 0;
            while (pR->pch < pR->pchEnd && isalpha((unsigned char)*pR->pch)) {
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
            while (pR->pch < pR->pchEnd && isdigit((unsigned char)*pR->pch)) {
                if (nParam < 100000000)
                    nParam = nParam * 10 + (*pR->pch - '0');
                bHasParam = 1;
                pR->pch++;
            }
            if (pR->pch < pR->pchEnd && *pR->pch == ' ')
                pR->pch++;
            if (strcmp(szWord, "bin") == 0) {
                size_t cbSkip = bHasParam && nParam > 0 ? (size_t)nParam : 0;
                pR->pch += cbSkip < (size_t)(pR->pchEnd - pR->pch) ? cbSkip : (size_t)(pR->pchEnd - pR->pch);
                continue;
            }
            if (pR->cSkip > 0 && Top(pR)->dest != DEST_SKIP) {
                pR->cSkip--;    /* a control word stands for one fallback character too */
                continue;
            }
            Flush(pR);
            ControlWord(pR, szWord, bHasParam, bNegative ? -(int)nParam : (int)nParam, bStarred);
            bStarred = 0;
        } else {
            char cSymbol = *pR->pch++;
            if (cSymbol == '\'') {
                int nHigh = pR->pch < pR->pchEnd ? HexDigit(pR->pch[0]) : -1;
                int nLow = pR->pch + 1 < pR->pchEnd ? HexDigit(pR->pch[1]) : -1;
                if (nHigh >= 0 && nLow >= 0)
                    AddCodeByte(pR, (unsigned char)(nHigh * 16 + nLow));
                pR->pch += (nHigh >= 0) + (nLow >= 0);     /* a broken escape goes whole */
            } else if (cSymbol == '*') {
                bStarred = 1;
            } else if (cSymbol == '~') {
                AddByte(pR, 0xa0);
            } else if (cSymbol == '_') {
                AddByte(pR, '-');
            } else if (cSymbol == '\\' || cSymbol == '{' || cSymbol == '}') {
                AddByte(pR, (unsigned char)cSymbol);
            } else if (cSymbol == '\r' || cSymbol == '\n') {
                ParagraphBreak(pR);     /* an escaped line end is a paragraph mark */
            }
            /* \- an optional hyphen, \: and others: nothing to keep */
        }
    }
    Flush(pR);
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
    BufferFree(&pR->instr);
    BufferFree(&pR->result);
    free(pR);
}
