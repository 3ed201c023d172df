/*
 * document.cpp - what the stand-in does with document calls: it keeps a model
 * of each open document and writes it as RTF into the output folder when the
 * document is closed, when its page is printed (a numbered print file) and,
 * for what is still open, when the process ends.
 *
 * The meanings of the integer arguments are ours (docs/documents.md).  A call
 * that cannot do what it was asked says why in a "# " journal line and
 * answers 0, unless a result was scripted: a scripted result stands, and a
 * scripted 0 makes the call do nothing.  With no document open the calls do
 * nothing and keep their result; only Print and Close say so.
 */
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin_internal.h"
#include "document.h"

static struct Document **apOpen;    /* open documents, oldest first: the last is active */
static int cOpen;
static int nUntitled;               /* the number of the last new document */
static char szOutputFolder[MAX_PATH];

/* What WSETTING_SetOnOff with scope 1 makes of the documents opened later. */
static struct { int bHyphenate, bWidowControl, bCheckSpelling; } defaults = { 0, 1, 1 };

static int Refuse(const char *szFormat, ...)
{
    char sz[900];
    va_list args;
    va_start(args, szFormat);
    _vsnprintf(sz, sizeof sz, szFormat, args);
    va_end(args);
    sz[sizeof sz - 1] = '\0';
    JournalNote("%s", sz);
    return 0;
}

static void FreeAllDocuments(void)
{
    for (int i = 0; i < cOpen; i++)
        DocFree(apOpen[i]);
    free(apOpen);
    apOpen = NULL;
    cOpen = 0;
}

/* Starts afresh: what was open is dropped unsaved. */
void DocumentConfigure(void)
{
    FreeAllDocuments();
    nUntitled = 0;
    defaults.bHyphenate = 0;
    defaults.bWidowControl = 1;
    defaults.bCheckSpelling = 1;

    /* Checked as the library loaded (output_folder.cpp). */
    lstrcpynA(szOutputFolder, OutputFolder(), sizeof szOutputFolder);
}

/* ---- Writing files ---- */

