/*
 * whole_file.cpp - a document written to a file whole or not at all, for
 * the saves and the snapshots alike.  It is written under a temporary name
 * of its own (as the writer makes it, never all in memory at once, so no
 * document is too large to write), flushed, and only then moved to its
 * name with the move written through: a process killed at any moment
 * leaves either the file as it was or the whole new one, and the temporary
 * files it may leave end in .tmp, which nothing takes for a document.
 */
#include "whole_file.h"

#include <stdio.h>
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

/* A new file of a name of its own in the folder, never one that is there. */
static HANDLE CreateTemporary(const char *szFolder, char *szTemp, size_t cchTemp, DWORD *pdwError)
{
    static unsigned nTemporary;
    HANDLE hFile = INVALID_HANDLE_VALUE;
    for (int nTry = 0; nTry < 100 && hFile == INVALID_HANDLE_VALUE; nTry++) {
        snprintf(szTemp, cchTemp, "%s\\~tolvane-%lu-%u.tmp", szFolder, GetCurrentProcessId(), ++nTemporary);
        hFile = CreateFileA(szTemp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        *pdwError = GetLastError();
        if (hFile == INVALID_HANDLE_VALUE && *pdwError != ERROR_FILE_EXISTS && *pdwError != ERROR_ALREADY_EXISTS)
            break;
    }
    return hFile;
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
    char szTemp[MAX_PATH * 2];
    struct FileSink sink = { INVALID_HANDLE_VALUE, 0 };
    sink.hFile = CreateTemporary(szFolder, szTemp, sizeof szTemp, &sink.dwError);
    if (sink.hFile == INVALID_HANDLE_VALUE)
        return Failed(szTemp, szTemp, sink.dwError, szPath, cchPath, pdwError);

    struct Buffer rtf;
    memset(&rtf, 0, sizeof rtf);
    rtf.pfnSink = WriteToFile;
    rtf.pvSink = &sink;
    RtfWrite(pDoc, &rtf);
    BufferFlush(&rtf);
    int bOutOfMemory = rtf.bFailed && sink.dwError == 0;
    int bWritten = !rtf.bFailed && FlushFileBuffers(sink.hFile);
    if (!rtf.bFailed && !bWritten)
        sink.dwError = GetLastError();
    BufferFree(&rtf);
    CloseHandle(sink.hFile);
    if (!bWritten)
        return Failed(szTemp, szTemp, bOutOfMemory ? 0 : sink.dwError, szPath, cchPath, pdwError);

    DWORD dwFlags = MOVEFILE_WRITE_THROUGH | (pfnNextName == NULL ? MOVEFILE_REPLACE_EXISTING : 0);
    for (;;) {
        if (MoveFileExA(szTemp, szPath, dwFlags))
            return 1;
        DWORD dwError = GetLastError();
        if (pfnNextName == NULL || (dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS)
            || !pfnNextName(pvNextName, szPath, cchPath))
            return Failed(szTemp, szPath, dwError, szPath, cchPath, pdwError);
    }
}
