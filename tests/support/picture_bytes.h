/* picture_bytes.h - picture files just large enough to give their size (picture_bytes.cpp). */
#ifndef TEST_PICTURE_BYTES_H
#define TEST_PICTURE_BYTES_H

#include <string>

/* A JPEG of cx by cy pixels whose frame has marker 0xff, bFrame. */
std::string Jpeg(unsigned char bFrame, int cx, int cy);
/* A PNG of cx by cy pixels. */
std::string Png(int cx, int cy);

#endif
