/*
 * whole_file.cpp - a document written to a file whole or not at all, for
 * the saves and the snapshots alike.  It is written under a temporary name
 * of its own (as the writer makes it, never all in memory at once, so no
 * document is too large to write), flushed, and only then given its name:
 * a process killed at any moment leaves either the file as it was or the
 * whole new one.  The temporary file is held open, shared with nobody,
 * from its making until it has its name, so that the temporaries a killed
 * process left (which end in .tmp, and nothing takes for a document) can
 * be removed by the next write into the folder, and a write still going
 * on never loses its own.
 */
#include "whole_file.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "text_buffer.h"
#include "rtf_write.h"

/* The document's text, written to the file as the writer makes it. */
struct FileSink {
    HANDLE hFile;
    DWORD dwError;      /* of the write that failed, or 0 */
};

static int WriteToFile(void *pvSink, const char *pch, size_t cb)
{
    struct FileSink *pSink = (struct FileSink *)pvSink;
    while (cb > 0) {
        DWORD cbWritten = 0;
        DWORD cbChunk = cb > 0x40000000 ? 0x40000000 : (DWORD)cb;
        if (!WriteFile(pSink->hFile, pch, cbChunk, &cbWritten, NULL) || cbWritten == 0) {
            pSink->dwError = GetLastError();
            return 0;
        }
        pch += cbWritten;
        cb -= cbWritten;
    }
    return 1;
}

/* The temporary files' names: "~tolvane-<process>-<n>.tmp". */
#define TEMPORARY_PREFIX "~tolvane-"
#define TEMPORARY_SUFFIX ".tmp"

/* A new file of a name of its own in the folder, never one that is there;
   opened so that it can be renamed, and shared with nobody. */
