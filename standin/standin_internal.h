/* standin_internal.h - how the stand-in's pieces call each other. */
#ifndef STANDIN_INTERNAL_H
#define STANDIN_INTERNAL_H

#include <stdarg.h>
#include <stddef.h>

#include "standin.h"

void JournalOpen(const char *szPath);
void JournalWrite(const char *szLine);
void JournalNote(const char *szFormat, ...);
void JournalCall(enum StandinFunction fn, const union StandinWord *aArg, int nResult);
/* A call's journal line, "NAME(args) = result\n", written into szLine, which
   needs JournalLineSize bytes; answers its length. */
size_t JournalLineSize(enum StandinFunction fn, const union StandinWord *aArg);
size_t JournalFormatLine(char *szLine, enum StandinFunction fn, const union StandinWord *aArg, int nResult);

/* The system's text for an error, with its number: "Access denied (error
   5)".  Written into sz (cch bytes), which it answers. */
char *SystemMessage(unsigned long dwError, char *sz, size_t cch);

void ResultsParse(const char *szResults);
/* Whether a result is scripted for the next call of fn, and which. */
int ResultsNext(int fn, int *pnResult);

/*
 * What acts on a call beyond the journal.  *pnResult holds the result the
 * call will answer: the scripted one (bScripted), which must stand, or the
 * default, which the behaviour may replace.  Notes it journals come before
 * the call's own line.
 */
void DocumentConfigure(void);
void DocumentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted);
void DocumentShutdown(void);
void AgentConfigure(void);
void AgentCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int bScripted);
void AgentShutdown(void);

#endif
