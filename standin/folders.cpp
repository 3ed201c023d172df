/*
 * folders.cpp - the folders the stand-in writes into: made when missing,
 * tried before they are used (a file is written into one and taken away
 * again, or what is missing of it made and taken away), and never a
 * device, whose names are devices in every folder.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "standin_internal.h"
#include "folders.h"

/* NUL, CON, PRN, AUX, COM1 to COM9 and LPT1 to LPT9 are devices in every
   folder and with any extension: "NUL.txt" is no file. */
int IsDeviceName(const char *pchName, size_t cchName)
{
    static const char *const aszDevices[] = { "CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$" };
    size_t cch = 0;
    while (cch < cchName && pchName[cch] != '.' && pchName[cch] != ':')
        cch++;
    while (cch > 0 && pchName[cch - 1] == ' ')
        cch--;
    char sz[8];
    if (cch == 0 || cch >= sizeof sz)
        return 0;
    for (size_t i = 0; i < cch; i++)
        sz[i] = (char)(pchName[i] >= 'a' && pchName[i] <= 'z' ? pchName[i] - 'a' + 'A' : pchName[i]);
    sz[cch] = '\0';
    for (size_t i = 0; i < sizeof aszDevices / sizeof aszDevices[0]; i++)
        if (strcmp(sz, aszDevices[i]) == 0)
            return 1;
    return cch == 4 && (memcmp(sz, "COM", 3) == 0 || memcmp(sz, "LPT", 3) == 0) && sz[3] >= '1' && sz[3] <= '9';
}

const char *DevicePart(const char *szPath)
{
    const char *pchPart = szPath;
    for (const char *pch = szPath;; pch++) {
        if (*pch == '\\' || *pch == '/' || *pch == '\0') {
            if (IsDeviceName(pchPart, (size_t)(pch - pchPart)))
                return pchPart;
            if (*pch == '\0')
                return NULL;
            pchPart = pch + 1;
        }
    }
}

