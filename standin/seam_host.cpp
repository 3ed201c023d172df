/*
 * seam_host.cpp - the document core's seam on hosts other than Windows
 * (seam.h), for builds that fuzz the core: code pages through iconv.  Not
 * part of the DLL.
 */
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

#include "seam.h"

// Converts single characters between numbered code pages and UTF-16 through iconv, and supplies
// file reading, error text and local time from the C library. Decoding, encoding and the code page
// queries all go through Converter, which hands out a cached descriptor opened here under a name
// built from the number, 1252 giving "CP1252". UTF-16LE is named outright so that no byte order
// mark appears and the byte order is known on any host.
static iconv_t OpenConverter(unsigned nCodePage, int bToUnicode)
{
    char szName[32];
    if (nCodePage == 65001)
        snprintf(szName, sizeof szName, "UTF-8");
    else if (nCodePage == 10000)
        snprintf(szName, sizeof szName, "MACINTOSH");
    else
        snprintf(szName, sizeof szName, "CP%u", nCodePage);
    return bToUnicode ? iconv_open("UTF-16LE", szName) : iconv_open(szName, "UTF-16LE");
}

/* Opening a converter costs far more than a character's conversion: the
   last few opened are kept, reset before each use.  Single-threaded, as the
   builds that use this file are. */
struct Converter {
    unsigned nCodePage;
    int bToUnicode;
    iconv_t cd;
};

static iconv_t Converter(unsigned nCodePage, int bToUnicode)
{
    static struct Converter aConverters[8];
    static unsigned iNext;
    for (size_t i = 0; i < sizeof aConverters / sizeof aConverters[0]; i++) {
        struct Converter *p = &aConverters[i];
        // A NULL cd marks a slot not filled yet; (iconv_t)-1 is a remembered failure, which must
        // be neither reset nor closed.
        if (p->cd != NULL && p->nCodePage == nCodePage && p->bToUnicode == bToUnicode) {
            // The reset clears shift state left by an earlier conversion, such as one that stopped
            // in the middle of a character.
            if (p->cd != (iconv_t)-1)
                iconv(p->cd, NULL, NULL, NULL, NULL);
            return p->cd;
        }
    }
    iconv_t cd = OpenConverter(nCodePage, bToUnicode);    /* a code page iconv lacks is kept too */
    // Slots are replaced in turn, whatever their use: the ninth opening closes the first. A
    // descriptor is therefore good only until the next call here.
    struct Converter *p = &aConverters[iNext++ % (sizeof aConverters / sizeof aConverters[0])];
    if (p->cd != NULL && p->cd != (iconv_t)-1)
        iconv_close(p->cd);
    p->nCodePage = nCodePage;
    p->bToUnicode = bToUnicode;
    p->cd = cd;
    return cd;
}

/* Converts; answers the bytes made, 0 when the input is not whole and valid. */
static size_t Convert(unsigned nCodePage, int bToUnicode, const char *pbIn, size_t cbIn, char *pbOut, size_t cbOut,
                      int *pbIncomplete)
{
    iconv_t cd = Converter(nCodePage, bToUnicode);
    if (cd == (iconv_t)-1)
        return 0;
    char *pchIn = (char *)pbIn, *pchOut = pbOut;
    size_t cbInLeft = cbIn, cbOutLeft = cbOut;
    size_t n = iconv(cd, &pchIn, &cbInLeft, &pchOut, &cbOutLeft);
    // EINVAL means that the input ends inside a character, unlike EILSEQ for invalid bytes;
    // SeamIsLeadByte relies on the difference.
    if (pbIncomplete != NULL)
        *pbIncomplete = n == (size_t)-1 && errno == EINVAL;
    if (n == (size_t)-1 || cbInLeft != 0 || n != 0)
        return 0;   /* n > 0: characters replaced by iconv's own choice */
    return cbOut - cbOutLeft;
}

int SeamHasCodePage(unsigned nCodePage)
{
    return nCodePage != 0 && Converter(nCodePage, 1) != (iconv_t)-1;
}

int SeamIsLeadByte(unsigned nCodePage, unsigned char b)
{
    static const unsigned anDoubleByte[] = { 932, 936, 949, 950, 1361 };
    int bDoubleByte = 0;
    for (size_t i = 0; i < sizeof anDoubleByte / sizeof anDoubleByte[0]; i++)
        bDoubleByte |= anDoubleByte[i] == nCodePage;
    if (!bDoubleByte || b < 0x80)
        return 0;
    char ab[4];
    int bIncomplete = 0;
    // The byte is converted alone: a lead byte leaves iconv wanting its trail. In 932, 0x83 is
    // incomplete and answers 1, while 0xB1 is a whole katakana character and answers 0.
    Convert(nCodePage, 1, (const char *)&b, 1, ab, sizeof ab, &bIncomplete);
    return bIncomplete;
}

