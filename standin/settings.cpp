/*
 * settings.cpp - the TOLVANE_* settings, read and checked here alone.  The
 * DLL reads TOLVANE_JOURNAL and TOLVANE_RESULTS as it loads; the others are
 * read each time the stand-in is configured.  A value that cannot be used
 * is named, with the reason, and what is used instead: a folder found
 * unusable only at the first save would lose every document of the run,
 * and a slip of the keyboard in TOLVANE_QUIET must never leave an automated
 * run waiting for a person.
 */
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "standin_internal.h"
#include "folders.h"
#include "settings.h"

/* Room left in a path for a document's own name, "Document12-print3.rtf" and
   longer titles. */
#define NAME_ROOM 40
/* Room in a snapshot's path (at most MAX_PATH * 2 bytes) for "\<title>.rtf"
   and the temporary name: a title is at most MAX_PATH bytes, its NUL
   included. */
#define SNAPSHOT_NAME_ROOM (1 + MAX_PATH + 4)

static char szOutputFolder[MAX_PATH];
static char szSnapshotFolder[MAX_PATH];     /* empty: no snapshots */
static int bQuiet;
static char *szExpect;
static int nExpectExitCode;

/* The whole value, to free; NULL when unset or empty. */
static char *ReadSetting(const char *szName)
{
    DWORD cch = GetEnvironmentVariableA(szName, NULL, 0);
    if (cch == 0)
        return NULL;
    char *sz = (char *)malloc(cch);
    if (sz != NULL && GetEnvironmentVariableA(szName, sz, cch) >= cch) {
        free(sz);
        return NULL;
    }
    return sz;
}

char *SettingJournal(void)
{
    return ReadSetting("TOLVANE_JOURNAL");
}

char *SettingResults(void)
{
    return ReadSetting("TOLVANE_RESULTS");
}

/* TOLVANE_JOURNAL_FORMAT: a word, in any case.  The note on anything else
   waits for the journal to be open, in SettingsConfigure. */
static enum JournalFormat ReadJournalFormat(int bNote)
{
    static const struct { const char *szWord; enum JournalFormat nFormat; } aWord[] = {
        { "text", JOURNAL_TEXT }, { "jsonl", JOURNAL_JSONL },
    };
    char szValue[64];
    DWORD cch = GetEnvironmentVariableA("TOLVANE_JOURNAL_FORMAT", szValue, sizeof szValue);
    if (cch == 0)
        return JOURNAL_TEXT;
    if (cch < sizeof szValue)
        for (size_t i = 0; i < sizeof aWord / sizeof aWord[0]; i++)
            if (_stricmp(szValue, aWord[i].szWord) == 0)
                return aWord[i].nFormat;
    if (bNote)
        JournalNote("TOLVANE_JOURNAL_FORMAT: \"%s\" is neither text nor jsonl: the journal is text",
                    cch < sizeof szValue ? szValue : "(too long to show)");
    return JOURNAL_TEXT;
}

enum JournalFormat SettingJournalFormat(void)
{
    return ReadJournalFormat(0);
}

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

/* TOLVANE_OUTPUT, tried as the library loads: a file is written into the
   folder (made for the while if it is missing) and taken away again. */
static void ReadOutputFolder(void)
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

/* TOLVANE_SNAPSHOTS, after the output folder, which it may not be: there
   snapshots would pass for documents. */
