/*
 * rtf_kept.h - a group of a file kept as it came (rtf_kept.cpp), which the
 * reader makes token by token: a byte of the file, \bin data, and a colour
 * number as its mark, RTF_KEPT_COLOUR_MARK and the colour in 8 hex digits;
 * the writer finds the marks again to write each as a number of its own
 * colour table.
 */
#ifndef STANDIN_RTF_KEPT_H
#define STANDIN_RTF_KEPT_H

#include <stddef.h>

#include "seam.h"

struct Buffer;

#define RTF_KEPT_COLOUR_MARK '\x01'
#define RTF_KEPT_COLOUR_SIZE 9
void RtfKeptAppendByte(struct Buffer *pBuf, unsigned char b);
void RtfKeptAppendBinary(struct Buffer *pBuf, const char *pb, size_t cb);
void RtfKeptAppendColour(struct Buffer *pBuf, DocColour cr);
/* The next mark from pch on and its colour, or NULL. */
const char *RtfKeptNextColour(const char *pch, DocColour *pcr);

#endif