/* The folder and every one above it that is missing. */
static int MakeFolder(const char *szFolder)
{
    char sz[MAX_PATH];
    lstrcpynA(sz, szFolder, sizeof sz);
    for (char *pch = sz + 3; *pch != '\0'; pch++) {
        if (*pch != '\\' && *pch != '/')
            continue;
        char c = *pch;
        *pch = '\0';
        CreateDirectoryA(sz, NULL);
        *pch = c;
    }
    CreateDirectoryA(sz, NULL);
    DWORD dwAttributes = GetFileAttributesA(sz);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

/* Writes the document into a new file, never over one that is there:
   "<title><suffix><n>.rtf" from n = *pn on, or first "<title>.rtf" when
   bBareFirst.  *pn says which n it took. */
static int SaveAs(const struct Document *pDoc, const char *szSuffix, int *pn, int bBareFirst,
                  const char *szContext, const char *szWhat)
{
    struct Buffer rtf;
    memset(&rtf, 0, sizeof rtf);
    RtfWrite(pDoc, &rtf);
    if (rtf.bFailed) {
        BufferFree(&rtf);
        return Refuse("%s: out of memory writing %s: not saved", szContext, pDoc->szTitle);
    }
    if (!MakeFolder(szOutputFolder)) {
        BufferFree(&rtf);
        return Refuse("%s: cannot make the output folder %s (error %lu): %s not saved", szContext, szOutputFolder,
                      GetLastError(), pDoc->szTitle);
    }

    char szPath[MAX_PATH * 2];
    HANDLE hFile = INVALID_HANDLE_VALUE;
    DWORD dwError = 0;
    for (int n = *pn; n < *pn + 10000; n++) {
        if (bBareFirst && n == *pn)
            snprintf(szPath, sizeof szPath, "%s\\%s.rtf", szOutputFolder, pDoc->szTitle);
        else
            snprintf(szPath, sizeof szPath, "%s\\%s%s%d.rtf", szOutputFolder, pDoc->szTitle, szSuffix, n);
        hFile = CreateFileA(szPath, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        dwError = GetLastError();
        if (hFile != INVALID_HANDLE_VALUE) {
            *pn = n;
            break;
        }
        if (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            break;
    }
    if (hFile == INVALID_HANDLE_VALUE) {
        BufferFree(&rtf);
        return Refuse("%s: cannot write %s (error %lu): %s not saved", szContext, szPath, dwError, pDoc->szTitle);
    }
    DWORD cbWritten = 0;
    BOOL bWritten = WriteFile(hFile, rtf.pch, (DWORD)rtf.cch, &cbWritten, NULL) && cbWritten == rtf.cch;
    dwError = GetLastError();
    CloseHandle(hFile);
    BufferFree(&rtf);
    if (!bWritten)
        return Refuse("%s: writing %s failed (error %lu)", szContext, szPath, dwError);
    JournalNote("%s: %s %s to %s", szContext, szWhat, pDoc->szTitle, szPath);
    return 1;
}

/* "Title.rtf", or "Title-2.rtf" and on when that is taken. */
static int Save(const struct Document *pDoc, const char *szContext, const char *szWhat)
{
    int n = 1;
    return SaveAs(pDoc, "-", &n, 1, szContext, szWhat);
}

/* ---- Opening ---- */

static int IsRtf(const char *pch, DWORD cb)
{
    DWORD i = 0;
    if (cb >= 3 && memcmp(pch, "\xef\xbb\xbf", 3) == 0)
        i = 3;
    while (i < cb && (pch[i] == ' ' || pch[i] == '\r' || pch[i] == '\n' || pch[i] == '\t'))
        i++;
    return cb - i >= 5 && memcmp(pch + i, "{\\rtf", 5) == 0;
}

/* A file's name, less its folders and its extension, fit to name files. */
static void TitleFromPath(const char *szPath, char *szTitle, size_t cchTitle)
{
    const char *pchName = szPath;
    for (const char *pch = szPath; *pch != '\0'; pch++)
        if (*pch == '\\' || *pch == '/' || *pch == ':')
            pchName = pch + 1;
    lstrcpynA(szTitle, *pchName != '\0' ? pchName : "Document", (int)cchTitle);
    char *pchDot = strrchr(szTitle, '.');
    if (pchDot != NULL && pchDot != szTitle)
        *pchDot = '\0';
    for (char *pch = szTitle; *pch != '\0'; pch++)
        if ((unsigned char)*pch < 0x20 || strchr("<>:\"/\\|?*", *pch) != NULL)
            *pch = '_';
}

static struct Document *NewDocument(const char *szTitle)
{
    char sz[32];
    if (szTitle == NULL) {
        snprintf(sz, sizeof sz, "Document%d", ++nUntitled);
        szTitle = sz;
    }
    struct Document *pDoc = DocNew(szTitle);
    if (pDoc == NULL)
        return NULL;
    pDoc->bHyphenate = defaults.bHyphenate;
    pDoc->bWidowControl = defaults.bWidowControl;
    pDoc->bCheckSpelling = defaults.bCheckSpelling;
    pDoc->cf.bNoProof = !pDoc->bCheckSpelling;
    return pDoc;
}

static int AddOpen(struct Document *pDoc)
{
    struct Document **ap = (struct Document **)realloc(apOpen, sizeof *ap * (size_t)(cOpen + 1));
    if (ap == NULL) {
        DocFree(pDoc);
        return 0;
    }
    apOpen = ap;
    apOpen[cOpen++] = pDoc;
    return 1;
}

/* Read as the format says: 0 RTF or else plain text, 1 RTF only, 2 plain
   text.  NULL, with the reason noted, when it cannot be. */
static struct Document *ReadDocument(const char *szPath, int nFormat, const char *szTitle)
{
    DWORD cb = 0;
    char *pch = ReadWholeFile(szPath, &cb);
    if (pch == NULL) {
        DWORD dwError = GetLastError();
        if (dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND)
            Refuse("WDOCUMENT_Open: %s not found: no document opened", szPath);
        else
            Refuse("WDOCUMENT_Open: cannot read %s (error %lu): no document opened", szPath, dwError);
        return NULL;
    }
    int bRtf = nFormat != 2 && IsRtf(pch, cb);
    if (nFormat == 1 && !bRtf) {
        free(pch);
        Refuse("WDOCUMENT_Open: %s is not an RTF document: no document opened", szPath);
        return NULL;
    }
    if (!bRtf && memchr(pch, '\0', cb) != NULL) {
        free(pch);
        Refuse("WDOCUMENT_Open: %s is neither an RTF document nor plain text: no document opened", szPath);
        return NULL;
    }
    struct Document *pDoc = NewDocument(szTitle);
    if (pDoc == NULL) {
        free(pch);
        Refuse("WDOCUMENT_Open: out of memory reading %s", szPath);
        return NULL;
    }
    int cDropped = 0;
    if (bRtf)
        RtfRead(pDoc, pch, cb, &cDropped);
    else
        DocWriteText(pDoc, pch, cb);
    free(pch);
    if (!bRtf && nFormat == 0)
        JournalNote("WDOCUMENT_Open: %s is not an RTF document: read as plain text", szPath);
    if (cDropped > 0)
        JournalNote("WDOCUMENT_Open: %s: %d pictures, drawings or objects left out", szPath, cDropped);
    JournalNote("WDOCUMENT_Open: %s opened as %s", szPath, pDoc->szTitle);
    return pDoc;
}

static void Open(const union StandinWord *aArg, int *pnResult, int bScripted)
{
    int nFormat = aArg[0].n, nReadOnly = aArg[1].n;
    const char *szPath = aArg[2].sz;
    if (bScripted && *pnResult != 1)
        return;     /* only 1 means open */
    if (nFormat < 0 || nFormat > 2 || nReadOnly < 0 || nReadOnly > 1) {
        Refuse("WDOCUMENT_Open: format %d (0 to 2) or read-only %d (0 or 1) unknown: no document opened",
               nFormat, nReadOnly);
        if (!bScripted)
            *pnResult = 0;
        return;
    }
    if (szPath == NULL) {
        JournalNote("WDOCUMENT_Open: no file name (NULL): a new document is opened");
        szPath = "";
    }

    struct Document *pDoc;
    if (szPath[0] == '\0') {
        pDoc = NewDocument(NULL);
    } else {
        char szTitle[MAX_PATH];
        TitleFromPath(szPath, szTitle, sizeof szTitle);
        pDoc = ReadDocument(szPath, nFormat, szTitle);
        if (pDoc == NULL && bScripted) {
            JournalNote("WDOCUMENT_Open: the scripted result stands: an empty document %s is opened instead", szTitle);
            pDoc = NewDocument(szTitle);
        }
    }
    if (pDoc == NULL || !AddOpen(pDoc)) {
        if (!bScripted)
            *pnResult = 0;
        return;
    }
    pDoc->bReadOnly = nReadOnly;
}

/* ---- What the integer arguments mean ---- */

static int ValidColour(int n, const char *szName, const char *szWhat)
{
    if (n == -1 || (n >= 0 && n <= 0xffffff))
        return 1;
    return Refuse("%s: %s 0x%x is no 0x00BBGGRR colour (nor -1, automatic)", szName, szWhat, (unsigned)n);
}

static int ChangeView(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    static const int anViewKind[] = { 0, 4, 2, 1, 5 };    /* normal, outline, page layout, web layout */
    int nView = aArg[0].n;
    if (nView < 1 || nView > 4)
        return Refuse("%s: view %d unknown (1 normal, 2 outline, 3 page layout, 4 web layout)", szName, nView);
    pDoc->nViewKind = anViewKind[nView];
    return 1;
}

static int SetSetting(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    int nSetting = aArg[0].n, bOn = aArg[1].n != 0, nScope = aArg[2].n;
    if (nScope != 0 && nScope != 1)
        return Refuse("%s: scope %d unknown (0 this document, 1 also those opened later)", szName, nScope);
    if (nSetting == 12) {
        pDoc->bHyphenate = bOn;
        if (nScope)
            defaults.bHyphenate = bOn;
    } else if (nSetting == 13) {
        pDoc->bWidowControl = bOn;
        if (nScope)
            defaults.bWidowControl = bOn;
    } else if (nSetting == 42) {
        pDoc->bCheckSpelling = bOn;
        pDoc->cf.bNoProof = !bOn;
        if (nScope)
            defaults.bCheckSpelling = bOn;
    } else {
        return Refuse("%s: setting %d unknown (12 hyphenation, 13 widow control, 42 spelling as you type)",
                      szName, nSetting);
    }
    return 1;
}

static const char *const aszSymbolFonts[] = { "Symbol", "Wingdings", "Wingdings 2", "Wingdings 3", "Webdings", "Marlett" };

static int FontCharSet(const char *szFont)
{
    for (size_t i = 0; i < sizeof aszSymbolFonts / sizeof aszSymbolFonts[0]; i++)
        if (lstrcmpiA(szFont, aszSymbolFonts[i]) == 0)
            return SYMBOL_CHARSET;
    return -1;
}

/* font, size, bold, colour, character set, italic, underline, strike, kerning:
   a whole font, so what it does not name (shadow, capitals...) goes off. */
static int SetFont(struct Document *pDoc, const union StandinWord *aArg, const char *szName, int bWholeDocument)
{
    const char *szFont = aArg[0].sz;
    int nSize = aArg[1].n, nColour = aArg[3].n, nCharSet = aArg[4].n;
    if (szFont == NULL || szFont[0] == '\0')
        return Refuse("%s: no font name: font unchanged", szName);
    if (nSize < 0 || nSize > 1638)
        return Refuse("%s: size %d points is not 1 to 1638 (nor 0, unchanged): font unchanged", szName, nSize);
    if (nCharSet < 0 || nCharSet > 255)
        return Refuse("%s: character set %d is not 0 to 255: font unchanged", szName, nCharSet);
    if (!ValidColour(nColour, szName, "colour"))
        return 0;
    int iFont = DocFont(pDoc, szFont, nCharSet);
    if (iFont < 0)
        return Refuse("%s: out of memory", szName);

    struct CharFormat cf;
    memset(&cf, 0, sizeof cf);
    cf.iFont = iFont;
    cf.nHalfPoints = nSize != 0 ? 2 * nSize : pDoc->cf.nHalfPoints;
    cf.crColour = (COLORREF)nColour;
    cf.bBold = aArg[2].n != 0;
    cf.bItalic = aArg[5].n != 0;
    cf.nUnderline = aArg[6].n != 0;
    cf.bStrike = aArg[7].n != 0;
    cf.bKerning = aArg[8].n != 0;
    cf.bNoProof = pDoc->cf.bNoProof;
    pDoc->cf = cf;
    if (!bWholeDocument)
        return 1;

    /* Everything written so far takes it too, but symbols keep their own font. */
    for (int iPara = 0; iPara < pDoc->cParas; iPara++) {
        struct Paragraph *pPara = &pDoc->aParas[iPara];
        cf.bNoProof = pPara->cfMark.bNoProof;
        pPara->cfMark = cf;
        for (int i = 0; i < pPara->cItems; i++) {
            struct DocItem *pItem = &pPara->aItems[i];
            if (pItem->kind == ITEM_SYMBOL || pItem->kind == ITEM_DRAWING)
                continue;
            cf.bNoProof = pItem->cf.bNoProof;
            pItem->cf = cf;
        }
    }
    return 1;
}

static int SetFontName(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szFont = aArg[0].sz;
    if (szFont == NULL || szFont[0] == '\0')
        return Refuse("%s: no font name: font unchanged", szName);
    int iFont = DocFont(pDoc, szFont, FontCharSet(szFont));
    if (iFont < 0)
        return Refuse("%s: out of memory", szName);
    pDoc->cf.iFont = iFont;
    return 1;
}

static int SetFontSize(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].n < 1 || aArg[0].n > 1638)
        return Refuse("%s: size %d points is not 1 to 1638: size unchanged", szName, aArg[0].n);
    pDoc->cf.nHalfPoints = 2 * aArg[0].n;
    return 1;
}

/* The sixteen standard colours, in the order of a 4-bit palette. */
static const COLORREF acrStandard[16] = {
    RGB(0, 0, 0), RGB(128, 0, 0), RGB(0, 128, 0), RGB(128, 128, 0),
    RGB(0, 0, 128), RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
    RGB(128, 128, 128), RGB(255, 0, 0), RGB(0, 255, 0), RGB(255, 255, 0),
    RGB(0, 0, 255), RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255),
};