static void ReadSnapshotFolder(void)
{
    char szSetting[MAX_PATH];
    szSnapshotFolder[0] = '\0';
    DWORD cch = GetEnvironmentVariableA("TOLVANE_SNAPSHOTS", szSetting, sizeof szSetting);
    if (cch == 0)
        return;
    DWORD cchFull = cch < sizeof szSetting ? GetFullPathNameA(szSetting, sizeof szSnapshotFolder, szSnapshotFolder, NULL) : 0;
    if (cchFull == 0 || cchFull + SNAPSHOT_NAME_ROOM > MAX_PATH * 2 || DevicePart(szSnapshotFolder) != NULL) {
        szSnapshotFolder[0] = '\0';
        JournalNote("TOLVANE_SNAPSHOTS: cannot use \"%s\": no folder for snapshots; none are written",
                    cch < sizeof szSetting ? szSetting : "(too long to show)");
        return;
    }
    while (cchFull > 3 && (szSnapshotFolder[cchFull - 1] == '\\' || szSnapshotFolder[cchFull - 1] == '/'))
        szSnapshotFolder[--cchFull] = '\0';
    if (_stricmp(szSnapshotFolder, szOutputFolder) == 0) {
        JournalNote("TOLVANE_SNAPSHOTS: %s is the output folder, where snapshots would pass for documents; "
                    "none are written", szSnapshotFolder);
        szSnapshotFolder[0] = '\0';
    }
}

/* TOLVANE_QUIET: the usual words for on and off, in any case.  Anything
   else is taken as quiet. */
static int ReadQuiet(void)
{
    static const struct { const char *szWord; int bQuiet; } aWord[] = {
        { "1", 1 }, { "true", 1 }, { "yes", 1 }, { "on", 1 },
        { "0", 0 }, { "false", 0 }, { "no", 0 }, { "off", 0 },
    };
    char szValue[64];
    DWORD cch = GetEnvironmentVariableA("TOLVANE_QUIET", szValue, sizeof szValue);
    if (cch == 0)
        return 0;       /* unset or empty: live */
    if (cch < sizeof szValue) {
        const char *pch = szValue;
        while (*pch == ' ' || *pch == '\t')
            pch++;
        size_t cchWord = strlen(pch);
        while (cchWord > 0 && (pch[cchWord - 1] == ' ' || pch[cchWord - 1] == '\t'))
            cchWord--;
        for (size_t i = 0; i < sizeof aWord / sizeof aWord[0]; i++)
            if (strlen(aWord[i].szWord) == cchWord && _strnicmp(pch, aWord[i].szWord, cchWord) == 0)
                return aWord[i].bQuiet;
    }
    JournalNote("TOLVANE_QUIET: \"%s\" is neither on (1, true, yes, on) nor off (0, false, no, off): "
                "taken as quiet", cch < sizeof szValue ? szValue : "(too long to show)");
    return 1;
}

/* TOLVANE_EXPECT_EXITCODE: 1 to 255, what every system passes on whole. */
static int ReadExpectExitCode(void)
{
    char szValue[64];
    DWORD cch = GetEnvironmentVariableA("TOLVANE_EXPECT_EXITCODE", szValue, sizeof szValue);
    if (cch == 0)
        return 0;
    if (cch < sizeof szValue) {
        char *pchEnd;
        long n = strtol(szValue, &pchEnd, 10);
        while (*pchEnd == ' ' || *pchEnd == '\t')
            pchEnd++;
        if (pchEnd != szValue && *pchEnd == '\0' && n >= 1 && n <= 255)
            return (int)n;
    }
    JournalNote("TOLVANE_EXPECT_EXITCODE: \"%s\" is not a whole number from 1 to 255: ignored",
                cch < sizeof szValue ? szValue : "(too long to show)");
    return 0;
}

void SettingsConfigure(void)
{
    ReadJournalFormat(1);
    ReadOutputFolder();
    ReadSnapshotFolder();
    bQuiet = ReadQuiet();
    free(szExpect);
    szExpect = ReadSetting("TOLVANE_EXPECT");
    nExpectExitCode = ReadExpectExitCode();
}

const char *ExpectSetting(void)
{
    return szExpect;
}

int ExpectExitCodeSetting(void)
{
    return nExpectExitCode;
}

const char *OutputFolder(void)
{
    return szOutputFolder;
}

const char *SnapshotFolder(void)
{
    return szSnapshotFolder;
}

int QuietSetting(void)
{
    return bQuiet;
}