int MakeFolders(const char *szPath, size_t *pcchTopMade)
{
    char szFolder[MAX_PATH * 2];
    size_t cchTopMade = 0;
    DWORD dwError = 0;     /* of the first folder that could not be made and is not there */
    lstrcpynA(szFolder, szPath, sizeof szFolder);
    for (char *pch = szFolder + 1;; pch++) {
        if (*pch != '\0' && ((*pch != '\\' && *pch != '/') || pch[-1] == ':' || pch[-1] == '\\' || pch[-1] == '/'))
            continue;
        char c = *pch;
        *pch = '\0';
        if (CreateDirectoryA(szFolder, NULL)) {
            if (cchTopMade == 0)
                cchTopMade = (size_t)(pch - szFolder);
        } else if (dwError == 0 && GetLastError() != ERROR_ALREADY_EXISTS) {
            /* The cause is where the making first failed: below it, every
               folder is only "not found".  (A file in the way is there
               already, and what is below it not found; a share's name
               cannot be made, but is there.) */
            DWORD dwCreateError = GetLastError();
            DWORD dwAttributes = GetFileAttributesA(szFolder);
            if (dwAttributes == INVALID_FILE_ATTRIBUTES || !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
                dwError = dwCreateError;
        }
        *pch = c;
        if (c == '\0')
            break;
    }
    if (pcchTopMade != NULL)
        *pcchTopMade = cchTopMade;
    DWORD dwAttributes = GetFileAttributesA(szFolder);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return 1;
    SetLastError(dwError != 0 ? dwError : ERROR_PATH_NOT_FOUND);
    return 0;
}

/* Leaves things as they were before MakeFolders made the folders. */
static void TakeBackFolders(const char *szFolder, size_t cchTopMade)
{
    char sz[MAX_PATH * 2];
    lstrcpynA(sz, szFolder, sizeof sz);
    size_t cch = strlen(sz);
    while (cchTopMade > 0 && cch >= cchTopMade) {
        RemoveDirectoryA(sz);
        while (cch > 0 && sz[cch - 1] != '\\' && sz[cch - 1] != '/')
            cch--;
        if (cch == 0)
            break;
        sz[--cch] = '\0';
    }
}

/* How much of the path is there: the length of its longest part that names
   a file or a folder, 0 when none does. */
static size_t PartThere(const char *szPath)
{
    char sz[MAX_PATH * 2];
    lstrcpynA(sz, szPath, sizeof sz);
    for (size_t cch = strlen(sz); cch > 0; cch--) {
        if (sz[cch] != '\0' && sz[cch] != '\\' && sz[cch] != '/')
            continue;
        char c = sz[cch];
        sz[cch] = '\0';
        DWORD dwAttributes = GetFileAttributesA(sz);
        sz[cch] = c;
        if (dwAttributes != INVALID_FILE_ATTRIBUTES)
            return cch;
    }
    return 0;
}

/* A name of this process's own for trying a folder, short so that it fits
   wherever the folder's own name would: no other process, trying the same
   folder at the same moment, meets it.  The process's id alone is not
   enough: programs of two Wine sessions (two prefixes) share one folder as
   easily, each session counting its ids from the same start, so the moment
   it is made, to a tick of the performance counter, goes into it too. */
static void ProbeName(char *sz, size_t cch)
{
    static LONG nProbe;
    LARGE_INTEGER liNow;
    QueryPerformanceCounter(&liNow);
    snprintf(sz, cch, "~tv%lx-%lx-%lx", GetCurrentProcessId(), (unsigned long)InterlockedIncrement(&nProbe),
             (unsigned long)(liNow.LowPart & 0xfffff));
}

int FolderUsable(const char *szFolder, char *szWhy, size_t cchWhy)
{
    char szError[300], szProbe[32];
    const char *pchDevice = DevicePart(szFolder);
    if (pchDevice != NULL) {
        int cchDevice = (int)strcspn(pchDevice, "\\/");
        snprintf(szWhy, cchWhy, "a part of it, %.*s, names a device", cchDevice, pchDevice);
        return 0;
    }
    DWORD dwAttributes = GetFileAttributesA(szFolder);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        snprintf(szWhy, cchWhy, "it is a file, not a folder");
        return 0;
    }
    ProbeName(szProbe, sizeof szProbe);

    if (dwAttributes == INVALID_FILE_ATTRIBUTES) {
        /* What is missing is made below a folder of the probe's own, beside
           the part that is there, and taken away again: the folder itself
           is made when the first document is saved, and two processes
           trying it at once never take away what the other made. */
        char szMade[MAX_PATH * 2];
        size_t cchThere = PartThere(szFolder), cchTopMade = 0;
        if (cchThere == 0)
            lstrcpynA(szMade, szFolder, sizeof szMade);     /* nothing of it is there: its own making says why */
        else
            snprintf(szMade, sizeof szMade, "%.*s\\%s%s", (int)cchThere, szFolder, szProbe, szFolder + cchThere);
        int bMade = MakeFolders(szMade, &cchTopMade);
        DWORD dwError = GetLastError();
        TakeBackFolders(szMade, cchTopMade);
        if (!bMade)
            snprintf(szWhy, cchWhy, "it cannot be made: %s", SystemMessage(dwError, szError, sizeof szError));
        return bMade;
    }

    char szProbeFile[MAX_PATH * 2];
    snprintf(szProbeFile, sizeof szProbeFile, "%s\\%s.tmp", szFolder, szProbe);
    HANDLE hFile = CreateFileA(szProbeFile, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
    DWORD dwError = GetLastError();
    if (hFile == INVALID_HANDLE_VALUE) {
        snprintf(szWhy, cchWhy, "nothing can be written into it: %s", SystemMessage(dwError, szError, sizeof szError));
        return 0;
    }
    CloseHandle(hFile);
    return 1;
}
