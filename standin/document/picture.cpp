/*
 * picture.cpp - a picture file taken into a document: its bytes go into the
 * RTF as they are, so all we need is its kind and its size in pixels, which
 * the JPEG frame header or the PNG image header holds.
 */
#include "picture.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "seam.h"
#include "model.h"

static int BigEndian16(const unsigned char *pb) { return (pb[0] << 8) | pb[1]; }

static int BigEndian32(const unsigned char *pb)
{
    return (int)(((unsigned)pb[0] << 24) | ((unsigned)pb[1] << 16) | ((unsigned)pb[2] << 8) | pb[3]);
}

/* The frame header (SOF0 to SOF15, less DHT, JPG and DAC) comes before the
   scan; every marker segment up to it says its own length. */
static int JpegSize(const unsigned char *pb, size_t cb, int *pcx, int *pcy)
{
    size_t i = 2;
    while (i + 4 <= cb) {
        if (pb[i] != 0xff)
            return 0;
        unsigned char bMarker = pb[i + 1];
        if (bMarker == 0xff) {          /* fill byte */
            i++;
            continue;
        }
        if (bMarker == 0x01 || (bMarker >= 0xd0 && bMarker <= 0xd7)) {
            i += 2;                     /* no length follows these */
            continue;
        }
        if (bMarker == 0xd9 || bMarker == 0xda)
            return 0;                   /* end, or the scan, before any frame */
        int cbSegment = BigEndian16(pb + i + 2);
        if (cbSegment < 2)
            return 0;
        if (bMarker >= 0xc0 && bMarker <= 0xcf && bMarker != 0xc4 && bMarker != 0xc8 && bMarker != 0xcc) {
            if (i + 9 > cb || cbSegment < 7)
                return 0;
            *pcy = BigEndian16(pb + i + 5);
            *pcx = BigEndian16(pb + i + 7);
            return *pcx > 0 && *pcy > 0;
        }
        i += 2 + (size_t)cbSegment;
    }
    return 0;
}

int PictureSize(const unsigned char *pb, size_t cb, int *pbJpeg, int *pcx, int *pcy)
{
    static const unsigned char abPng[8] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };

    if (cb >= 4 && pb[0] == 0xff && pb[1] == 0xd8) {
        *pbJpeg = 1;
        return JpegSize(pb, cb, pcx, pcy);
    }
    if (cb >= 24 && memcmp(pb, abPng, sizeof abPng) == 0 && memcmp(pb + 12, "IHDR", 4) == 0) {
        *pbJpeg = 0;
        *pcx = BigEndian32(pb + 16);
        *pcy = BigEndian32(pb + 20);
        return *pcx > 0 && *pcy > 0;
    }
    return 0;
}

void PictureFitPage(double *pcx, double *pcy)
{
    double cxFit = DOC_TEXT_WIDTH / *pcx, cyFit = DOC_TEXT_HEIGHT / *pcy;
    double fit = cxFit < cyFit ? cxFit : cyFit;
    if (fit < 1) {
        *pcx *= fit;
        *pcy *= fit;
    }
    if (*pcx < 1)
        *pcx = 1;
    if (*pcy < 1)
        *pcy = 1;
}

int PictureLoad(const char *szPath, struct Drawing *pDrawing, char *szWhy, size_t cchWhy)
{
    size_t cb = 0;
    enum SeamReadError nError;
    unsigned long nSystemError;
    unsigned char *pb = (unsigned char *)SeamReadFile(szPath, DOC_MAX_FILE, &cb, &nError, &nSystemError);
    if (pb == NULL) {
        if (nError == SEAM_NOT_FOUND)
            snprintf(szWhy, cchWhy, "not found");
        else if (nError == SEAM_TOO_LARGE)
            snprintf(szWhy, cchWhy, "is larger than %u MiB", DOC_MAX_FILE >> 20);
        else if (nError == SEAM_NO_MEMORY)
            snprintf(szWhy, cchWhy, "does not fit in memory");
        else {
            char szError[300];
            snprintf(szWhy, cchWhy, "cannot be read: %s", SeamErrorText(nSystemError, szError, sizeof szError));
        }
        return 0;
    }
    if (!PictureSize(pb, cb, &pDrawing->bJpeg, &pDrawing->cxPixels, &pDrawing->cyPixels)) {
        free(pb);
        snprintf(szWhy, cchWhy, "is no JPEG or PNG picture");
        return 0;
    }
    pDrawing->pbPicture = pb;
    pDrawing->cbPicture = cb;
    return 1;
}
