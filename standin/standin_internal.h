/* standin_internal.h - how the stand-in's pieces call each other. */
#ifndef STANDIN_INTERNAL_H
#define STANDIN_INTERNAL_H

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#include "standin.h"

void JournalOpen(const char *szPath);
void JournalWrite(const char *szLine);
void JournalNote(const char *szFormat, ...);
void JournalCall(enum StandinFunction fn, const union StandinWord *aArg, int nResult, int bScripted);
/* A call's journal line, "NAME(args) = result\n", written into szLine, which
   needs JournalLineSize bytes; answers its length. */
size_t JournalLineSize(enum StandinFunction fn, const union StandinWord *aArg);
size_t JournalFormatLine(char *szLine, enum StandinFunction fn, const union StandinWord *aArg, int nResult);
/* A note's line, "# note\n" (journal.cpp's comment says how it is quoted),
   into szLine, which needs 4 bytes a byte of the note and 4 more. */
size_t JournalFormatNote(char *szLine, const char *szNote);

/* Notes are cut to this many bytes, their NUL included. */
#define JOURNAL_NOTE_MAX 1024

/* TOLVANE_JOURNAL_FORMAT: the text lines above, or JSON Lines. */
enum JournalFormat { JOURNAL_TEXT, JOURNAL_JSONL };

/* Which format the lines are made in (journal_format.cpp); the sequence
   and the clock start again with it.  JournalCallBegins is told as each
   call begins, so that the lines know how deep in calls their thread is;
   JournalCallLine makes the call's line as it ends (malloc'd, NULL when out
   of memory), JournalNoteLine a note's into szLine (JOURNAL_NOTE_LINE_MAX
   bytes). */
void JournalSetFormat(enum JournalFormat nFormat);
void JournalCallBegins(void);
char *JournalCallLine(enum StandinFunction fn, const union StandinWord *aArg, int nResult, int bScripted);
#define JOURNAL_NOTE_LINE_MAX (24 * JOURNAL_NOTE_MAX + 256)
void JournalNoteLine(char *szLine, const char *szNote);

/* What a JSON line tells beside the call or the note. */
struct JournalContext {
    uint64_t nSeq;              /* the lines of a run, from 1 */
    unsigned long nThread;      /* the thread's id */
    int nDepth;                 /* the calls of that thread it was made inside */
    uint64_t cMicroseconds;     /* since the stand-in was configured (the library loaded) */
    unsigned nCodePage;         /* the one the readings are made through */
};

/* A call's JSON line (journal_json.cpp): aszRead[i], for a text argument,
   is its reading through the code page as UTF-8, or NULL for none (an
   ASCII text, which reads as it is).  The line needs JournalJsonCallSize
   bytes; answers its length. */
size_t JournalJsonCallSize(enum StandinFunction fn, const union StandinWord *aArg, const char *const *aszRead);
size_t JournalJsonFormatCall(char *szLine, const struct JournalContext *pContext, enum StandinFunction fn,
                             const union StandinWord *aArg, const char *const *aszRead, int nResult, int bScripted);
/* A note's, its reading as a call's text's. */
size_t JournalJsonNoteSize(const char *szNote, const char *szRead);
size_t JournalJsonFormatNote(char *szLine, const struct JournalContext *pContext, const char *szNote,
                             const char *szRead);

/* The system's text for an error, with its number: "Access denied (error
   5)".  Written into sz (cch bytes), which it answers. */
char *SystemMessage(unsigned long dwError, char *sz, size_t cch);

/* TOLVANE_EXPECT (expect.cpp): the file read, or a note and none; each
   call's place in it, which may script its result (*pbScripted set): told
   as the call begins, which answers what to tell as it ends (before its
   journal line), and once its line is written; and at the end the verdict,
   answering whether the calls were not as expected. */
void ExpectConfigure(const char *szPath);
int ExpectCallBegins(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int *pbScripted);
void ExpectCallEnds(int nTicket, enum StandinFunction fn, const union StandinWord *aArg, int *pnResult,
                    int *pbScripted);
void ExpectCallWritten(void);
int ExpectFinish(void);

/* What a call's bScripted says: 0, the stand-in chose the result;
   SCRIPTED, a plain TOLVANE_RESULTS entry (NAME=V...) or an expectation's
   "= N" did, as the JSON journal's "scripted" tells; SCRIPTED_NOTED, an
   entry with arguments, calls or a delay did, and the text journal says so
   too: a note names the entry, and the handlers note what follows from the
   result (an open answered 0 opens nothing...). */
#define SCRIPTED 1
#define SCRIPTED_NOTED 2

void ResultsParse(const char *szResults);
/* The next call of fn, with its arguments: counted, and answered by the
   entry that fits it (*pnResult and *pbScripted set; noted as above),
   unless *pbScripted is set already (an expectation's "= N"); with no
   entry, and not scripted, *pnResult is the default.  Answers how many ms
   the call is to wait before it goes on, 0 for none. */
unsigned ResultsNext(enum StandinFunction fn, const union StandinWord *aArg, int *pnResult, int *pbScripted);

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
