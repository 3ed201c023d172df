/*
 * fuzz_plain_text.cpp - any bytes as a plain text file opened: what becomes
 * of them is UTF-8 as the model keeps it, with no NUL; a text that is UTF-8
 * already comes through as it is, its mark taken off; and a file is refused
 * only for a NUL in it.  The bytes lie in a heap block of exactly their size,
 * so AddressSanitizer sees a byte more.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "code_pages.h"
#include "fuzz_check.h"
#include "fuzz_utf8.h"
#include "text_buffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pb, size_t cb)
{
    char *pch = (char *)malloc(cb > 0 ? cb : 1);
    memcpy(pch, pb, cb);
    struct Buffer text;
    memset(&text, 0, sizeof text);
    int bText = DocPlainText(pch, cb, &text);
    free(pch);

    bool bUtf16 = cb >= 2 && ((pb[0] == 0xff && pb[1] == 0xfe) || (pb[0] == 0xfe && pb[1] == 0xff));
    if (!bUtf16)
        FUZZ_CHECK(bText == (memchr(pb, 0, cb) == NULL), "%s though %s", bText ? "read" : "refused",
                   bText ? "it holds a NUL" : "it holds none");
    FUZZ_CHECK(!text.bFailed, "out of memory for %zu bytes", cb);
    if (bText && text.cch > 0) {
        FUZZ_CHECK(IsUtf8(text.pch, text.cch), "%zu bytes read are no UTF-8", text.cch);
        bool bMark = cb >= 3 && memcmp(pb, "\xef\xbb\xbf", 3) == 0;
        size_t ib = bMark ? 3 : 0;
        if (!bUtf16 && IsUtf8((const char *)pb + ib, cb - ib))
            FUZZ_CHECK(text.cch == cb - ib && memcmp(text.pch, pb + ib, text.cch) == 0,
                       "UTF-8 text did not come through as it is");
    }
    BufferFree(&text);
    return 0;
}
