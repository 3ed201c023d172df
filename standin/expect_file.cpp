/*
 * expect_file.cpp - an expectation file read: each line a call as the
 * journal writes it ("NAME(ARGS) = RESULT"), "_" for any argument, "*" in a
 * text for any run of bytes ("\*" a star), "..." for any calls, "? CALL" a
 * call that may not come, "#" comments.  A line that does not read refuses
 * the whole file: expectations followed in part would pass runs they should
 * not.  No system calls, so that it is fuzzed on the host too.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "expect.h"

// Turns the bytes of an expectation file into an array of lines with their arguments decoded, or
// into the number of the first bad line and a reason. ExpectParse cuts the file at newlines and
// hands each piece to ExpectParseLine, which moves a Cursor over it through ReadArg, ReadText and
// ReadNumber. The Cursor bounds every read, since the bytes carry no terminator of their own. Line
// texts stay pointers into the file's bytes and unescaped texts go into one shared buffer, so both
// must live as long as the parsed lines.
struct Cursor {
    const char *pch;
    const char *pchEnd;
};

static void SkipBlanks(struct Cursor *pc)
{
    while (pc->pch < pc->pchEnd && (*pc->pch == ' ' || *pc->pch == '\t'))
        pc->pch++;
}

// Compares a prefix only: "NULLS" is at the word "NULL" too, so a caller that needs a whole word
// checks what follows it.
static int AtWord(const struct Cursor *pc, const char *szWord)
{
    size_t cch = strlen(szWord);
    return (size_t)(pc->pchEnd - pc->pch) >= cch && memcmp(pc->pch, szWord, cch) == 0;
}

// Spelled out as ranges because isalnum depends on the locale and is undefined for negative char
// values.
static int IsNameChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

/* An optionally signed decimal of 32 bits. */
static int ReadNumber(struct Cursor *pc, int *pn)
{
    // Works on a copy of the position, so a failed read leaves the cursor where it was and ReadArg
    // can still quote the word that did not read.
    const char *pch = pc->pch;
    int bNegative = pch < pc->pchEnd && *pch == '-';
    if (pch < pc->pchEnd && (*pch == '-' || *pch == '+'))
        pch++;
    if (pch == pc->pchEnd || *pch < '0' || *pch > '9')
        return 0;
    long long n = 0;
    for (; pch < pc->pchEnd && *pch >= '0' && *pch <= '9'; pch++) {
        n = n * 10 + (*pch - '0');
        // Lets 2147483648 through because "-2147483648" is a valid int; without the minus sign the
        // check after the loop refuses it. Stopping here also keeps n far from overflowing,
        // however many digits follow.
        if (n > 2147483648LL)
            return 0;
    }
    if (bNegative)
        n = -n;
    // A number must end where a name would: "12ab" is refused rather than read as 12 with "ab"
    // left over.
    if (n > 2147483647LL || (pch < pc->pchEnd && IsNameChar(*pch)))
        return 0;
    *pn = (int)n;
    pc->pch = pch;
    return 1;
}

static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

