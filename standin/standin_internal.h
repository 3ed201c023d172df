/* standin_internal.h - how the stand-in's pieces call each other. */
#ifndef STANDIN_INTERNAL_H
#define STANDIN_INTERNAL_H

#include <stdarg.h>

void JournalOpen(const char *szPath);
void JournalWrite(const char *szLine);
void JournalNote(const char *szFormat, ...);
void JournalCall(const char *szName, const char *szKinds, va_list args, int nResult);

void ResultsParse(const char *szResults);
int ResultsNext(int fn);

#endif
