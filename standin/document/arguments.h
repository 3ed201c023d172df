/* arguments.h - what the document calls share about their arguments (arguments.cpp). */
#ifndef STANDIN_ARGUMENTS_H
#define STANDIN_ARGUMENTS_H

#include <stddef.h>

struct Document;

/* Notes why a call cannot do what it was asked; answers 0. */
int Refuse(const char *szFormat, ...);
/* Whether n is a 0x00BBGGRR colour or -1; notes it when not. */
int ValidColour(int n, const char *szName, const char *szWhat);
/* A caller's 8-bit text, in the code page of the current font's character
   set, as the model's UTF-8 (to free); NULL when memory ran out. */
char *FromCaller(const struct Document *pDoc, const char *pch, size_t cch);
/* The same written into the document; 0 when memory ran out. */
int WriteFromCaller(struct Document *pDoc, const char *pch, size_t cch);

#endif