static int SetColourIndex(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].n < 0 || aArg[0].n > 15)
        return Refuse("%s: colour index %d is not 0 to 15: colour unchanged", szName, aArg[0].n);
    pDoc->cf.crColour = acrStandard[aArg[0].n];
    return 1;
}

static int SetColour(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (!ValidColour(aArg[0].n, szName, "colour"))
        return 0;
    pDoc->cf.crColour = (COLORREF)aArg[0].n;
    return 1;
}

static int SetAttribute(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    int nAttribute = aArg[0].n, bOn = aArg[1].n != 0;
    struct CharFormat *pcf = &pDoc->cf;
    switch (nAttribute) {
    case 1: pcf->bBold = bOn; break;
    case 2: pcf->bItalic = bOn; break;
    case 3: pcf->nUnderline = bOn ? 1 : 0; break;
    case 4: pcf->nUnderline = bOn ? 2 : 0; break;
    case 5: pcf->bStrike = bOn; break;
    case 6: pcf->bShadow = bOn; break;
    case 7: pcf->bOutline = bOn; break;
    case 8: pcf->bSmallCaps = bOn; break;
    case 9: pcf->bCaps = bOn; break;
    case 10: pcf->nScript = bOn ? 1 : 0; break;
    case 11: pcf->nScript = bOn ? 2 : 0; break;
    case 12: pcf->bHidden = bOn; break;
    default:
        return Refuse("%s: attribute %d unknown (1 to 12)", szName, nAttribute);
    }
    return 1;
}

