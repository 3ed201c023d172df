/*
 * code_pages.cpp - characters in and out of the model's UTF-8: the code
 * page of each character set, UTF-8 itself, and what a plain text file is.
 */
#include "code_pages.h"

#include <string.h>

#include "seam.h"
#include "text_buffer.h"

/* The platform's character sets and their code pages, read both ways. */
static const struct { int nCharSet; unsigned nCodePage; } aCharSets[] = {
    { 0, 1252 },        /* ANSI */
    { 77, 10000 },      /* Mac Roman */
    { 128, 932 },       /* Shift JIS */
    { 129, 949 },       /* Hangul */
    { 130, 1361 },      /* Johab */
    { 134, 936 },       /* GB 2312 */
    { 136, 950 },       /* Big5 */
    { 161, 1253 },      /* Greek */
    { 162, 1254 },      /* Turkish */
    { 163, 1258 },      /* Vietnamese */
    { 177, 1255 },      /* Hebrew */
    { 178, 1256 },      /* Arabic */
    { 186, 1257 },      /* Baltic */
    { 204, 1251 },      /* Cyrillic */
    { 222, 874 },       /* Thai */
    { 238, 1250 },      /* Central European */
    { 255, 437 },       /* OEM */
};

// The symbol set is answered before the table is searched. Its 0 is no code page but a sign that
// DocDecodeChar, BufferAppendFromCodePage and DocEncodeChar test for, so it must not reach the
// platform's conversions.
unsigned DocCharSetCodePage(int nCharSet)
{
    if (nCharSet == DOC_SYMBOL_CHARSET)
        return 0;
    for (size_t i = 0; i < sizeof aCharSets / sizeof aCharSets[0]; i++)
        if (aCharSets[i].nCharSet == nCharSet)
            return aCharSets[i].nCodePage;
    return 1252;
}

// The sign of the answer orders the strings as strcmp does. Bytes from 0x80 up compare as they
// are, so accented letters in UTF-8 match only when their bytes are equal.
int DocCompareNoCase(const char *sz1, const char *sz2)
{
    for (;; sz1++, sz2++) {
        int c1 = (unsigned char)*sz1, c2 = (unsigned char)*sz2;
        if (c1 >= 'A' && c1 <= 'Z')
            c1 += 'a' - 'A';
        if (c2 >= 'A' && c2 <= 'Z')
            c2 += 'a' - 'A';
        // Equal characters go on unless both are the NUL; a shorter string differs at its NUL, so
        // neither is read past its end.
        if (c1 != c2 || c1 == 0)
            return c1 - c2;
    }
}

void BufferAppendUtf8(struct Buffer *pBuf, uint32_t nChar)
{
    char ab[4];
    size_t cb;
    // Surrogates and numbers beyond Unicode have no UTF-8 form. Replacing them here keeps the
    // buffer valid whatever the callers pass, such as half a UTF-16 pair.
    if (nChar > 0x10ffff || (nChar >= 0xd800 && nChar <= 0xdfff))
        nChar = 0xfffd;
    if (nChar < 0x80) {
        ab[0] = (char)nChar;
        cb = 1;
    } else if (nChar < 0x800) {
        // U+00E9 gives 0xc0 | 3 and 0x80 | 0x29, the bytes C3 A9.
        ab[0] = (char)(0xc0 | (nChar >> 6));
        ab[1] = (char)(0x80 | (nChar & 0x3f));
        cb = 2;
    } else if (nChar < 0x10000) {
        ab[0] = (char)(0xe0 | (nChar >> 12));
        ab[1] = (char)(0x80 | ((nChar >> 6) & 0x3f));
        ab[2] = (char)(0x80 | (nChar & 0x3f));
        cb = 3;
    } else {
        ab[0] = (char)(0xf0 | (nChar >> 18));
        ab[1] = (char)(0x80 | ((nChar >> 12) & 0x3f));
        ab[2] = (char)(0x80 | ((nChar >> 6) & 0x3f));
        ab[3] = (char)(0x80 | (nChar & 0x3f));
        cb = 4;
    }
    BufferAppend(pBuf, ab, cb);
}

