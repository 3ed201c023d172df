/*
 * snapshots.cpp - TOLVANE_SNAPSHOTS: after each call that reaches an open
 * document, what that document holds is written as RTF to "<title>.rtf" in
 * the folder the setting names, over the one before, so that a tour can
 * show each document as it stands after each press.  The journal and the
 * saved documents stay as they are without it: the file is written whole
 * under a temporary name and moved over the last one, so a reader (or a
 * kill) never meets half a snapshot, and a folder that is the output
 * folder is refused, so a snapshot never takes the place of a document.
 */
#include <stdio.h>
#include <string.h>

#include "standin_internal.h"
#include "settings.h"
#include "calls.h"

/* The settings leave room in a snapshot's path for a title of MAX_PATH bytes. */
static_assert(DOC_MAX_TITLE <= MAX_PATH, "a title is longer than a snapshot's path has room for");

static int bStopped;     /* one could not be written: no more this run */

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
}

void Snapshot(const struct Document *pDoc)
{
    const char *szSnapshotFolder = SnapshotFolder();
    if (szSnapshotFolder[0] == '\0' || bStopped || pDoc == NULL)
        return;
    struct Buffer rtf;
    memset(&rtf, 0, sizeof rtf);
    RtfWrite(pDoc, &rtf);
    if (rtf.bFailed) {
        BufferFree(&rtf);
        GiveUp("out of memory writing into", ERROR_NOT_ENOUGH_MEMORY);
        return;
    }
    if (!CreateDirectoryA(szSnapshotFolder, NULL) && GetLastError() != ERROR_ALREADY_EXISTS) {
        BufferFree(&rtf);
        GiveUp("cannot make", GetLastError());
        return;
    }
    char szTemp[MAX_PATH * 2], szPath[MAX_PATH * 2];
    snprintf(szTemp, sizeof szTemp, "%s\\~snapshot-%lu.tmp", szSnapshotFolder, GetCurrentProcessId());
    snprintf(szPath, sizeof szPath, "%s\\%s.rtf", szSnapshotFolder, pDoc->szTitle);
    HANDLE hFile = CreateFileA(szTemp, GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
    DWORD cbWritten = 0;
    BOOL bWritten = hFile != INVALID_HANDLE_VALUE && rtf.cch <= DOC_MAX_FILE * 4 &&
                    WriteFile(hFile, rtf.pch, (DWORD)rtf.cch, &cbWritten, NULL) && cbWritten == rtf.cch;
    DWORD dwError = GetLastError();
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
    BufferFree(&rtf);
    if (bWritten && !MoveFileExA(szTemp, szPath, MOVEFILE_REPLACE_EXISTING)) {
        bWritten = FALSE;
        dwError = GetLastError();
    }
    if (!bWritten) {
        DeleteFileA(szTemp);
        GiveUp("cannot write into", dwError);
    }
}
