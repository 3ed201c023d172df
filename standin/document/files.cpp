/*
 * files.cpp - documents written into the output folder.  A file is written
 * whole under a temporary name (as the writer makes it, never all in memory
 * at once), flushed, and only then moved to its final name, never over a
 * file that is there: a process killed at any moment leaves either no
 * document or a whole one, and the temporary files it may leave end in
 * .tmp, which nothing takes for a document.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin_internal.h"
#include "folders.h"
#include "settings.h"
#include "calls.h"


/* The number to try first for each "<title><suffix>", so that a name once
   taken is not tried again: finding a name costs the same at the
   10,000th print of a title as at the first. */
struct NameCount {
    char *szKey;        /* lower case */
    int n;
};
static struct NameCount *aNames;
static size_t cNames, cNamesAlloc;  /* cNamesAlloc a power of two, or 0 */

static size_t KeyHash(const char *sz)
{
    size_t h = 2166136261u;
    for (; *sz != '\0'; sz++)
        h = (h ^ (unsigned char)*sz) * 16777619u;
    return h;
}

static void ForgetNames(void)
{
    for (size_t i = 0; i < cNamesAlloc; i++)
        free(aNames[i].szKey);
    free(aNames);
    aNames = NULL;
    cNames = cNamesAlloc = 0;
}

/* The slot of szKey, added with n = 1 when new; NULL when memory ran out. */
static struct NameCount *NameSlot(const char *szKey)
{
    if (2 * (cNames + 1) > cNamesAlloc) {
        size_t cAlloc = cNamesAlloc < 64 ? 64 : 2 * cNamesAlloc;
        struct NameCount *a = (struct NameCount *)calloc(cAlloc, sizeof *a);
        if (a == NULL)
            return NULL;
        for (size_t i = 0; i < cNamesAlloc; i++) {
            if (aNames[i].szKey == NULL)
                continue;
            size_t j = KeyHash(aNames[i].szKey) & (cAlloc - 1);
            while (a[j].szKey != NULL)
                j = (j + 1) & (cAlloc - 1);
            a[j] = aNames[i];
        }
        free(aNames);
        aNames = a;
        cNamesAlloc = cAlloc;
    }
    size_t j = KeyHash(szKey) & (cNamesAlloc - 1);
    while (aNames[j].szKey != NULL) {
        if (strcmp(aNames[j].szKey, szKey) == 0)
            return &aNames[j];
        j = (j + 1) & (cNamesAlloc - 1);
    }
    if ((aNames[j].szKey = DocStrDup(szKey)) == NULL)
        return NULL;
    aNames[j].n = 1;
    cNames++;
    return &aNames[j];
}

void FilesConfigure(void)
{
    ForgetNames();
}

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

/* A new file of a name of its own in the folder. */
static HANDLE CreateTemporary(char *szTemp, size_t cchTemp, DWORD *pdwError)
{
    static unsigned nTemporary;
    HANDLE hFile = INVALID_HANDLE_VALUE;
    for (int nTry = 0; nTry < 100 && hFile == INVALID_HANDLE_VALUE; nTry++) {
        snprintf(szTemp, cchTemp, "%s\\~tolvane-%lu-%u.tmp", OutputFolder(), GetCurrentProcessId(), ++nTemporary);
        hFile = CreateFileA(szTemp, GENERIC_WRITE, 0, NULL, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, NULL);
        *pdwError = GetLastError();
        if (hFile == INVALID_HANDLE_VALUE && *pdwError != ERROR_FILE_EXISTS && *pdwError != ERROR_ALREADY_EXISTS)
            break;
    }
    return hFile;
}

int SaveAs(const struct Document *pDoc, const char *szSuffix, int nFirst, int bBareFirst, int *pn,
           const char *szContext, const char *szWhat)
{
    char szError[300];
    /* Checked as the library loaded (settings.cpp). */
    const char *szOutputFolder = OutputFolder();
    if (!MakeFolders(szOutputFolder, NULL))
        return Refuse("%s: cannot make the output folder %s: %s: %s not saved", szContext, szOutputFolder,
                      SystemMessage(GetLastError(), szError, sizeof szError), pDoc->szTitle);

    /* The whole text is written and flushed under the temporary name: a
       document of any size, in little memory. */
    char szTemp[MAX_PATH * 2];
    struct FileSink sink = { INVALID_HANDLE_VALUE, 0 };
    sink.hFile = CreateTemporary(szTemp, sizeof szTemp, &sink.dwError);
    if (sink.hFile == INVALID_HANDLE_VALUE)
        return Refuse("%s: cannot write %s: %s: %s not saved", szContext, szTemp,
                      SystemMessage(sink.dwError, szError, sizeof szError), pDoc->szTitle);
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
    if (!bWritten) {
        DeleteFileA(szTemp);
        if (bOutOfMemory)
            return Refuse("%s: out of memory writing %s: not saved", szContext, pDoc->szTitle);
        return Refuse("%s: cannot write %s: %s: %s not saved", szContext, szTemp,
                      SystemMessage(sink.dwError, szError, sizeof szError), pDoc->szTitle);
    }

    char szKey[MAX_PATH + 16];
    snprintf(szKey, sizeof szKey, "%s%s", pDoc->szTitle, szSuffix);
    CharLowerA(szKey);
    struct NameCount *pSlot = NameSlot(szKey);
    int n = nFirst;
    if (pSlot != NULL && pSlot->n > n)
        n = pSlot->n;
    char szPath[MAX_PATH * 2];
    for (;; n++) {
        if (bBareFirst && n == 1)
            snprintf(szPath, sizeof szPath, "%s\\%s.rtf", szOutputFolder, pDoc->szTitle);
        else
            snprintf(szPath, sizeof szPath, "%s\\%s%s%d.rtf", szOutputFolder, pDoc->szTitle, szSuffix, n);
        if (MoveFileExA(szTemp, szPath, MOVEFILE_WRITE_THROUGH))
            break;
        DWORD dwError = GetLastError();
        if ((dwError != ERROR_FILE_EXISTS && dwError != ERROR_ALREADY_EXISTS) || n == 0x7fffffff) {
            DeleteFileA(szTemp);
            return Refuse("%s: cannot write %s: %s: %s not saved", szContext, szPath,
                          SystemMessage(dwError, szError, sizeof szError), pDoc->szTitle);
        }
    }
    if (pSlot != NULL)
        pSlot->n = n + 1;
    if (pn != NULL)
        *pn = n;
    JournalNote("%s: %s %s to %s", szContext, szWhat, pDoc->szTitle, szPath);
    return 1;
}