// Needs *ppch before pchEnd, for the first byte is read unchecked. It moves on by at least one
// byte even when the sequence is broken, so loops over a text come to an end.
uint32_t Utf8Next(const char **ppch, const char *pchEnd)
{
    const unsigned char *pb = (const unsigned char *)*ppch;
    const unsigned char *pbEnd = (const unsigned char *)pchEnd;
    unsigned b = *pb++;
    /* 0xf5 and above begin nothing. */
    size_t cbMore = b >= 0xf5 ? 0 : b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc2 ? 1 : 0;
    // The lead byte keeps 3, 4 or 5 bits of the character, and each later byte adds 6: E2 82 AC
    // goes from 2 to 0x82 to 0x20AC.
    uint32_t nChar = cbMore == 3 ? b & 7 : cbMore == 2 ? b & 15 : b & 31;
    if (b < 0x80) {
        *ppch = (const char *)pb;
        return b;
    }
    // A stray byte or a sequence cut off by the end uses up one byte only; those after it are read
    // afresh.
    if (cbMore == 0 || (size_t)(pbEnd - pb) < cbMore) {
        *ppch = (const char *)pb;
        return 0xfffd;
    }
    for (size_t i = 0; i < cbMore; i++) {
        // The byte that breaks the sequence is left for the next call, as it may begin a
        // character: E2 82 41 gives U+FFFD, then "A".
        if ((pb[i] & 0xc0) != 0x80) {
            *ppch = (const char *)(pb + i);
            return 0xfffd;
        }
        nChar = (nChar << 6) | (pb[i] & 0x3f);
    }
    *ppch = (const char *)(pb + cbMore);
    /* Overlong forms, surrogates and what lies beyond Unicode are broken too. */
    if ((cbMore == 2 && nChar < 0x800) || (cbMore == 3 && (nChar < 0x10000 || nChar > 0x10ffff))
        || (nChar >= 0xd800 && nChar <= 0xdfff))
        return 0xfffd;
    return nChar;
}

static uint32_t FromUtf16(const uint16_t *pwch, size_t cwch)
{
    if (cwch == 2 && pwch[0] >= 0xd800 && pwch[0] < 0xdc00 && pwch[1] >= 0xdc00 && pwch[1] < 0xe000)
        return 0x10000 + (((uint32_t)pwch[0] - 0xd800) << 10) + (pwch[1] - 0xdc00);
    // Two units that are no pair cannot be one code point. A lone surrogate passes through, and
    // BufferAppendUtf8 replaces it.
    return cwch == 1 ? pwch[0] : 0xfffd;
}

uint32_t DocDecodeChar(unsigned nCodePage, const char *pb, size_t cb)
{
    unsigned char b = (unsigned char)pb[0];
    // ASCII stays itself in a symbol font too, so only bytes from 0x80 up move to U+F000 on.
    if (cb == 1 && b < 0x80)
        return b;
    if (nCodePage == 0)
        return 0xf000 + b;      /* a symbol font's byte, where Unicode keeps them */
    uint16_t awch[2];
    size_t cwch = SeamDecode(nCodePage, pb, cb, awch, 2);
    return cwch > 0 ? FromUtf16(awch, cwch) : 0xfffd;
}

void BufferAppendFromCodePage(struct Buffer *pBuf, unsigned nCodePage, const char *pch, size_t cch)
{
    for (size_t i = 0; i < cch;) {
        unsigned char b = (unsigned char)pch[i];
        if (b < 0x80) {
            size_t iEnd = i + 1;
            while (iEnd < cch && (unsigned char)pch[iEnd] < 0x80)
                iEnd++;
            BufferAppend(pBuf, pch + i, iEnd - i);
            i = iEnd;
            continue;
        }
        // Both bytes are taken together because the second may look like ASCII: in code page 932,
        // 83 5C is one character and no backslash. A lead byte that ends the text is decoded
        // alone.
        size_t cb = nCodePage != 0 && SeamIsLeadByte(nCodePage, b) && i + 1 < cch ? 2 : 1;
        BufferAppendUtf8(pBuf, DocDecodeChar(nCodePage, pch + i, cb));
        i += cb;
    }
}

