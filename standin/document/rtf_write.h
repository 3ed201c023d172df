/* rtf_write.h - the document as RTF (rtf_write.cpp). */
#ifndef STANDIN_RTF_WRITE_H
#define STANDIN_RTF_WRITE_H

struct Document;
struct Buffer;

void RtfWrite(const struct Document *pDoc, struct Buffer *pOut);
/* The RTF border control word of a bordered-text style, or NULL. */
const char *RtfBorderWord(int nStyle);

#endif