/* A quoted text, its escapes undone into *ppbOut, each wildcard "*" a 0 byte. */
static int ReadText(struct Cursor *pc, char **ppbOut, struct ExpectArg *pArg, char *szWhy, size_t cchWhy)
{
    char *pb = *ppbOut;
    pArg->pch = pb;
    pc->pch++;      /* the opening quote */
    for (;;) {
        if (pc->pch == pc->pchEnd) {
            snprintf(szWhy, cchWhy, "the text does not end: the line is cut short");
            return 0;
        }
        char c = *pc->pch++;
        if (c == '"')
            break;
        // A bare star becomes the 0 byte that stands for a wildcard. The byte is free for this
        // because ExpectParseLine refuses lines holding a NUL and the \x case below refuses \x00.
        if (c == '*') {
            *pb++ = '\0';
            continue;
        }
        if (c != '\\') {
            *pb++ = c;
            continue;
        }
        if (pc->pch == pc->pchEnd) {
            snprintf(szWhy, cchWhy, "the text does not end: the line is cut short");
            return 0;
        }
        c = *pc->pch++;
        switch (c) {
        case '\\': *pb++ = '\\'; break;
        case '"': *pb++ = '"'; break;
        case '*': *pb++ = '*'; break;
        case 'n': *pb++ = '\n'; break;
        case 'r': *pb++ = '\r'; break;
        case 't': *pb++ = '\t'; break;
        case 'x': {
            // The second digit is looked at only when two bytes remain and the first is a digit.
            // "\x2a" gives 2 * 16 + 10 = 42, a literal star and not a wildcard.
            int nHigh = pc->pchEnd - pc->pch >= 2 ? HexValue(pc->pch[0]) : -1;
            int nLow = nHigh < 0 ? -1 : HexValue(pc->pch[1]);
            if (nLow < 0) {
                snprintf(szWhy, cchWhy, "\\x wants two hex digits");
                return 0;
            }
            if (nHigh == 0 && nLow == 0) {
                snprintf(szWhy, cchWhy, "\\x00: a text holds no NUL byte");
                return 0;
            }
            *pb++ = (char)(nHigh * 16 + nLow);
            pc->pch += 2;
            break;
        }
        default:
            if ((unsigned char)c > 0x20 && (unsigned char)c < 0x7f)
                snprintf(szWhy, cchWhy, "\\%c is no escape (there are \\\\ \\\" \\* \\n \\r \\t \\xHH)", c);
            else
                snprintf(szWhy, cchWhy, "\\ before byte 0x%02x is no escape (there are \\\\ \\\" \\* \\n \\r \\t \\xHH)",
                         (unsigned char)c);
            return 0;
        }
    }
    // The length is the text's only end: no terminator is written, and the 0 bytes inside are
    // wildcards. "" gives 0, while "*" gives 1.
    pArg->cb = (size_t)(pb - pArg->pch);
    *ppbOut = pb;
    return 1;
}

/* One argument, of the kind the function's parameter is. */
static int ReadArg(struct Cursor *pc, char cKind, int iArg, char **ppbOut, struct ExpectArg *pArg, char *szWhy,
                   size_t cchWhy)
{
    static const char szKind[] = "a number";
    static const char szText[] = "a text";
    const char *szWant = cKind == 'N' ? szKind : szText;
    // The reason is built in a buffer of its own, since snprintf may not read from the buffer it
    // writes to.
    char szBecause[160];

    memset(pArg, 0, sizeof *pArg);
    // An underscore counts as the wildcard only when it stands alone; "_x" falls through to the
    // error at the end.
    if (pc->pch < pc->pchEnd && *pc->pch == '_' && (pc->pch + 1 == pc->pchEnd || !IsNameChar(pc->pch[1]))) {
        pc->pch++;
        pArg->cKind = '_';
        return 1;
    }
    if (pc->pch < pc->pchEnd && *pc->pch == '"') {
        if (cKind != 'T') {
            snprintf(szWhy, cchWhy, "argument %d is %s, not a text", iArg + 1, szWant);
            return 0;
        }
        if (!ReadText(pc, ppbOut, pArg, szBecause, sizeof szBecause)) {
            snprintf(szWhy, cchWhy, "argument %d: %s", iArg + 1, szBecause);
            return 0;
        }
        pArg->cKind = 'T';
        return 1;
    }
    if (AtWord(pc, "NULL") && (pc->pchEnd - pc->pch == 4 || !IsNameChar(pc->pch[4]))) {
        if (cKind != 'T') {
            snprintf(szWhy, cchWhy, "argument %d is %s, not NULL", iArg + 1, szWant);
            return 0;
        }
        pc->pch += 4;
        pArg->cKind = 'Z';
        return 1;
    }
    const char *pchStart = pc->pch;
    if (ReadNumber(pc, &pArg->n)) {
        if (cKind != 'N') {
            snprintf(szWhy, cchWhy, "argument %d is %s, not a number", iArg + 1, szWant);
            return 0;
        }
        pArg->cKind = 'N';
        return 1;
    }
    // Nothing fitted, so the offending word is quoted up to the next comma or parenthesis, cut at
    // 40 bytes to keep the message short.
    size_t cchWord = 0;
    while (pchStart + cchWord < pc->pchEnd && pchStart[cchWord] != ',' && pchStart[cchWord] != ')' && cchWord < 40)
        cchWord++;
    if (cchWord == 0)
        snprintf(szWhy, cchWhy, "argument %d is missing (want %s, NULL or _)", iArg + 1, szWant);
    else
        snprintf(szWhy, cchWhy, "argument %d, \"%.*s\", is not %s%s", iArg + 1, (int)cchWord, pchStart, szWant,
                 cKind == 'N' ? " of 32 bits" : " (in quotes), NULL or _");
    return 0;
}

