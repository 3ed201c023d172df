/*
 * code_pages.h - characters in and out of the model's UTF-8
 * (code_pages.cpp).  Portable: only standard C headers.
 */
#ifndef STANDIN_CODE_PAGES_H
#define STANDIN_CODE_PAGES_H

#include <stddef.h>
#include <stdint.h>

struct Buffer;

/* The platform's character sets that the model names. */
#define DOC_ANSI_CHARSET 0
#define DOC_DEFAULT_CHARSET 1
#define DOC_SYMBOL_CHARSET 2

/* The code page of a character set: 0 for the symbol set (its bytes are its
   own), 1252 for 0, 1 and sets we do not know. */
unsigned DocCharSetCodePage(int nCharSet);
/* A code point as UTF-8 at the end of the buffer. */
void BufferAppendUtf8(struct Buffer *pBuf, uint32_t nChar);
/* The code point at *ppch (moved past it); U+FFFD for a broken sequence. */
uint32_t Utf8Next(const char **ppch, const char *pchEnd);
/* One character of a code page, one byte or a lead byte and its second
   (0 is a symbol font's: its bytes become U+F000 + byte); U+FFFD when the
   code page has none. */
uint32_t DocDecodeChar(unsigned nCodePage, const char *pb, size_t cb);
/* 8-bit text in a code page (0: a symbol font's, U+F000 on for bytes
   beyond ASCII) as UTF-8; a byte the code page lacks becomes U+FFFD. */
void BufferAppendFromCodePage(struct Buffer *pBuf, unsigned nCodePage, const char *pch, size_t cch);
/* The character in the code page: its bytes (at most 2), 0 when it has none. */
size_t DocEncodeChar(unsigned nCodePage, uint32_t nChar, char *pb);
/* A file's plain text as UTF-8: UTF-8 with or without its mark, UTF-16
   with its mark, else Windows-1252.  0 when it holds a NUL (no text). */
int DocPlainText(const char *pch, size_t cch, struct Buffer *pOut);

/* A string comparison that folds ASCII letters only. */
int DocCompareNoCase(const char *sz1, const char *sz2);

#endif