static int Align(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].n < 0 || aArg[0].n > 3)
        return Refuse("%s: alignment %d unknown (0 left, 1 centre, 2 right, 3 justified)", szName, aArg[0].n);
    DocCurrentParagraph(pDoc)->pf.nAlign = aArg[0].n;
    return 1;
}

/* Our shape numbers and the RTF shape types they are drawn as. */
static const struct { int nKind; int nShapeType; } aShapes[] = {
    { 1, 1 },       /* rectangle */
    { 2, 2 },       /* rounded rectangle */
    { 3, 3 },       /* ellipse */
    { 4, 4 },       /* diamond */
    { 5, 5 },       /* triangle */
    { 6, 6 },       /* right triangle */
    { 7, 7 },       /* parallelogram */
    { 8, 8 },       /* trapezoid */
    { 9, 9 },       /* hexagon */
    { 10, 10 },     /* octagon */
    { 11, 11 },     /* cross */
    { 12, 13 },     /* arrow */
    { 13, 16 },     /* cube */
    { 14, 22 },     /* can */
    { 15, 23 },     /* ring */
    { 16, 74 },     /* heart */
    { 17, 12 },     /* five-pointed star */
    { 18, 73 },     /* lightning bolt */
    { 19, 183 },    /* sun */
    { 20, 184 },    /* moon */
    { 21, 96 },     /* smiling face */
};

/* Drawings stand in the paragraph above the one being written (the one
   WPARAGRAPH_Insert makes room with): their top is measured from its top. */
static struct Paragraph *AnchorParagraph(struct Document *pDoc)
{
    return pDoc->cParas >= 2 ? &pDoc->aParas[pDoc->cParas - 2] : DocCurrentParagraph(pDoc);
}

static int AddDrawing(struct Document *pDoc, struct Drawing *pDrawing, const char *szName)
{
    struct Drawing *pCopy = (struct Drawing *)malloc(sizeof *pCopy);
    struct DocItem *pItem = pCopy != NULL ? DocAddItem(AnchorParagraph(pDoc), ITEM_DRAWING, &pDoc->cf) : NULL;
    if (pItem == NULL) {
        free(pCopy);
        free(pDrawing->pbPicture);
        return Refuse("%s: out of memory", szName);
    }
    *pCopy = *pDrawing;
    pItem->pDrawing = pCopy;
    return 1;
}

static const int cpMaxOffset = 22 * 72;     /* points: any page there is */

