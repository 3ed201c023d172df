/*
 * reading.h - a file's bytes read into a fresh document, as RTF or as plain
 * text, for WDOCUMENT_Open and tolvane-doc alike (reading.cpp).  Portable.
 */
#ifndef STANDIN_READING_H
#define STANDIN_READING_H

#include <stddef.h>

struct Document;
struct RtfUnknownCodePage;

enum DocReadResult { DOC_READ_OK, DOC_READ_NOT_RTF, DOC_READ_NO_TEXT, DOC_READ_NO_MEMORY };

/* Whether the bytes are RTF: "{\rtf" after a byte-order mark and blanks. */
int DocIsRtf(const char *pch, size_t cb);
/* Read as nFormat says (WDOCUMENT_Open's: 0 RTF or else plain text, 1 RTF
   only, 2 plain text); *pbRtf says which it was.  NOT_RTF for format 1 and
   no RTF, NO_TEXT for plain text with a NUL; NO_MEMORY when memory ran out
   and the document does not hold all of it.  cDropped and the unknown
   code page as RtfRead gives them. */
enum DocReadResult DocReadBytes(struct Document *pDoc, const char *pch, size_t cb, int nFormat, int *pbRtf,
                                int *pcDropped, struct RtfUnknownCodePage *pUnknownCodePage);

#endif
