/*
 * settings.h - the TOLVANE_* settings, read from the environment and
 * checked in settings.cpp alone; the others ask it.
 */
#ifndef STANDIN_SETTINGS_H
#define STANDIN_SETTINGS_H

#include "standin_internal.h"

/* TOLVANE_JOURNAL and TOLVANE_RESULTS, which the DLL passes on to
   StandinConfigure as it loads (tests pass their own): NULL when unset,
   else to free.  The journal's file is tried as it is opened (journal.cpp),
   the results as they are parsed (results.cpp).  A journal named with a
   character the ANSI code page lacks is NULL, and named in a note as the
   stand-in is configured. */
char *SettingJournal(void);
char *SettingResults(void);

/* TOLVANE_JOURNAL_FORMAT, read before the journal opens: "text" (or unset)
   or "jsonl", in any case; anything else is text, and named in a note by
   SettingsConfigure. */
enum JournalFormat SettingJournalFormat(void);

/* Names a TOLVANE_JOURNAL_FORMAT it cannot use; reads and checks
   TOLVANE_OUTPUT (and the default folder, when it is unset or cannot be
   used), TOLVANE_SNAPSHOTS, TOLVANE_SNAPSHOT_FORMAT, TOLVANE_QUIET,
   TOLVANE_EXPECT, TOLVANE_EXPECT_EXITCODE, TOLVANE_FORWARD and
   TOLVANE_MEMORY_LIMIT, in that order: a value that cannot be used is named
   in a note, with the reason and what is used instead; so is a
   TOLVANE_JOURNAL that SettingJournal could not use. */
void SettingsConfigure(void);

/* TOLVANE_OUTPUT: the folder the documents go to, the default one when the
   setting's cannot be used. */
const char *OutputFolder(void);
/* TOLVANE_SNAPSHOTS: the folder of the snapshots; empty for none. */
const char *SnapshotFolder(void);
/* TOLVANE_SNAPSHOT_FORMAT: what a snapshot is written as. */
enum SnapshotFormat { SNAPSHOT_RTF, SNAPSHOT_DUMP, SNAPSHOT_JSON };
enum SnapshotFormat SnapshotFormatSetting(void);
/* TOLVANE_EXPECT: the expectation file's path as given, NULL when unset
   (the file is tried as it is read, in expect.cpp). */
const char *ExpectSetting(void);
/* TOLVANE_EXPECT_EXITCODE: the exit code a run that was not as expected
   ends with, 0 for its own. */
int ExpectExitCodeSetting(void);
/* TOLVANE_FORWARD: the full path of the other tolvane.dll that every call
   goes to, NULL when unset or refused with a note (forward.cpp loads it). */
const char *ForwardSetting(void);
/* TOLVANE_QUIET: whether the agent stays quiet (no window, no waiting). */
int QuietSetting(void);
/* TOLVANE_MEMORY_LIMIT (read last by SettingsConfigure): the bytes any one
   text of a document may grow to, as if memory ran out there; 0 for no
   limit. */
size_t MemoryLimitSetting(void);

#endif