int ExpectParseLine(const char *pchLine, size_t cch, char *pbTexts, struct ExpectLine *pLine, char *szWhy,
                    size_t cchWhy)
{
    struct Cursor c = { pchLine, pchLine + cch };
    // Dropping a trailing carriage return lets files with CRLF line ends read the same, and keeps
    // it out of the text quoted in notes.
    while (c.pchEnd > c.pch && (c.pchEnd[-1] == ' ' || c.pchEnd[-1] == '\t' || c.pchEnd[-1] == '\r'))
        c.pchEnd--;
    SkipBlanks(&c);
    memset(pLine, 0, sizeof *pLine);
    pLine->pchText = c.pch;
    pLine->cchText = (size_t)(c.pchEnd - c.pch);
    // Comments are recognised only at the start of a line and before the NUL check, so a comment
    // may hold any bytes; a "#" after a call is refused as leftover text.
    if (c.pch == c.pchEnd || *c.pch == '#')
        return 0;
    if (memchr(c.pch, '\0', (size_t)(c.pchEnd - c.pch)) != NULL) {
        snprintf(szWhy, cchWhy, "it holds a NUL byte");
        return -1;
    }
    if (c.pchEnd - c.pch == 3 && AtWord(&c, "...")) {
        pLine->nKind = EXPECT_ANY_CALLS;
        return 1;
    }
    pLine->nKind = EXPECT_CALL;
    // The blank after "?" is required: "?NAME()" keeps its kind as a plain call, finds an empty
    // name and is refused below.
    if (AtWord(&c, "? ") || AtWord(&c, "?\t")) {
        pLine->nKind = EXPECT_OPTIONAL;
        c.pch += 2;
        SkipBlanks(&c);
    }

    const char *pchName = c.pch;
    while (c.pch < c.pchEnd && IsNameChar(*c.pch))
        c.pch++;
    size_t cchName = (size_t)(c.pch - pchName);
    SkipBlanks(&c);
    if (cchName == 0 && c.pch < c.pchEnd && *c.pch == '{') {
        snprintf(szWhy, cchWhy, "a line of a JSON journal: expected calls are written as the text journal writes "
                 "them (tolvane-check --accept FILE JOURNAL writes them from either)");
        return -1;
    }
    if (cchName == 0 || c.pch == c.pchEnd || *c.pch != '(') {
        snprintf(szWhy, cchWhy, "want NAME(ARGUMENTS) [= RESULT], \"? \" before a call that may not come, "
                 "\"...\" for any calls, or \"#\" before a comment");
        return -1;
    }
    int fn = StandinFindFunction(pchName, cchName);
    if (fn < 0) {
        snprintf(szWhy, cchWhy, "no function \"%.*s\"", (int)(cchName < 60 ? cchName : 60), pchName);
        return -1;
    }
    pLine->fn = (enum StandinFunction)fn;
    c.pch++;

    const char *szKinds = StandinFunctionTable[fn].szKinds;
    int cWanted = (int)strlen(szKinds);
    int cArgs = 0;
    char *pbOut = pbTexts;
    SkipBlanks(&c);
    if (c.pch < c.pchEnd && *c.pch != ')') {
        for (;;) {
            SkipBlanks(&c);
            // Checked before ReadArg so that neither szKinds nor aArg is indexed past the
            // function's last parameter.
            if (cArgs == cWanted) {
                snprintf(szWhy, cchWhy, "%s takes %d argument%s, and this line gives more", StandinFunctionTable[fn].szName,
                         cWanted, cWanted == 1 ? "" : "s");
                return -1;
            }
            char szBecause[200];
            if (!ReadArg(&c, szKinds[cArgs], cArgs, &pbOut, &pLine->aArg[cArgs], szBecause, sizeof szBecause)) {
                snprintf(szWhy, cchWhy, "%s: %s", StandinFunctionTable[fn].szName, szBecause);
                return -1;
            }
            cArgs++;
            SkipBlanks(&c);
            // A comma promises another argument: for a function of two, "(1,)" goes round again
            // and is reported as missing argument 2.
            if (c.pch < c.pchEnd && *c.pch == ',') {
                c.pch++;
                continue;
            }
            break;
        }
    }
    // Must come before the next test, which reads the byte at the cursor.
    if (c.pch == c.pchEnd) {
        snprintf(szWhy, cchWhy, "no \")\": the line is cut short");
        return -1;
    }
    if (*c.pch != ')') {
        snprintf(szWhy, cchWhy, "%s: want \",\" or \")\" after argument %d", StandinFunctionTable[fn].szName, cArgs);
        return -1;
    }
    if (cArgs != cWanted) {
        snprintf(szWhy, cchWhy, "%s takes %d argument%s, not %d", StandinFunctionTable[fn].szName, cWanted,
                 cWanted == 1 ? "" : "s", cArgs);
        return -1;
    }
    c.pch++;
    SkipBlanks(&c);
    if (c.pch < c.pchEnd && *c.pch == '=') {
        c.pch++;
        SkipBlanks(&c);
        if (!ReadNumber(&c, &pLine->nResult)) {
            snprintf(szWhy, cchWhy, "the result after \"=\" is not a 32-bit whole number");
            return -1;
        }
        pLine->bResult = 1;
        SkipBlanks(&c);
    }
    if (c.pch != c.pchEnd) {
        snprintf(szWhy, cchWhy, "\"%.*s\" after the call", (int)(c.pchEnd - c.pch < 40 ? c.pchEnd - c.pch : 40), c.pch);
        return -1;
    }
    return 1;
}

