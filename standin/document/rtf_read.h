/* rtf_read.h - an RTF text read into a fresh document (rtf_read.cpp). */
#ifndef STANDIN_RTF_READ_H
#define STANDIN_RTF_READ_H

#include <stddef.h>

struct Document;

/* Drawings, objects and pictures the model does not draw are kept as they
   came (ITEM_KEPT), and cDropped counts what is left out even so.  0 when
   memory ran out and some of the document is not in it.
   *pUnknownCodePage (unless NULL) says whether an \ansicpg named a code
   page the platform lacks, which, and the code page the text was read in
   instead. */
struct RtfUnknownCodePage {
    int bUnknown;
    int nAsked;
    unsigned nReadAs;
};
int RtfRead(struct Document *pDoc, const char *pch, size_t cch, int *pcDropped,
            struct RtfUnknownCodePage *pUnknownCodePage);

#endif
