/*
 * picture_bytes.cpp - the few bytes of a JPEG or PNG file that give its
 * size, which is all the stand-in reads of a picture: fixtures for the
 * tests of pictures.
 */
#include "picture_bytes.h"

/* Just enough of a JPEG for its size: start, an application segment, fill
   bytes, a table segment whose marker is no frame's, the frame, end. */
std::string Jpeg(unsigned char bFrame, int cx, int cy)
{
    std::string str("\xff\xd8", 2);
    str += std::string("\xff\xe0\x00\x06JFIF", 8);
    str += std::string("\xff\xff\xc4\x00\x04\x00\x00", 7);
    str += std::string("\xff", 1) + (char)bFrame + std::string("\x00\x0b\x08", 3);
    str += (char)(cy >> 8);
    str += (char)cy;
    str += (char)(cx >> 8);
    str += (char)cx;
    str += std::string("\x01\x01\x11\x00\xff\xd9", 6);
    return str;
}

/* Its signature and header chunk. */
std::string Png(int cx, int cy)
{
    std::string str("\x89PNG\r\n\x1a\n\x00\x00\x00\x0dIHDR", 16);
    for (int n : { cx, cy })
        for (int nShift = 24; nShift >= 0; nShift -= 8)
            str += (char)(n >> nShift);
    str += std::string("\x08\x02\x00\x00\x00\x00\x00\x00\x00", 9);
    return str;
}

