/*
 * standin.h - the inside of our stand-in tolvane.dll: a journal of every call
 * and results that a setting can script.  The DLL configures itself from the
 * environment when it loads; tests link the same code in and call
 * StandinConfigure themselves.
 */
#ifndef STANDIN_H
#define STANDIN_H

#include <stddef.h>

#include "function_table.h"

/* Start afresh: scripted results from szResults (the TOLVANE_RESULTS syntax,
   NULL for none), journal appended to szJournalPath (NULL: standard error). */
void StandinConfigure(const char *szResults, const char *szJournalPath);

/* Ends the stand-in as the process ends: what is still open is saved, and
   the verdict on the expectations (TOLVANE_EXPECT) given. */
void StandinShutdown(void);
/* After StandinShutdown: whether the calls were not as expected. */
int StandinExpectationsMissed(void);

/* Write sz into szOut as the journal quotes a text, without the quotes;
   szOut needs 4 bytes per input byte and one more.  Returns the length. */
size_t StandinEscapeText(char *szOut, const char *sz);

#endif