static HANDLE CreateTemporary(const char *szFolder, char *szTemp, size_t cchTemp, DWORD *pdwError)
{
    static unsigned nTemporary;
    HANDLE hFile = INVALID_HANDLE_VALUE;
    for (int nTry = 0; nTry < 100 && hFile == INVALID_HANDLE_VALUE; nTry++) {
        snprintf(szTemp, cchTemp, "%s\\" TEMPORARY_PREFIX "%lu-%u" TEMPORARY_SUFFIX, szFolder, GetCurrentProcessId(),
                 ++nTemporary);
        hFile = CreateFileA(szTemp, GENERIC_WRITE | DELETE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        *pdwError = GetLastError();
        if (hFile == INVALID_HANDLE_VALUE && *pdwError != ERROR_FILE_EXISTS && *pdwError != ERROR_ALREADY_EXISTS)
            break;
    }
    return hFile;
}

/* Gives the open file the name szPath, over a file of that name only when
   bReplace. */
static BOOL NameFile(HANDLE hFile, const char *szPath, BOOL bReplace)
{
    int cwch = MultiByteToWideChar(CP_ACP, 0, szPath, -1, NULL, 0);
    DWORD cb = (DWORD)(sizeof(FILE_RENAME_INFO) + (size_t)cwch * sizeof(WCHAR));
    FILE_RENAME_INFO *pInfo = cwch > 0 ? (FILE_RENAME_INFO *)calloc(1, cb) : NULL;
    if (pInfo == NULL) {
        SetLastError(cwch > 0 ? ERROR_NOT_ENOUGH_MEMORY : ERROR_INVALID_NAME);
        return FALSE;
    }
    pInfo->ReplaceIfExists = bReplace;
    pInfo->RootDirectory = NULL;
    pInfo->FileNameLength = (DWORD)(cwch - 1) * sizeof(WCHAR);
    MultiByteToWideChar(CP_ACP, 0, szPath, -1, pInfo->FileName, cwch);
    BOOL bNamed = SetFileInformationByHandle(hFile, FileRenameInfo, pInfo, cb);
    DWORD dwError = GetLastError();
    free(pInfo);
    SetLastError(dwError);
    return bNamed;
}

/* Whatever failed, the temporary file goes: szPath names what could not be
   written. */
static int Failed(const char *szTemp, const char *szFailed, DWORD dwError, char *szPath, size_t cchPath,
                  DWORD *pdwError)
{
    DeleteFileA(szTemp);
    if (szFailed != szPath)
        snprintf(szPath, cchPath, "%s", szFailed);
    *pdwError = dwError;
    return 0;
}

int WriteWholeFile(const struct Document *pDoc, const char *szFolder, char *szPath, size_t cchPath,
                   FileNextName *pfnNextName, void *pvNextName, DWORD *pdwError)
{
    return WriteWholeFileAs(RtfWrite, pDoc, szFolder, szPath, cchPath, pfnNextName, pvNextName, pdwError);
}

int WriteWholeFileAs(DocumentWriter *pfnWrite, const struct Document *pDoc, const char *szFolder, char *szPath,
                     size_t cchPath, FileNextName *pfnNextName, void *pvNextName, DWORD *pdwError)
{
    char szTemp[MAX_PATH * 2];
    struct FileSink sink = { INVALID_HANDLE_VALUE, 0 };
    sink.hFile = CreateTemporary(szFolder, szTemp, sizeof szTemp, &sink.dwError);
    if (sink.hFile == INVALID_HANDLE_VALUE)
        return Failed(szTemp, szTemp, sink.dwError, szPath, cchPath, pdwError);

    struct Buffer rtf;
    memset(&rtf, 0, sizeof rtf);
    rtf.pfnSink = WriteToFile;
    rtf.pvSink = &sink;
    pfnWrite(pDoc, &rtf);
    BufferFlush(&rtf);
    int bOutOfMemory = rtf.bFailed && sink.dwError == 0;
    int bWritten = !rtf.bFailed && FlushFileBuffers(sink.hFile);
    if (!rtf.bFailed && !bWritten)
        sink.dwError = GetLastError();
    BufferFree(&rtf);
    if (!bWritten) {
        CloseHandle(sink.hFile);
        return Failed(szTemp, szTemp, bOutOfMemory ? 0 : sink.dwError, szPath, cchPath, pdwError);
    }

    for (;;) {
        if (NameFile(sink.hFile, szPath, pfnNextName == NULL)) {
            FlushFileBuffers(sink.hFile);       /* the name too, as far as the file's own flush goes */
            CloseHandle(sink.hFile);
            return 1;
        }
        DWORD dwError = GetLastError();
        if (pfnNextName == NULL || (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            || !pfnNextName(pvNextName, szPath, cchPath)) {
            CloseHandle(sink.hFile);
            return Failed(szTemp, szPath, dwError, szPath, cchPath, pdwError);
        }
    }
}

/* Whether a name is a temporary file's: the prefix, digits, "-", digits
   and the suffix, nothing else. */
static int IsTemporaryName(const char *szName)
{
    const char *pch = szName;
    if (strncmp(pch, TEMPORARY_PREFIX, sizeof TEMPORARY_PREFIX - 1) != 0)
        return 0;
    pch += sizeof TEMPORARY_PREFIX - 1;
    for (int nPart = 0; nPart < 2; nPart++) {
        const char *pchDigits = pch;
        while (*pch >= '0' && *pch <= '9')
            pch++;
        if (pch == pchDigits || *pch != (nPart == 0 ? '-' : '.'))
            return 0;
        pch += nPart == 0;
    }
    return strcmp(pch, TEMPORARY_SUFFIX) == 0;
}

int RemoveLeftTemporaries(const char *szFolder, ULONGLONG *pnSweptAt)
{
    ULONGLONG nNow = GetTickCount64();
    if (*pnSweptAt != 0 && nNow - *pnSweptAt < 60000)
        return 0;
    *pnSweptAt = nNow != 0 ? nNow : 1;
    char szPath[MAX_PATH * 2];
    snprintf(szPath, sizeof szPath, "%s\\" TEMPORARY_PREFIX "*" TEMPORARY_SUFFIX, szFolder);
    WIN32_FIND_DATAA found;
    HANDLE hFind = FindFirstFileA(szPath, &found);
    int cRemoved = 0;
    for (BOOL bFound = hFind != INVALID_HANDLE_VALUE; bFound; bFound = FindNextFileA(hFind, &found)) {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || !IsTemporaryName(found.cFileName))
            continue;
        /* One that a write holds open cannot be removed: it shares with nobody. */
        snprintf(szPath, sizeof szPath, "%s\\%s", szFolder, found.cFileName);
        cRemoved += DeleteFileA(szPath) != 0;
    }
    if (hFind != INVALID_HANDLE_VALUE)
        FindClose(hFind);
    return cRemoved;
}
