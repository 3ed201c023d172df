/*
 * reading.cpp - a file's bytes into a document: RTF through the reader,
 * anything else as plain text.
 */
#include "reading.h"

#include <string.h>

#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_read.h"

int DocIsRtf(const char *pch, size_t cb)
{
    size_t i = 0;
    if (cb >= 3 && memcmp(pch, "\xef\xbb\xbf", 3) == 0)
        i = 3;
    while (i < cb && (pch[i] == ' ' || pch[i] == '\r' || pch[i] == '\n' || pch[i] == '\t'))
        i++;
    // i is never beyond cb, since 3 is taken only when cb >= 3 and the loop stops at cb, so the
    // unsigned subtraction cannot wrap; "\r\n{\rtf1" gives i = 2 with 6 bytes left.
    return cb - i >= 5 && memcmp(pch + i, "{\\rtf", 5) == 0;
}

enum DocReadResult DocReadBytes(struct Document *pDoc, const char *pch, size_t cb, int nFormat, int *pbRtf,
                                int *pcDropped, struct RtfUnknownCodePage *pUnknownCodePage)
{
    *pcDropped = 0;
    *pbRtf = nFormat != 2 && DocIsRtf(pch, cb);
    if (*pbRtf)
        return RtfRead(pDoc, pch, cb, pcDropped, pUnknownCodePage) ? DOC_READ_OK : DOC_READ_NO_MEMORY;
    // Format 2 skips the RTF test, so even RTF bytes come this far and are read as plain text.
    if (nFormat == 1)
        return DOC_READ_NOT_RTF;
    struct Buffer text;
    memset(&text, 0, sizeof text);
    enum DocReadResult result = DOC_READ_NO_TEXT;
    // When DocPlainText answers 0 the result stays DOC_READ_NO_TEXT; a failed buffer counts as
    // lack of memory instead, and a NULL pch is written as "".
    if (DocPlainText(pch, cb, &text))
        result = !text.bFailed && DocWriteText(pDoc, text.pch != NULL ? text.pch : "", text.cch) ? DOC_READ_OK
                                                                                               : DOC_READ_NO_MEMORY;
    BufferFree(&text);
    return result;
}
