/*
 * rtf_kept.cpp - the form in which a document keeps a group of a file that
 * it does not take apart (a drawing, an object, a picture the model does not
 * draw), to write it back where it stood: the group's RTF as it came, but in
 * seven bits (a byte beyond ASCII or a control character as \'hh, \bin data
 * as hex, which RTF reads the same), its font numbers the document's and
 * each colour number a mark with the colour, which the writer makes the
 * number of that colour in its own table.
 */
#include "rtf_kept.h"

#include <string.h>

#include "text_buffer.h"

static const char szHexDigits[] = "0123456789abcdef";

static void AppendHex(struct Buffer *pBuf, unsigned char b)
{
    char ach[2] = { szHexDigits[b >> 4], szHexDigits[b & 15] };
    BufferAppend(pBuf, ach, 2);
}

void RtfKeptAppendByte(struct Buffer *pBuf, unsigned char b)
{
    if ((b >= 0x20 && b < 0x7f) || b == '\r' || b == '\n') {
        BufferAppend(pBuf, (const char *)&b, 1);
        return;
    }
    BufferAppend(pBuf, "\\'", 2);
    AppendHex(pBuf, b);
}

void RtfKeptAppendBinary(struct Buffer *pBuf, const char *pb, size_t cb)
{
    BufferAppend(pBuf, " ", 1);     /* what came before may be a word whose number would go on */
    for (size_t i = 0; i < cb && !pBuf->bFailed; i++)
        AppendHex(pBuf, (unsigned char)pb[i]);
}

void RtfKeptAppendColour(struct Buffer *pBuf, DocColour cr)
{
    BufferPrintf(pBuf, "%c%08lx", RTF_KEPT_COLOUR_MARK, (unsigned long)cr);
}

const char *RtfKeptNextColour(const char *pch, DocColour *pcr)
{
    const char *pchMark = strchr(pch, RTF_KEPT_COLOUR_MARK);
    if (pchMark == NULL)
        return NULL;
    DocColour cr = 0;
    for (const char *pchDigit = pchMark + 1; pchDigit < pchMark + RTF_KEPT_COLOUR_SIZE && *pchDigit != '\0';
         pchDigit++)
        cr = cr << 4 | (DocColour)(*pchDigit <= '9' ? *pchDigit - '0' : *pchDigit - 'a' + 10);
    *pcr = cr;
    return pchMark;
}
