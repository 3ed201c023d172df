/*
 * arguments.cpp - what the document calls share about their arguments: the
 * note of a refusal, colours, and the callers' 8-bit texts made the
 * model's.
 */
#include "arguments.h"

#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin_internal.h"
#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"

int Refuse(const char *szFormat, ...)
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

int ValidColour(int n, const char *szName, const char *szWhat)
{
    if (n == -1 || (n >= 0 && n <= 0xffffff))
        return 1;
    return Refuse("%s: %s 0x%x is no 0x00BBGGRR colour (nor -1, automatic)", szName, szWhat, (unsigned)n);
}

/* The callers' texts are 8-bit, in the code page of the current font's
   character set: the model's are UTF-8.  NULL when memory ran out. */
char *FromCaller(const struct Document *pDoc, const char *pch, size_t cch)
{
    int nCharSet = pDoc->cf.iFont >= 0 && pDoc->cf.iFont < pDoc->cFonts ? pDoc->aFonts[pDoc->cf.iFont].nCharSet : 0;
    unsigned nCodePage = DocCharSetCodePage(nCharSet);
    struct Buffer text;
    memset(&text, 0, sizeof text);
    BufferAppend(&text, "", 0);
    /* A symbol font's bytes stay what they are, as Windows-1252 does. */
    BufferAppendFromCodePage(&text, nCodePage != 0 ? nCodePage : 1252, pch, cch);
    if (text.bFailed)
        BufferFree(&text);
    return text.pch;
}

int WriteFromCaller(struct Document *pDoc, const char *pch, size_t cch)
{
    char *sz = FromCaller(pDoc, pch, cch);
    if (sz == NULL)
        return 0;
    int bWritten = DocWriteText(pDoc, sz, strlen(sz));
    free(sz);
    return bWritten;
}
