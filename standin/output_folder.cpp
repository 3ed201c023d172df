/*
 * output_folder.cpp - TOLVANE_OUTPUT, tried as the library loads: a file is
 * written into the folder (made for the while if it is missing) and taken
 * away again.  One that cannot be used is named, with the reason, and the
 * documents go to the default folder instead: found only at the first save,
 * every document of the run would be lost.
 */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "standin_internal.h"
#include "document/calls.h"

/* Room left in a path for a document's own name, "Document12-print3.rtf" and
   longer titles. */
#define NAME_ROOM 40

static char szOutputFolder[MAX_PATH];

/* "tolvane-documents" in the current folder; "." when that is too deep. */
static void DefaultFolder(char *sz, size_t cch)
{
    char szCurrent[MAX_PATH];
    DWORD cchCurrent = GetCurrentDirectoryA(sizeof szCurrent, szCurrent);
    if (cchCurrent == 0 || cchCurrent >= sizeof szCurrent ||
        cchCurrent + sizeof "\\tolvane-documents" + NAME_ROOM > cch)
        lstrcpyA(szCurrent, ".");
    else if (szCurrent[cchCurrent - 1] == '\\')
        szCurrent[cchCurrent - 1] = '\0';   /* a drive's root, "C:\" */
    snprintf(sz, cch, "%s\\tolvane-documents", szCurrent);
}

/* Makes the folder and every one above it that is missing.  With
   pcchTopMade, says how long the path of the top-most one it made is (0:
   none made), so that TakeBackFolders can leave things as they were. */
int MakeFolders(const char *szPath, size_t *pcchTopMade)
{
    char szFolder[MAX_PATH * 2];
    size_t cchTopMade = 0;
    lstrcpynA(szFolder, szPath, sizeof szFolder);
    for (char *pch = szFolder + 1;; pch++) {
        if (*pch != '\0' && ((*pch != '\\' && *pch != '/') || pch[-1] == ':' || pch[-1] == '\\' || pch[-1] == '/'))
            continue;
        char c = *pch;
        *pch = '\0';
        if (CreateDirectoryA(szFolder, NULL) && cchTopMade == 0)
            cchTopMade = (size_t)(pch - szFolder);
        *pch = c;
        if (c == '\0')
            break;
    }
    if (pcchTopMade != NULL)
        *pcchTopMade = cchTopMade;
    DWORD dwAttributes = GetFileAttributesA(szFolder);
    return dwAttributes != INVALID_FILE_ATTRIBUTES && (dwAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

static void TakeBackFolders(char *szFolder, size_t cchTopMade)
{
    char sz[MAX_PATH];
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

/* Whether szFolder (a full path) can take the documents; the reason in
   szWhy when not.  A folder it must make to find out, it takes back: the
   documents make it when the first is saved. */
static BOOL FolderUsable(char *szFolder, char *szWhy, size_t cchWhy)
{
    char szError[300];
    const char *pchDevice = DevicePart(szFolder);
    if (pchDevice != NULL) {
        int cchDevice = (int)strcspn(pchDevice, "\\/");
        snprintf(szWhy, cchWhy, "a part of it, %.*s, names a device", cchDevice, pchDevice);
        return FALSE;
    }
    DWORD dwAttributes = GetFileAttributesA(szFolder);
    if (dwAttributes != INVALID_FILE_ATTRIBUTES && !(dwAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        snprintf(szWhy, cchWhy, "it is a file, not a folder");
        return FALSE;
    }
    size_t cchTopMade = 0;
    if (dwAttributes == INVALID_FILE_ATTRIBUTES && !MakeFolders(szFolder, &cchTopMade)) {
        DWORD dwError = GetLastError();
        TakeBackFolders(szFolder, cchTopMade);
        snprintf(szWhy, cchWhy, "it cannot be made: %s", SystemMessage(dwError, szError, sizeof szError));
        return FALSE;
    }

    char szProbe[MAX_PATH];
    snprintf(szProbe, sizeof szProbe, "%s\\tolvane-%lu-%lu.tmp", szFolder, GetCurrentProcessId(), GetTickCount());
    HANDLE hFile = CreateFileA(szProbe, GENERIC_WRITE, 0, NULL, CREATE_NEW,
                               FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, NULL);
    DWORD dwError = GetLastError();
    if (hFile != INVALID_HANDLE_VALUE)
        CloseHandle(hFile);
    TakeBackFolders(szFolder, cchTopMade);
    if (hFile == INVALID_HANDLE_VALUE) {
        snprintf(szWhy, cchWhy, "nothing can be written into it: %s", SystemMessage(dwError, szError, sizeof szError));
        return FALSE;
    }
    return TRUE;
}

void OutputFolderConfigure(void)
{
    char szSetting[MAX_PATH * 2], szFull[MAX_PATH * 2], szWhy[400], szError[300];
    DWORD cch = GetEnvironmentVariableA("TOLVANE_OUTPUT", szSetting, sizeof szSetting);
    DWORD cchFull = 0;

    if (cch >= sizeof szSetting) {
        snprintf(szWhy, sizeof szWhy, "it is %lu characters long, and a document's path may have at most %d",
                 (unsigned long)cch - 1, MAX_PATH - 1);
        lstrcpyA(szSetting, "(too long to show)");
    } else if (cch > 0 && (cchFull = GetFullPathNameA(szSetting, sizeof szFull, szFull, NULL)) == 0) {
        snprintf(szWhy, sizeof szWhy, "it is not a path that can be used: %s",
                 SystemMessage(GetLastError(), szError, sizeof szError));
    } else if (cch > 0 && (cchFull >= sizeof szFull || cchFull + 1 + NAME_ROOM > MAX_PATH - 1)) {
        snprintf(szWhy, sizeof szWhy, "it is %lu characters long as a full path, which leaves no room for a "
                 "document's name in a path of at most %d", (unsigned long)cchFull, MAX_PATH - 1);
    } else if (cch > 0) {
        while (cchFull > 3 && (szFull[cchFull - 1] == '\\' || szFull[cchFull - 1] == '/'))
            szFull[--cchFull] = '\0';
        if (FolderUsable(szFull, szWhy, sizeof szWhy)) {
            lstrcpynA(szOutputFolder, szFull, sizeof szOutputFolder);
            return;
        }
    }

    /* Unset, or unusable: the default, which is made when the first document is saved. */
    char szDefault[MAX_PATH];
    DefaultFolder(szDefault, sizeof szDefault);
    if (GetFullPathNameA(szDefault, sizeof szOutputFolder, szOutputFolder, NULL) == 0)
        lstrcpynA(szOutputFolder, szDefault, sizeof szOutputFolder);
    if (cch > 0)
        JournalNote("TOLVANE_OUTPUT: cannot use \"%s\": %s; documents go to %s", szSetting, szWhy, szOutputFolder);
}

const char *OutputFolder(void)
{
    return szOutputFolder;
}
