/*
 * rtf_fallback.h - what stands for a shape (no picture) in its \shprslt,
 * for readers that draw no shapes (rtf_fallback.cpp).
 */
#ifndef STANDIN_RTF_FALLBACK_H
#define STANDIN_RTF_FALLBACK_H

struct Buffer;
struct Drawing;

/* The name of an RTF shape type we draw ("five-pointed star"), NULL for
   another. */
const char *RtfShapeName(int nShapeType);
/* nId numbers the document's drawings. */
void RtfAppendShapeFallback(struct Buffer *pBuf, const struct Drawing *pDrawing, int nId);

#endif