size_t DocEncodeChar(unsigned nCodePage, uint32_t nChar, char *pb)
{
    if (nChar < 0x80) {
        pb[0] = (char)nChar;
        return 1;
    }
    if (nCodePage == 0) {
        // The way back from DocDecodeChar: U+F0B7 becomes the byte B7.
        if (nChar >= 0xf080 && nChar <= 0xf0ff) {
            pb[0] = (char)(nChar - 0xf000);
            return 1;
        }
        return 0;
    }
    uint16_t awch[2];
    size_t cwch = 1;
    // Beyond 0xffff the character goes as a surrogate pair: U+1F600 leaves 0xF600, which splits
    // into D83D and DE00.
    if (nChar >= 0x10000) {
        awch[0] = (uint16_t)(0xd800 + ((nChar - 0x10000) >> 10));
        awch[1] = (uint16_t)(0xdc00 + ((nChar - 0x10000) & 0x3ff));
        cwch = 2;
    } else {
        awch[0] = (uint16_t)nChar;
    }
    return SeamEncode(nCodePage, awch, cwch, pb, 2);
}

int DocPlainText(const char *pch, size_t cch, struct Buffer *pOut)
{
    // UTF-16 must be known by its mark before the search for NUL bytes below, since its ASCII
    // characters each hold a zero byte.
    if (cch >= 2 && ((pch[0] == '\xff' && pch[1] == '\xfe') || (pch[0] == '\xfe' && pch[1] == '\xff'))) {
        int bLittle = pch[0] == '\xff';
        // An odd byte at the end is dropped.
        for (size_t i = 2; i + 1 < cch; i += 2) {
            uint32_t n = bLittle ? (unsigned char)pch[i] | ((unsigned char)pch[i + 1] << 8)
                                 : ((unsigned char)pch[i] << 8) | (unsigned char)pch[i + 1];
            if (n >= 0xd800 && n < 0xdc00 && i + 3 < cch) {
                uint32_t nLow = bLittle ? (unsigned char)pch[i + 2] | ((unsigned char)pch[i + 3] << 8)
                                        : ((unsigned char)pch[i + 2] << 8) | (unsigned char)pch[i + 3];
                if (nLow >= 0xdc00 && nLow < 0xe000) {
                    n = 0x10000 + ((n - 0xd800) << 10) + (nLow - 0xdc00);
                    i += 2;
                }
            }
            // Here pOut already holds the characters before the NUL.
            if (n == 0)
                return 0;
            BufferAppendUtf8(pOut, n);
        }
        return 1;
    }
    if (memchr(pch, '\0', cch) != NULL)
        return 0;
    int bMark = cch >= 3 && memcmp(pch, "\xef\xbb\xbf", 3) == 0;
    const char *pchText = pch + (bMark ? 3 : 0), *pchEnd = pch + cch;
    int bUtf8 = 1;
    for (const char *p = pchText; p < pchEnd && bUtf8;) {
        const char *pStart = p;
        // U+FFFD may be an error or a character really in the text; only its own three bytes tell
        // them apart.
        if (Utf8Next(&p, pchEnd) == 0xfffd)
            bUtf8 = p - pStart == 3 && memcmp(pStart, "\xef\xbf\xbd", 3) == 0;   /* a U+FFFD of its own */
    }
    // Plain ASCII and empty text pass as UTF-8. Without a mark, one broken sequence makes the
    // whole text Windows-1252: in "caf" and E9, the E9 lacks its two further bytes, so it is read
    // as U+00E9.
    if (bUtf8) {
        BufferAppend(pOut, pchText, (size_t)(pchEnd - pchText));
    } else if (bMark) {
        /* UTF-8 by its mark, though broken: what is broken becomes U+FFFD,
           for the model holds only UTF-8. */
        for (const char *p = pchText; p < pchEnd;)
            BufferAppendUtf8(pOut, Utf8Next(&p, pchEnd));
    } else
        BufferAppendFromCodePage(pOut, 1252, pch, cch);
    return 1;
}
