/* fuzz_utf8.h - whether a text is UTF-8 as the document model keeps it. */
#ifndef FUZZ_UTF8_H
#define FUZZ_UTF8_H

#include <stddef.h>
#include <stdint.h>

/* Well-formed UTF-8 without NUL, surrogates or code points past U+10FFFF. */
static inline bool IsUtf8(const char *pch, size_t cch)
{
    const unsigned char *pb = (const unsigned char *)pch, *pbEnd = pb + cch;
    while (pb < pbEnd) {
        unsigned b = *pb++;
        if (b == 0)
            return false;
        if (b < 0x80)
            continue;
        int cTrail = b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
        if (cTrail < 0 || b > 0xf4 || pbEnd - pb < cTrail)
            return false;
        uint32_t n = b & (0x3f >> cTrail);
        for (int i = 0; i < cTrail; i++) {
            if ((pb[i] & 0xc0) != 0x80)
                return false;
            n = (n << 6) | (pb[i] & 0x3f);
        }
        pb += cTrail;
        static const uint32_t anLeast[] = { 0, 0x80, 0x800, 0x10000 };
        if (n < anLeast[cTrail] || n > 0x10ffff || (n >= 0xd800 && n <= 0xdfff))
            return false;
    }
    return true;
}

#endif
