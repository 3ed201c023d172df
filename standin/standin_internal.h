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

/* TOLVANE_EXPECT (expect.cpp): the file read, or a note and none; each
   call's place in it, which may script its result (*pbScripted set); and at
   the end the verdict, answering whether the calls were not as expected. */
void ExpectConfigure(const char *szPath);
void ExpectCall(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int *pbScripted);
int ExpectFinish(void);

void ResultsParse(const char *szResults);
/* Whether a result is scripted for the next call of fn, and which. */
int ResultsNext(int fn, int *pnResult);

/*
 * What acts on a call beyond the journal: for each function of the table,
 * DocumentCall_<name> (document.cpp) or AgentCall_<name> (agent.cpp), as its
 * row says.  *pnResult holds the result the call will answer: the scripted
 * one (bScripted), which must stand, or the default, which the behaviour may
 * replace.  Notes it journals come before the call's own line.
 */
#define STANDIN_CALL_OPEN(name) DocumentCall_##name
#define STANDIN_CALL_DOCUMENT(name) DocumentCall_##name
#define STANDIN_CALL_EDIT(name) DocumentCall_##name
#define STANDIN_CALL_AGENT(name) AgentCall_##name
#define STANDIN_DECLARE_CALL(name, result, where, handler, parameters) \
    void STANDIN_CALL_##where(name)(const struct name##_Args *pArgs, int *pnResult, int bScripted);
STANDIN_FUNCTIONS(STANDIN_DECLARE_CALL, STANDIN_NOTHING, STANDIN_NOTHING)
#undef STANDIN_DECLARE_CALL

void AgentConfigure(void);
void AgentShutdown(void);

#endif