static int ValidPlace(int x, int y, int cx, int cy, int nWrap, const char *szName)
{
    if (nWrap < 0 || nWrap >= WRAP_COUNT)
        return Refuse("%s: wrapping %d unknown (0 beside, 1 square, 2 tight, 3 in front, 4 top and bottom, 5 behind)",
                      szName, nWrap);
    if (x < -cpMaxOffset || x > cpMaxOffset || y < -cpMaxOffset || y > cpMaxOffset)
        return Refuse("%s: position %d, %d points is off any page", szName, x, y);
    if (cx < 0 || cy < 0 || cx > cpMaxOffset || cy > cpMaxOffset)
        return Refuse("%s: size %d by %d points is not 1 to %d", szName, cx, cy, cpMaxOffset);
    return 1;
}

/* kind, x, y, width, height, wrapping, filled, line colour, fill colour, shadow */
static int AddShape(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    int nKind = aArg[0].n;
    int nShapeType = 0;
    for (size_t i = 0; i < sizeof aShapes / sizeof aShapes[0]; i++)
        if (aShapes[i].nKind == nKind)
            nShapeType = aShapes[i].nShapeType;
    if (nShapeType == 0)
        return Refuse("%s: shape %d unknown (1 to %d)", szName, nKind, (int)(sizeof aShapes / sizeof aShapes[0]));
    if (!ValidPlace(aArg[1].n, aArg[2].n, aArg[3].n, aArg[4].n, aArg[5].n, szName))
        return 0;
    if (aArg[3].n == 0 || aArg[4].n == 0)
        return Refuse("%s: size %d by %d points: a shape needs both", szName, aArg[3].n, aArg[4].n);
    if (!ValidColour(aArg[7].n, szName, "line colour") || !ValidColour(aArg[8].n, szName, "fill colour"))
        return 0;

    struct Drawing drawing;
    memset(&drawing, 0, sizeof drawing);
    drawing.nShapeType = nShapeType;
    drawing.xLeft = 20 * aArg[1].n;
    drawing.yTop = 20 * aArg[2].n;
    drawing.cx = 20 * aArg[3].n;
    drawing.cy = 20 * aArg[4].n;
    drawing.wrap = (enum DrawingWrap)aArg[5].n;
    drawing.bFilled = aArg[6].n != 0;
    drawing.bLine = 1;
    drawing.nLineWidth = 20;
    drawing.crLine = aArg[7].n == -1 ? RGB(0, 0, 0) : (COLORREF)aArg[7].n;
    drawing.crFill = aArg[8].n == -1 ? RGB(255, 255, 255) : (COLORREF)aArg[8].n;
    drawing.bShadow = aArg[9].n != 0;
    return AddDrawing(pDoc, &drawing, szName);
}

/* file, border width, keep proportions, x, y, width, height, wrapping, shadow */
static int AddPicture(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szFile = aArg[0].sz;
    int nBorder = aArg[1].n, bKeep = aArg[2].n != 0;
    if (szFile == NULL || szFile[0] == '\0')
        return Refuse("%s: no picture file: nothing inserted", szName);
    if (nBorder < 0 || nBorder > 12)
        return Refuse("%s: border %d points is not 0 to 12: nothing inserted", szName, nBorder);
    if (!ValidPlace(aArg[3].n, aArg[4].n, aArg[5].n, aArg[6].n, aArg[7].n, szName))
        return 0;

    struct Drawing drawing;
    char szWhy[64];
    memset(&drawing, 0, sizeof drawing);
    if (!PictureLoad(szFile, &drawing, szWhy, sizeof szWhy))
        return Refuse("%s: the picture %s %s: nothing inserted", szName, szFile, szWhy);
    drawing.nShapeType = 75;
    drawing.xLeft = 20 * aArg[3].n;
    drawing.yTop = 20 * aArg[4].n;
    /* No size: the picture's own, at 96 pixels to the inch. */
    double cx = aArg[5].n != 0 ? aArg[5].n : drawing.cxPixels * 0.75;
    double cy = aArg[6].n != 0 ? aArg[6].n : drawing.cyPixels * 0.75;
    if (bKeep) {
        double scale = cx / drawing.cxPixels < cy / drawing.cyPixels ? cx / drawing.cxPixels : cy / drawing.cyPixels;
        cx = drawing.cxPixels * scale;
        cy = drawing.cyPixels * scale;
    }
    drawing.cx = (int)(20 * cx + 0.5);
    drawing.cy = (int)(20 * cy + 0.5);
    drawing.wrap = (enum DrawingWrap)aArg[7].n;
    drawing.bLine = nBorder > 0;
    drawing.nLineWidth = 20 * nBorder;
    drawing.crLine = RGB(0, 0, 0);
    drawing.bShadow = aArg[8].n != 0;
    return AddDrawing(pDoc, &drawing, szName);
}

static int WriteText(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    if (aArg[0].sz == NULL)
        return Refuse("%s: no text (NULL): nothing written", szName);
    DocWriteText(pDoc, aArg[0].sz, strlen(aArg[0].sz));
    return 1;
}

/* text, border style, left, width, shading colour, border colour, shadow,
   alignment, padding across, padding down: a box of paragraphs of its own. */