size_t SeamDecode(unsigned nCodePage, const char *pb, size_t cb, uint16_t *pwch, size_t cwchMax)
{
    char ab[16];
    if (cb == 0 || cb > 4)
        return 0;
    size_t cbOut = Convert(nCodePage, 1, pb, cb, ab, sizeof ab, NULL);
    if (cbOut == 0 || cbOut / 2 > cwchMax)
        return 0;
    // Low byte first: 0x82 0xA0 in 932 gives 0x42 0x30, joined as 0x3042. The unsigned casts keep
    // bytes from 0x80 up from being sign-extended.
    for (size_t i = 0; i < cbOut / 2; i++)
        pwch[i] = (uint16_t)((unsigned char)ab[2 * i] | ((unsigned char)ab[2 * i + 1] << 8));
    return cbOut / 2;
}

size_t SeamEncode(unsigned nCodePage, const uint16_t *pwch, size_t cwch, char *pb, size_t cbMax)
{
    char abIn[4], abOut[16];
    if (cwch == 0 || cwch > 2)
        return 0;
    for (size_t i = 0; i < cwch; i++) {
        abIn[2 * i] = (char)(pwch[i] & 0xff);
        abIn[2 * i + 1] = (char)(pwch[i] >> 8);
    }
    size_t cbOut = Convert(nCodePage, 0, abIn, 2 * cwch, abOut, sizeof abOut, NULL);
    if (cbOut == 0 || cbOut > cbMax)
        return 0;
    // Copied only once the whole character is known to fit, so pb is untouched on failure.
    memcpy(pb, abOut, cbOut);
    return cbOut;
}

char *SeamReadFile(const char *szPath, size_t cbMax, size_t *pcb, enum SeamReadError *pnError,
                   unsigned long *pnSystemError)
{
    *pnSystemError = 0;
    FILE *pf = fopen(szPath, "rb");
    if (pf == NULL) {
        *pnSystemError = (unsigned long)errno;
        *pnError = errno == ENOENT || errno == ENOTDIR ? SEAM_NOT_FOUND : SEAM_CANNOT_READ;
        return NULL;
    }
    size_t cbAlloc = 4096, cb = 0;
    // The extra byte, kept at each doubling too, is room for the terminating NUL.
    char *pch = (char *)malloc(cbAlloc + 1);
    while (pch != NULL) {
        if (cb == cbAlloc) {
            // A failed realloc leaves pch valid, so it is freed below with the other failures.
            char *pchNew = cbAlloc < cbMax ? (char *)realloc(pch, 2 * cbAlloc + 1) : NULL;
            if (pchNew == NULL)
                break;
            pch = pchNew;
            cbAlloc *= 2;
        }
        size_t cbRead = fread(pch + cb, 1, cbAlloc - cb, pf);
        cb += cbRead;
        if (cbRead == 0)
            break;
    }
    int bError = ferror(pf);
    int bMore = pch != NULL && !feof(pf);
    fclose(pf);
    // The buffer can outgrow the limit, hence the last test: with cbMax 5000 it doubles to 8192,
    // and a file of 6000 bytes is read whole, then refused.
    if (pch == NULL || bError || bMore || cb > cbMax) {
        *pnError = pch == NULL ? SEAM_NO_MEMORY : bError ? SEAM_CANNOT_READ : SEAM_TOO_LARGE;
        free(pch);
        return NULL;
    }
    pch[cb] = '\0';
    *pcb = cb;
    *pnError = SEAM_READ_OK;
    // The caller owns the buffer and releases it with free.
    return pch;
}

char *SeamErrorText(unsigned long nSystemError, char *sz, size_t cch)
{
    snprintf(sz, cch, "%s (error %lu)", strerror((int)nSystemError), nSystemError);
    return sz;
}

void SeamNow(struct SeamTime *pTime)
{
    time_t t = time(NULL);
    struct tm tmNow;
    localtime_r(&t, &tmNow);
    // tm_year counts from 1900 and tm_mon from 0: 124 and 0 become 2024 and 1.
    pTime->nYear = tmNow.tm_year + 1900;
    pTime->nMonth = tmNow.tm_mon + 1;
    pTime->nDay = tmNow.tm_mday;
    pTime->nHour = tmNow.tm_hour;
    pTime->nMinute = tmNow.tm_min;
}
