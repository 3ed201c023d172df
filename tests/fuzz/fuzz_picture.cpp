/*
 * fuzz_picture.cpp - any bytes as a picture file's header: a size is given
 * only for a JPEG or PNG, is never 0 or negative, and the picture it makes,
 * fitted to the page at 15 twips a pixel as a file taken in is, lies within
 * the page's text and is at least a twip either way.  The bytes lie in a
 * heap block of exactly their size, so AddressSanitizer sees a byte more.
 */
#include <math.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "fuzz_check.h"
#include "model.h"
#include "picture.h"

static void CheckFitted(double cx, double cy)
{
    PictureFitPage(&cx, &cy);
    FUZZ_CHECK(isfinite(cx) && isfinite(cy), "fitted to %g x %g twips", cx, cy);
    /* Within the page, give or take the rounding of a twip. */
    FUZZ_CHECK(cx >= 1 && cx <= DOC_TEXT_WIDTH + 0.5 && cy >= 1 && cy <= DOC_TEXT_HEIGHT + 0.5,
               "fitted to %g x %g twips", cx, cy);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    unsigned char *pbCopy = (unsigned char *)malloc(cb > 0 ? cb : 1);
    memcpy(pbCopy, pb, cb);
    int bJpeg = -1, cx = 0, cy = 0;
    int bPicture = PictureSize(pbCopy, cb, &bJpeg, &cx, &cy);
    free(pbCopy);
    if (!bPicture)
        return 0;
    static const unsigned char abPng[4] = { 0x89, 'P', 'N', 'G' };
    FUZZ_CHECK(bJpeg == 1 ? cb >= 2 && pb[0] == 0xff && pb[1] == 0xd8 : bJpeg == 0 && memcmp(pb, abPng, 4) == 0,
               "kind %d for bytes %02x %02x", bJpeg, pb[0], cb > 1 ? pb[1] : 0);
    FUZZ_CHECK(cx > 0 && cy > 0, "%d x %d pixels", cx, cy);
    CheckFitted(15.0 * cx, 15.0 * cy);
    /* And at whatever size a document asks of it (\picwgoal, \pichgoal). */
    if (cb >= 4) {
        int cxGoal = (int)((unsigned)pb[cb - 4] << 8 | pb[cb - 3]) + 1, cyGoal = (int)((unsigned)pb[cb - 2] << 8 | pb[cb - 1]) + 1;
        CheckFitted(cxGoal, cyGoal);
    }
    return 0;
}