static int WriteBorderedText(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szText = aArg[0].sz;
    int nStyle = aArg[1].n, xLeft = aArg[2].n, cxWidth = aArg[3].n, nAlign = aArg[7].n;
    if (szText == NULL)
        return Refuse("%s: no text (NULL): nothing written", szName);
    if (nStyle < 0 || (nStyle > 0 && RtfBorderWord(nStyle) == NULL))
        return Refuse("%s: border style %d unknown (0 to 11)", szName, nStyle);
    if (xLeft < 0 || cxWidth < 1 || xLeft + cxWidth > DOC_TEXT_WIDTH / 20)
        return Refuse("%s: a box %d points wide at %d does not fit the %d points between the margins", szName,
                      cxWidth, xLeft, DOC_TEXT_WIDTH / 20);
    if (!ValidColour(aArg[4].n, szName, "shading colour") || !ValidColour(aArg[5].n, szName, "border colour"))
        return 0;
    if (nAlign < 0 || nAlign > 3)
        return Refuse("%s: alignment %d unknown (0 left, 1 centre, 2 right, 3 justified)", szName, nAlign);
    if (aArg[8].n < 0 || aArg[8].n > 31 || aArg[9].n < 0 || aArg[9].n > 31)
        return Refuse("%s: padding %d, %d points is not 0 to 31", szName, aArg[8].n, aArg[9].n);

    if (DocCurrentParagraph(pDoc)->cItems > 0)
        DocEndParagraph(pDoc);
    struct ParaFormat *ppf = &DocCurrentParagraph(pDoc)->pf;
    int nAlignAfter = ppf->nAlign;     /* the box's own alignment ends with it */
    ppf->nAlign = nAlign;
    ppf->bBox = 1;
    ppf->nBorderStyle = nStyle;
    ppf->xLeft = 20 * xLeft;
    ppf->cxWidth = 20 * cxWidth;
    ppf->crShading = (COLORREF)aArg[4].n;
    ppf->crBorder = aArg[5].n == -1 ? RGB(0, 0, 0) : (COLORREF)aArg[5].n;
    ppf->bBoxShadow = aArg[6].n != 0;
    ppf->nPadX = 20 * aArg[8].n;
    ppf->nPadY = 20 * aArg[9].n;

    /* Each line its own boxed paragraph; what follows the box is outside it. */
    const char *pch = szText;
    for (;;) {
        const char *pchBreak = pch + strcspn(pch, "\r\n");
        DocWriteText(pDoc, pch, (size_t)(pchBreak - pch));
        if (*pchBreak == '\0')
            break;
        pch = pchBreak + (pchBreak[0] == '\r' && pchBreak[1] == '\n' ? 2 : 1);
        DocBreakParagraph(pDoc, *pch != '\0');
        if (*pch == '\0')
            break;
    }
    if (DocCurrentParagraph(pDoc)->pf.bBox)
        DocEndParagraph(pDoc);
    DocCurrentParagraph(pDoc)->pf.nAlign = nAlignAfter;
    return 1;
}

/* The built-in glossary; the names are matched whatever their case. */
static const struct { const char *szName, *szText; } aGlossary[] = {
    { "Attention:", "Attention:" },
    { "Best regards,", "Best regards," },
    { "Confidential", "CONFIDENTIAL" },
    { "Kind regards,", "Kind regards," },
    { "Reference:", "Reference:" },
    { "Subject:", "Subject:" },
    { "Sincerely yours,", "Sincerely yours," },
    { "Yours faithfully,", "Yours faithfully," },
    { "Yours sincerely,", "Yours sincerely," },
};

static int InsertAutoText(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szEntry = aArg[0].sz;
    if (szEntry == NULL)
        return Refuse("%s: no entry name (NULL): nothing inserted", szName);
    const char *szText = NULL;
    for (size_t i = 0; i < sizeof aGlossary / sizeof aGlossary[0] && szText == NULL; i++)
        if (lstrcmpiA(aGlossary[i].szName, szEntry) == 0)
            szText = aGlossary[i].szText;
    if (szText == NULL) {
        JournalNote("%s: no AutoText entry \"%s\": its name is inserted", szName, szEntry);
        szText = szEntry;
    }
    DocWriteText(pDoc, szText, strlen(szText));
    return 1;
}

/* The date and time now in a format picture: runs of date letters (d, M, y,
   g) and of time letters (h, H, m, s, t) go to the platform's formatting,
   'quoted' text and everything else is taken as it is. */
