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
#include "folders.h"
#include "calls.h"

static char szSnapshotFolder[MAX_PATH];     /* empty: no snapshots */

/* Turns them off for the rest of the run, with the one note that says why. */
static void GiveUp(const char *szWhy, DWORD dwError)
{
    char szError[300];
    JournalNote("TOLVANE_SNAPSHOTS: %s %s: %s; no more snapshots", szWhy, szSnapshotFolder,
                SystemMessage(dwError, szError, sizeof szError));
    szSnapshotFolder[0] = '\0';
}

void SnapshotsConfigure(void)
{
    char szSetting[MAX_PATH];
    szSnapshotFolder[0] = '\0';
    DWORD cch = GetEnvironmentVariableA("TOLVANE_SNAPSHOTS", szSetting, sizeof szSetting);
    if (cch == 0)
        return;
    /* Room for "\<title>.rtf" and the temporary name. */
    DWORD cchFull = cch < sizeof szSetting ? GetFullPathNameA(szSetting, sizeof szSnapshotFolder, szSnapshotFolder, NULL) : 0;
    if (cchFull == 0 || cchFull + 1 + DOC_MAX_TITLE + 4 > MAX_PATH * 2 || DevicePart(szSnapshotFolder) != NULL) {
        szSnapshotFolder[0] = '\0';
        JournalNote("TOLVANE_SNAPSHOTS: cannot use \"%s\": no folder for snapshots; none are written",
                    cch < sizeof szSetting ? szSetting : "(too long to show)");
        return;
    }
    while (cchFull > 3 && (szSnapshotFolder[cchFull - 1] == '\\' || szSnapshotFolder[cchFull - 1] == '/'))
        szSnapshotFolder[--cchFull] = '\0';
    if (DocCompareNoCase(szSnapshotFolder, OutputFolder()) == 0) {
        JournalNote("TOLVANE_SNAPSHOTS: %s is the output folder, where snapshots would pass for documents; "
                    "none are written", szSnapshotFolder);
        szSnapshotFolder[0] = '\0';
    }
}

void Snapshot(const struct Document *pDoc)
{
    if (szSnapshotFolder[0] == '\0' || pDoc == NULL)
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
