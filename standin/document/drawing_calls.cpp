/*
 * drawing_calls.cpp - shapes and pictures, anchored to the paragraph above
 * the one being written.
 */
#include "drawing_calls.h"

#include <stdio.h>
#include <string.h>

#include "model.h"
#include "picture.h"
#include "arguments.h"

/* Our shape numbers and the RTF shape types they are drawn as. */
static const struct { int nKind; int nShapeType; } aShapes[] = {
    { 1, 1 },       /* rectangle */
    { 2, 2 },       /* rounded rectangle */
    { 3, 3 },       /* ellipse */
    { 4, 4 },       /* diamond */
    { 5, 5 },       /* triangle */
    { 6, 6 },       /* right triangle */
    { 7, 7 },       /* parallelogram */
    { 8, 8 },       /* trapezoid */
    { 9, 9 },       /* hexagon */
    { 10, 10 },     /* octagon */
    { 11, 11 },     /* cross */
    { 12, 13 },     /* arrow */
    { 13, 16 },     /* cube */
    { 14, 22 },     /* can */
    { 15, 23 },     /* ring */
    { 16, 74 },     /* heart */
    { 17, 12 },     /* five-pointed star */
    { 18, 73 },     /* lightning bolt */
    { 19, 183 },    /* sun */
    { 20, 184 },    /* moon */
    { 21, 96 },     /* smiling face */
};

/* Drawings stand in the paragraph above the one being written (the one
   WPARAGRAPH_Insert makes room with): their top is measured from its top. */
static struct Paragraph *AnchorParagraph(struct Document *pDoc)
{
    return pDoc->cParas >= 2 ? &pDoc->aParas[pDoc->cParas - 2] : DocCurrentParagraph(pDoc);
}

static int AddDrawing(struct Document *pDoc, struct Drawing *pDrawing, const char *szName)
{
    if (!DocAddDrawing(pDoc, AnchorParagraph(pDoc), &pDoc->cf, pDrawing))
        return Refuse("%s: out of memory", szName);
    return 1;
}

static const int cpMaxOffset = 22 * 72;     /* points: any page there is */

static int ValidPlace(int x, int y, int cx, int cy, int nWrap, const char *szName)
{
    if (nWrap < 0 || nWrap >= WRAP_COUNT)
        return Refuse("%s: wrapping %d unknown (0 beside, 1 square, 2 tight, 3 in front, 4 top and bottom, 5 behind)",
                      szName, nWrap);
    if (x < -cpMaxOffset || x > cpMaxOffset || y < -cpMaxOffset || y > cpMaxOffset)
        return Refuse("%s: position %d, %d points is off any page", szName, x, y);
    if (cx < 0 || cy < 0 || cx > cpMaxOffset || cy > cpMaxOffset)
        return Refuse("%s: size %d by %d points is not 1 to %d", szName, cx, cy, cpMaxOffset);
    return 1;
}

int AddShape(struct Document *pDoc, const struct WPARAGRAPH_AddShape_Args *pArgs, const char *szName)
{
    int nKind = pArgs->nShape;
    int nShapeType = 0;
    for (size_t i = 0; i < sizeof aShapes / sizeof aShapes[0]; i++)
        if (aShapes[i].nKind == nKind)
            nShapeType = aShapes[i].nShapeType;
    if (nShapeType == 0)
        return Refuse("%s: shape %d unknown (1 to %d)", szName, nKind, (int)(sizeof aShapes / sizeof aShapes[0]));
    if (!ValidPlace(pArgs->x, pArgs->y, pArgs->cx, pArgs->cy, pArgs->nWrap, szName))
        return 0;
    if (pArgs->cx == 0 || pArgs->cy == 0)
        return Refuse("%s: size %d by %d points: a shape needs both", szName, pArgs->cx, pArgs->cy);
    if (!ValidColour(pArgs->nLineColour, szName, "line colour")
        || !ValidColour(pArgs->nFillColour, szName, "fill colour"))
        return 0;

    struct Drawing drawing;
    memset(&drawing, 0, sizeof drawing);
    drawing.nShapeType = nShapeType;
    drawing.xLeft = DOC_TWIPS_PER_POINT * pArgs->x;
    drawing.yTop = DOC_TWIPS_PER_POINT * pArgs->y;
    drawing.cx = DOC_TWIPS_PER_POINT * pArgs->cx;
    drawing.cy = DOC_TWIPS_PER_POINT * pArgs->cy;
    drawing.wrap = (enum DrawingWrap)pArgs->nWrap;
    drawing.bFilled = pArgs->bFilled != 0;
    drawing.bLine = 1;
    drawing.nLineWidth = DOC_TWIPS_PER_POINT;
    drawing.crLine = pArgs->nLineColour == -1 ? DOC_RGB(0, 0, 0) : (DocColour)pArgs->nLineColour;
    drawing.crFill = pArgs->nFillColour == -1 ? DOC_RGB(255, 255, 255) : (DocColour)pArgs->nFillColour;
    drawing.bShadow = pArgs->bShadow != 0;
    return AddDrawing(pDoc, &drawing, szName);
}