static int FormatNow(const char *szFormat, LCID lcid, char *szOut, size_t cchOut)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    if (szFormat[0] == '\0')
        return GetDateFormatA(lcid, DATE_SHORTDATE, &st, NULL, szOut, (int)cchOut) > 0;

    size_t cch = 0;
    for (const char *pch = szFormat; *pch != '\0';) {
        char szPiece[128];
        const char *szLetters = strchr("dMyg", *pch) != NULL ? "dMyg" : strchr("hHmst", *pch) != NULL ? "hHmst" : NULL;
        size_t cchPiece;
        if (szLetters != NULL) {
            size_t cchPicture = strspn(pch, szLetters);
            char szPicture[64];
            lstrcpynA(szPicture, pch, (int)(cchPicture < sizeof szPicture ? cchPicture + 1 : sizeof szPicture));
            pch += cchPicture;
            int n = szLetters[0] == 'd' ? GetDateFormatA(lcid, 0, &st, szPicture, szPiece, sizeof szPiece)
                                        : GetTimeFormatA(lcid, 0, &st, szPicture, szPiece, sizeof szPiece);
            if (n <= 0)
                return 0;
            cchPiece = (size_t)n - 1;
        } else if (*pch == '\'') {
            cchPiece = 0;
            for (pch++; *pch != '\0' && cchPiece < sizeof szPiece; pch++) {
                if (*pch == '\'' && pch[1] != '\'')
                    break;
                if (*pch == '\'')
                    pch++;      /* '' stands for one quote */
                szPiece[cchPiece++] = *pch;
            }
            if (*pch == '\'')
                pch++;
        } else {
            szPiece[0] = *pch++;
            cchPiece = 1;
        }
        if (cch + cchPiece >= cchOut)
            return 0;
        memcpy(szOut + cch, szPiece, cchPiece);
        cch += cchPiece;
    }
    szOut[cch] = '\0';
    return 1;
}

/* format picture, 0 a date field (1 fixed text), locale (0 the user's) */
static int InsertDateTime(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szFormat = aArg[0].sz;
    int nFixed = aArg[1].n;
    LCID lcid = aArg[2].n == 0 ? LOCALE_USER_DEFAULT : (LCID)aArg[2].n;
    if (szFormat == NULL)
        return Refuse("%s: no format (NULL): nothing inserted", szName);
    if (nFixed != 0 && nFixed != 1)
        return Refuse("%s: %d unknown (0 a date field, 1 fixed text): nothing inserted", szName, nFixed);
    if (aArg[2].n != 0 && !IsValidLocale(lcid, LCID_SUPPORTED))
        return Refuse("%s: locale %d unknown: nothing inserted", szName, aArg[2].n);
    char szNow[512];
    if (!FormatNow(szFormat, lcid, szNow, sizeof szNow))
        return Refuse("%s: the format \"%s\" gives no date: nothing inserted", szName, szFormat);
    if (nFixed) {
        DocWriteText(pDoc, szNow, strlen(szNow));
        return 1;
    }
    struct DocItem *pItem = DocAddItem(DocCurrentParagraph(pDoc), ITEM_DATE, &pDoc->cf);
    if (pItem == NULL || (pItem->szText = DocStrDup(szNow)) == NULL || (pItem->szInstr = DocStrDup(szFormat)) == NULL)
        return Refuse("%s: out of memory", szName);
    return 1;
}

/* character, font, 0 a byte of the font's character set (1 a Unicode code
   point), colour (-1 the text's) */
static int InsertSymbol(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    int nChar = aArg[0].n, bUnicode = aArg[2].n;
    const char *szFont = aArg[1].sz;
    if (bUnicode != 0 && bUnicode != 1)
        return Refuse("%s: %d unknown (0 the font's character set, 1 Unicode): nothing inserted", szName, bUnicode);
    if (nChar < (bUnicode ? 0x20 : 1) || nChar > (bUnicode ? 0xffff : 255) || (nChar >= 0xd800 && nChar <= 0xdfff))
        return Refuse("%s: character %d is not in the %s: nothing inserted", szName, nChar,
                      bUnicode ? "Basic Multilingual Plane" : "font's 255");
    if (!ValidColour(aArg[3].n, szName, "colour"))
        return 0;
    struct CharFormat cf = pDoc->cf;
    if (szFont == NULL)
        JournalNote("%s: no font (NULL): the text's font is used", szName);
    if (szFont != NULL && szFont[0] != '\0')
        cf.iFont = DocFont(pDoc, szFont, FontCharSet(szFont));
    if (aArg[3].n != -1)
        cf.crColour = (COLORREF)aArg[3].n;
    struct DocItem *pItem = cf.iFont >= 0 ? DocAddItem(DocCurrentParagraph(pDoc), ITEM_SYMBOL, &cf) : NULL;
    if (pItem == NULL)
        return Refuse("%s: out of memory", szName);
    pItem->nChar = nChar;
    pItem->bUnicode = bUnicode;
    return 1;
}

/* address, screen tip, text shown (the address when there is none) */
static int InsertHyperLink(struct Document *pDoc, const union StandinWord *aArg, const char *szName)
{
    const char *szAddress = aArg[0].sz, *szTip = aArg[1].sz, *szShown = aArg[2].sz;
    if (szAddress == NULL || szAddress[0] == '\0')
        return Refuse("%s: no address: nothing inserted", szName);
    if (szTip == NULL)
        JournalNote("%s: no screen tip (NULL): the link has none", szName);
    if (szShown == NULL)
        JournalNote("%s: no text to show (NULL): the address is shown", szName);
    if (szShown == NULL || szShown[0] == '\0')
        szShown = szAddress;
    struct DocItem *pItem = DocAddItem(DocCurrentParagraph(pDoc), ITEM_HYPERLINK, &pDoc->cf);
    if (pItem == NULL || (pItem->szInstr = DocStrDup(szAddress)) == NULL || (pItem->szText = DocStrDup(szShown)) == NULL
        || (szTip != NULL && (pItem->szTip = DocStrDup(szTip)) == NULL))
        return Refuse("%s: out of memory", szName);
    return 1;
}

