/*
 * snapshots.cpp - TOLVANE_SNAPSHOTS: after each call that reaches an open
 * document, what that document holds is written as RTF to "<title>.rtf" in
 * the folder the setting names (or, as TOLVANE_SNAPSHOT_FORMAT says, in
 * words to "<title>.txt" or as JSON to "<title>.json"), over the one before, so that a tour can
 * show each document as it stands after each press.  The journal and the
 * saved documents stay as they are without it: the file is written whole
 * and moved over the last one (whole_file.cpp), so a reader (or a kill)
 * never meets half a snapshot, and a folder that is the output folder is
 * refused (settings.cpp), so a snapshot never takes the place of a
 * document.
 */
#include "snapshots.h"

#include <stdio.h>

#include <windows.h>

#include "standin_internal.h"
#include "settings.h"
#include "model.h"
#include "whole_file.h"
#include "rtf_write.h"
#include "dump.h"

/* The settings leave room in a snapshot's path for a title of MAX_PATH bytes. */
static_assert(DOC_MAX_TITLE <= MAX_PATH, "a title is longer than a snapshot's path has room for");

static int bStopped;     /* one could not be written: no more this run */
static ULONGLONG nSweptAt;  /* when the folder was last looked through for temporaries killed writes left */

/* Turns them off for the rest of the run, with the one note that says why. */
static void GiveUp(const char *szWhy, DWORD dwError)
{
    char szError[300];
    JournalNote("TOLVANE_SNAPSHOTS: %s %s: %s; no more snapshots", szWhy, SnapshotFolder(),
                SystemMessage(dwError, szError, sizeof szError));
    bStopped = 1;
}

void SnapshotsConfigure(void)
{
    bStopped = 0;
    nSweptAt = 0;
}

void Snapshot(const struct Document *pDoc)
{
    const char *szSnapshotFolder = SnapshotFolder();
    if (szSnapshotFolder[0] == '\0' || bStopped || pDoc == NULL)
        return;
    if (!CreateDirectoryA(szSnapshotFolder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        GiveUp("cannot make", GetLastError());
        return;
    }
    RemoveLeftTemporaries(szSnapshotFolder, &nSweptAt);    /* unnoted: the journal is as without snapshots */
    /* By TOLVANE_SNAPSHOT_FORMAT's values. */
    static const struct { DocumentWriter *pfnWrite; const char *szExtension; } aFormats[] = {
        { RtfWrite, "rtf" }, { DumpText, "txt" }, { DumpJson, "json" },
    };
    int nFormat = SnapshotFormatSetting();
    char szPath[MAX_PATH * 2];
    snprintf(szPath, sizeof szPath, "%s\\%s.%s", szSnapshotFolder, pDoc->szTitle, aFormats[nFormat].szExtension);
    DWORD dwError;
    if (!WriteWholeFileAs(aFormats[nFormat].pfnWrite, pDoc, szSnapshotFolder, szPath, sizeof szPath, NULL, NULL,
                          &dwError)) {
        if (dwError == 0)
            GiveUp("out of memory writing into", ERROR_NOT_ENOUGH_MEMORY);
        else
            GiveUp("cannot write into", dwError);
    }
}
