/* rtf_read.h - an RTF text read into a fresh document (rtf_read.cpp). */
#ifndef STANDIN_RTF_READ_H
#define STANDIN_RTF_READ_H

#include <stddef.h>

struct Document;

/* cDropped counts the pictures, drawings and objects it leaves out.  0 when
   memory ran out and some of the text is not in the document.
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
