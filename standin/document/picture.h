/* picture.h - a picture file's contents and pixel size (picture.cpp). */
#ifndef STANDIN_PICTURE_H
#define STANDIN_PICTURE_H

#include <stddef.h>

struct Drawing;

/* Answers 0 and a reason in szWhy when it is no JPEG or PNG picture. */
int PictureLoad(const char *szPath, struct Drawing *pDrawing, char *szWhy, size_t cchWhy);
int PictureSize(const unsigned char *pb, size_t cb, int *pbJpeg, int *pcx, int *pcy);
/* A picture's size in twips made to fit the page's text, keeping its
   proportions, and never less than a twip either way. */
void PictureFitPage(double *pcx, double *pcy);

#endif