int AddPicture(struct Document *pDoc, const struct WPARAGRAPH_AddPicture_Args *pArgs, const char *szName)
{
    const char *szFile = pArgs->szFileName;
    int nBorder = pArgs->nBorder, bKeep = pArgs->bKeepProportions != 0;
    if (szFile == NULL || szFile[0] == '\0')
        return Refuse("%s: no picture file: nothing inserted", szName);
    if (nBorder < 0 || nBorder > 12)
        return Refuse("%s: border %d points is not 0 to 12: nothing inserted", szName, nBorder);
    if (!ValidPlace(pArgs->x, pArgs->y, pArgs->cx, pArgs->cy, pArgs->nWrap, szName))
        return 0;

    struct Drawing drawing;
    char szWhy[64];
    memset(&drawing, 0, sizeof drawing);
    if (!PictureLoad(szFile, &drawing, szWhy, sizeof szWhy))
        return Refuse("%s: the picture %s %s: nothing inserted", szName, szFile, szWhy);
    drawing.nShapeType = DOC_SHAPE_PICTURE;
    drawing.xLeft = DOC_TWIPS_PER_POINT * pArgs->x;
    drawing.yTop = DOC_TWIPS_PER_POINT * pArgs->y;
    /* No size: the picture's own, at 96 pixels to the inch, but no larger
       than the page's text: a header may claim any size. */
    double cx = pArgs->cx != 0 ? pArgs->cx : drawing.cxPixels * 0.75;
    double cy = pArgs->cy != 0 ? pArgs->cy : drawing.cyPixels * 0.75;
    if (pArgs->cx == 0 || pArgs->cy == 0) {
        double cxTwips = cx * DOC_TWIPS_PER_POINT, cyTwips = cy * DOC_TWIPS_PER_POINT;
        PictureFitPage(&cxTwips, &cyTwips);
        cx = cxTwips / DOC_TWIPS_PER_POINT;
        cy = cyTwips / DOC_TWIPS_PER_POINT;
    }
    if (bKeep) {
        double scale = cx / drawing.cxPixels < cy / drawing.cyPixels ? cx / drawing.cxPixels : cy / drawing.cyPixels;
        cx = drawing.cxPixels * scale;
        cy = drawing.cyPixels * scale;
    }
    /* Never thinner than a twip, however narrow the picture. */
    drawing.cx = cx * DOC_TWIPS_PER_POINT < 1 ? 1 : (int)(DOC_TWIPS_PER_POINT * cx + 0.5);
    drawing.cy = cy * DOC_TWIPS_PER_POINT < 1 ? 1 : (int)(DOC_TWIPS_PER_POINT * cy + 0.5);
    drawing.wrap = (enum DrawingWrap)pArgs->nWrap;
    drawing.bLine = nBorder > 0;
    drawing.nLineWidth = DOC_TWIPS_PER_POINT * nBorder;
    drawing.crLine = DOC_RGB(0, 0, 0);
    drawing.bShadow = pArgs->bShadow != 0;
    return AddDrawing(pDoc, &drawing, szName);
}