int ExpectParse(char *pbFile, size_t cb, struct ExpectFile *pFile, int *pnBadLine, char *szWhy, size_t cchWhy)
{
    memset(pFile, 0, sizeof *pFile);
    pFile->pbFile = pbFile;
    // One more than the newlines, for a last line without one: "A\nB" has one newline and needs
    // two slots. Comments and blank lines only leave slots unused.
    size_t cLinesAtMost = 1;
    for (size_t i = 0; i < cb; i++)
        cLinesAtMost += pbFile[i] == '\n';
    pFile->aLine = (struct ExpectLine *)malloc(cLinesAtMost * sizeof pFile->aLine[0]);
    // The extra byte keeps an empty file from asking for 0 bytes, for which malloc may return NULL
    // and look like a lack of memory.
    pFile->pbTexts = (char *)malloc(cb + 1);
    if (pFile->aLine == NULL || pFile->pbTexts == NULL) {
        *pnBadLine = 0;
        snprintf(szWhy, cchWhy, "not enough memory for %lu lines", (unsigned long)cLinesAtMost);
        ExpectFree(pFile);
        return 0;
    }

    /* Each line's texts take no more room than the line itself. */
    char *pbTexts = pFile->pbTexts;
    size_t iStart = 0;
    for (int nLine = 1; iStart < cb; nLine++) {
        const char *pchNewline = (const char *)memchr(pbFile + iStart, '\n', cb - iStart);
        size_t iEnd = pchNewline != NULL ? (size_t)(pchNewline - pbFile) : cb;
        // The slot is claimed only when cLines goes up below; after a comment or blank line the
        // next line overwrites it, ExpectParseLine clearing it first.
        struct ExpectLine *pLine = &pFile->aLine[pFile->cLines];
        int nRead = ExpectParseLine(pbFile + iStart, iEnd - iStart, pbTexts, pLine, szWhy, cchWhy);
        if (nRead < 0) {
            *pnBadLine = nLine;
            ExpectFree(pFile);
            return 0;
        }
        if (nRead > 0) {
            pLine->nLine = nLine;
            // Moves the free position past the line's last text, so the next line does not
            // overwrite it. Unused argument slots were zeroed and have no kind, so they are passed
            // over.
            for (int i = 0; i < STANDIN_MAX_ARGS; i++)
                if (pLine->aArg[i].cKind == 'T')
                    pbTexts = (char *)pLine->aArg[i].pch + pLine->aArg[i].cb;
            pFile->cLines++;
        }
        // Steps over the newline; with none left this is cb + 1, which ends the loop.
        iStart = iEnd + 1;
    }
    return 1;
}

// Works on a partly filled ExpectFile, as free accepts NULL, and the zeroing makes a second call
// harmless. It also frees the bytes the caller gave to ExpectParse, so pchText pointers die here.
void ExpectFree(struct ExpectFile *pFile)
{
    free(pFile->aLine);
    free(pFile->pbTexts);
    free(pFile->pbFile);
    memset(pFile, 0, sizeof *pFile);
}
