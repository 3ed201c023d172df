/*
 * rtf_fallback.cpp - what the writer puts in a shape's place for readers
 * that draw no shapes (its \shprslt): the shape's name in brackets, and for
 * the shapes that the old drawing objects draw alike, that object (\do)
 * too.  Readers that draw shapes pass it over.
 */
#include "rtf_fallback.h"

#include <stddef.h>

#include "seam.h"
#include "model.h"
#include "text_buffer.h"

/* By RTF shape type; the old drawing objects have rectangles and ellipses. */
static const struct {
    int nShapeType;
    const char *szName;
    const char *szDrawing;      /* the drawing object's kind, or NULL */
} aShapes[] = {
    { 1, "rectangle", "\\dprect" },
    { 2, "rounded rectangle", "\\dprect\\dproundr" },
    { 3, "ellipse", "\\dpellipse" },
    { 4, "diamond", NULL },
    { 5, "triangle", NULL },
    { 6, "right triangle", NULL },
    { 7, "parallelogram", NULL },
    { 8, "trapezoid", NULL },
    { 9, "hexagon", NULL },
    { 10, "octagon", NULL },
    { 11, "cross", NULL },
    { 12, "five-pointed star", NULL },
    { 13, "arrow", NULL },
    { 16, "cube", NULL },
    { 22, "can", NULL },
    { 23, "ring", NULL },
    { 73, "lightning bolt", NULL },
    { 74, "heart", NULL },
    { 96, "smiling face", NULL },
    { 183, "sun", NULL },
    { 184, "moon", NULL },
};

/* The drawing object: placed as the shape is, from the margin and the top of
   its paragraph, with its line, fill and shadow. */
static void AppendDrawingObject(struct Buffer *pBuf, const struct Drawing *pDrawing, const char *szKind, int nId)
{
    BufferPrintf(pBuf, "{\\*\\do\\dobxcolumn\\dobypara\\dodhgt%d%s\\dpx%d\\dpy%d\\dpxsize%d\\dpysize%d", 8192 + nId,
                 szKind, pDrawing->xLeft, pDrawing->yTop, pDrawing->cx, pDrawing->cy);
    if (pDrawing->bLine)
        BufferPrintf(pBuf, "\\dplinesolid\\dplinecor%d\\dplinecog%d\\dplinecob%d\\dplinew%d", DOC_RED(pDrawing->crLine),
                     DOC_GREEN(pDrawing->crLine), DOC_BLUE(pDrawing->crLine), pDrawing->nLineWidth);
    else
        BufferPrintf(pBuf, "\\dplinehollow");
    if (pDrawing->bFilled)
        BufferPrintf(pBuf, "\\dpfillfgcr%d\\dpfillfgcg%d\\dpfillfgcb%d\\dpfillbgcr%d\\dpfillbgcg%d\\dpfillbgcb%d\\dpfillpat1",
                     DOC_RED(pDrawing->crFill), DOC_GREEN(pDrawing->crFill), DOC_BLUE(pDrawing->crFill),
                     DOC_RED(pDrawing->crFill), DOC_GREEN(pDrawing->crFill), DOC_BLUE(pDrawing->crFill));
    else
        BufferPrintf(pBuf, "\\dpfillpat0");
    if (pDrawing->bShadow)
        BufferPrintf(pBuf, "\\dpshadow\\dpshadx60\\dpshady60");
    BufferPrintf(pBuf, "}");
}

const char *RtfShapeName(int nShapeType)
{
    for (size_t i = 0; i < sizeof aShapes / sizeof aShapes[0]; i++)
        if (aShapes[i].nShapeType == nShapeType)
            return aShapes[i].szName;
    return NULL;
}

void RtfAppendShapeFallback(struct Buffer *pBuf, const struct Drawing *pDrawing, int nId)
{
    const char *szName = "shape", *szDrawing = NULL;
    for (size_t i = 0; i < sizeof aShapes / sizeof aShapes[0]; i++) {
        if (aShapes[i].nShapeType == pDrawing->nShapeType) {
            szName = aShapes[i].szName;
            szDrawing = aShapes[i].szDrawing;
        }
    }
    if (szDrawing != NULL)
        AppendDrawingObject(pBuf, pDrawing, szDrawing, nId);
    BufferPrintf(pBuf, "{\\plain [%s]}", szName);
}
