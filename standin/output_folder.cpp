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
#include "folders.h"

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