/* ---- The calls ---- */

static struct Document *ActiveDocument(void)
{
    return cOpen > 0 ? apOpen[cOpen - 1] : NULL;
}

/* The stand-in lays out no pages: a print file holds the whole document. */
static int Print(struct Document *pDoc)
{
    int n = pDoc->cPrints + 1;
    if (!SaveAs(pDoc, "-print", &n, 0, "WDOCUMENT_PrintCurrentPage", "printed"))
        return 0;
    pDoc->cPrints = n;
    return 1;
}

static int Close(struct Document *pDoc)
{
    if (!Save(pDoc, "WDOCUMENT_Close", "saved"))
        return 0;     /* it stays open, to be saved at the end */
    cOpen--;
    DocFree(pDoc);
    return 1;
}

/* Calls that change what a read-only document holds. */
static int Edits(enum StandinFunction fn)
{
    switch (fn) {
    case FN_WPARAGRAPH_Add: case FN_WPARAGRAPH_Insert: case FN_WPARAGRAPH_Align:
    case FN_WPARAGRAPH_AddShape: case FN_WPARAGRAPH_AddPicture:
    case FN_WTEXT_WriteText: case FN_WTEXT_WriteBorderedText:
    case FN_WINSERT_AutoText: case FN_WINSERT_DateTime: case FN_WINSERT_Symbol: case FN_WINSERT_HyperLink:
        return 1;
    default:
        return 0;
    }
}

void DocumentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted)
{
    const char *szName = StandinFunctionTable[fn].szName;
    if (bScripted && *pnResult == 0)
        return;     /* a scripted failure did nothing */
    if (fn == FN_WDOCUMENT_Open) {
        Open(aArg, pnResult, bScripted);
        return;
    }
    struct Document *pDoc = ActiveDocument();
    if (pDoc == NULL) {
        if (fn == FN_WDOCUMENT_PrintCurrentPage || fn == FN_WDOCUMENT_Close)
            JournalNote("%s: no document is open", szName);
        return;
    }
    if (pDoc->bReadOnly && Edits(fn)) {
        Refuse("%s: %s is open read-only: unchanged", szName, pDoc->szTitle);
        if (!bScripted)
            *pnResult = 0;
        return;
    }

    int bDone = 1;
    switch (fn) {
    case FN_WDOCUMENT_ChangeView: bDone = ChangeView(pDoc, aArg, szName); break;
    case FN_WDOCUMENT_PrintCurrentPage: bDone = Print(pDoc); break;
    case FN_WDOCUMENT_Close: bDone = Close(pDoc); break;
    case FN_WSETTING_SetOnOff: bDone = SetSetting(pDoc, aArg, szName); break;
    case FN_WFONT_SetRangeFont: bDone = SetFont(pDoc, aArg, szName, 1); break;
    case FN_WFONT_SetFont: bDone = SetFont(pDoc, aArg, szName, 0); break;
    case FN_WFONT_SetName: bDone = SetFontName(pDoc, aArg, szName); break;
    case FN_WFONT_SetSize: bDone = SetFontSize(pDoc, aArg, szName); break;
    case FN_WFONT_SetColourIndex: bDone = SetColourIndex(pDoc, aArg, szName); break;
    case FN_WFONT_SetColour: bDone = SetColour(pDoc, aArg, szName); break;
    case FN_WFONT_SetOnOff: bDone = SetAttribute(pDoc, aArg, szName); break;
    case FN_WPARAGRAPH_Add: DocEndParagraph(pDoc); break;
    case FN_WPARAGRAPH_Insert: DocInsertParagraph(pDoc); break;
    case FN_WPARAGRAPH_Align: bDone = Align(pDoc, aArg, szName); break;
    case FN_WPARAGRAPH_AddShape: bDone = AddShape(pDoc, aArg, szName); break;
    case FN_WPARAGRAPH_AddPicture: bDone = AddPicture(pDoc, aArg, szName); break;
    case FN_WTEXT_WriteText: bDone = WriteText(pDoc, aArg, szName); break;
    case FN_WTEXT_WriteBorderedText: bDone = WriteBorderedText(pDoc, aArg, szName); break;
    case FN_WINSERT_AutoText: bDone = InsertAutoText(pDoc, aArg, szName); break;
    case FN_WINSERT_DateTime: bDone = InsertDateTime(pDoc, aArg, szName); break;
    case FN_WINSERT_Symbol: bDone = InsertSymbol(pDoc, aArg, szName); break;
    case FN_WINSERT_HyperLink: bDone = InsertHyperLink(pDoc, aArg, szName); break;
    default: break;
    }
    if (!bDone && !bScripted)
        *pnResult = 0;
}

/* What is still open is saved, oldest first. */
void DocumentShutdown(void)
{
    for (int i = 0; i < cOpen; i++)
        Save(apOpen[i], "at the end of the process", "saved the still open");
    FreeAllDocuments();
}
