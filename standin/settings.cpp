/*
 * settings.cpp - the TOLVANE_* settings, read and checked here alone.  The
 * DLL reads TOLVANE_JOURNAL and TOLVANE_RESULTS as it loads; the others are
 * read each time the stand-in is configured.  A value that cannot be used
 * is named, with the reason, and what is used instead: a folder found
 * unusable only at the first save would lose every document of the run,
 * and a slip of the keyboard in TOLVANE_QUIET must never leave an automated
 * run waiting for a person.  Each is read in Unicode: a character the ANSI
 * code page lacks is never replaced by its nearest one, which would name
 * another folder or file.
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
/* Room in a snapshot's path (at most MAX_PATH * 2 bytes) for "\<title>.json"
   and the temporary name: a title is at most MAX_PATH bytes, its NUL
   included. */
#define SNAPSHOT_NAME_ROOM (1 + MAX_PATH + 4)

static char szOutputFolder[MAX_PATH];
static char szSnapshotFolder[MAX_PATH];     /* empty: no snapshots */
static enum SnapshotFormat nSnapshotFormat;
static int bQuiet;
static char *szExpect;
static int nExpectExitCode;
static size_t cbMemoryLimit;
static char *szForward;
static char szJournalNote[MAX_PATH * 2 + 200];     /* why TOLVANE_JOURNAL was not used, noted once it is known where */

/* Text in Unicode as the ANSI code page has it, which the stand-in's files
   and its notes are in: 0 when a character is not there, and it shows as
   "?" (which no file name holds).  The platform's nearest character in its
   place, "O" for "Ω" and "\" for "∖", would name another folder or file. */
static int AnsiFromWide(const WCHAR *wsz, char *sz, size_t cch)
{
    BOOL bLost = FALSE;
    int bUtf8 = GetACP() == CP_UTF8;    /* which has every character, and takes no flags of the others */
    if (WideCharToMultiByte(CP_ACP, bUtf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS, wsz, -1, sz, (int)cch,
                            bUtf8 ? NULL : "?", bUtf8 ? NULL : &bLost) > 0)
        return !bLost;
    if (WideCharToMultiByte(CP_ACP, 0, wsz, -1, sz, (int)cch, NULL, NULL) == 0 && cch > 0)
        lstrcpynA(sz, "(cannot be shown)", (int)cch);
    return 0;
}

/* The whole value in Unicode, to free; NULL when unset or empty. */
static WCHAR *ReadWideSetting(const char *szName)
{
    WCHAR wszName[64];
    MultiByteToWideChar(CP_ACP, 0, szName, -1, wszName, sizeof wszName / sizeof wszName[0]);
    DWORD cwch = GetEnvironmentVariableW(wszName, NULL, 0);
    if (cwch == 0)
        return NULL;
    WCHAR *wsz = (WCHAR *)malloc(cwch * sizeof *wsz);
    if (wsz != NULL && (GetEnvironmentVariableW(wszName, wsz, cwch) >= cwch || wsz[0] == L'\0')) {
        free(wsz);
        return NULL;
    }
    return wsz;
}

/* The whole value as the ANSI code page has it, to free; NULL when unset or
   empty.  *pbLost (unless NULL) says whether a character is not there. */
static char *ReadSetting(const char *szName, int *pbLost)
{
    WCHAR *wsz = ReadWideSetting(szName);
    if (wsz == NULL)
        return NULL;
    int cch = WideCharToMultiByte(CP_ACP, 0, wsz, -1, NULL, 0, NULL, NULL) * 2 + 16;
    char *sz = (char *)malloc((size_t)cch);
    int bLost = sz != NULL && !AnsiFromWide(wsz, sz, (size_t)cch);
    free(wsz);
    if (pbLost != NULL)
        *pbLost = bLost;
    return sz;
}

static void CodePageLacks(char *szWhy, size_t cchWhy)
{
    snprintf(szWhy, cchWhy, "it has characters the ANSI code page (%u) lacks, shown as ?", GetACP());
}

/* A journal it names by a character the ANSI code page lacks would be
   another file: none is opened, and the note waits for the journal that
   takes its place. */
char *SettingJournal(void)
{
    int bLost = 0;
    char *sz = ReadSetting("TOLVANE_JOURNAL", &bLost);
    szJournalNote[0] = '\0';
    if (sz != NULL && bLost) {
        char szWhy[100];
        CodePageLacks(szWhy, sizeof szWhy);
        snprintf(szJournalNote, sizeof szJournalNote,
                 "TOLVANE_JOURNAL: cannot use \"%.*s\": %s; the journal goes to standard error", MAX_PATH, sz, szWhy);
        free(sz);
        return NULL;
    }
    return sz;
}

/* A character the code page lacks shows as "?", which no function's name
   or number holds: that entry is named and ignored. */
char *SettingResults(void)
{
    return ReadSetting("TOLVANE_RESULTS", NULL);
}

/* A setting that is one of a few words, in any case: the value of its
   word; nUnset when it is unset, and also when it is no word of the list,
   which *pbKnown says. */
struct SettingWord {
    const char *szWord;
    int nValue;
};
static int SettingWordValue(const char *szSetting, const struct SettingWord *aWords, size_t cWords, int nUnset,
                            int *pbKnown)
{
    *pbKnown = szSetting == NULL;
    for (size_t i = 0; !*pbKnown && i < cWords; i++)
        if (_stricmp(szSetting, aWords[i].szWord) == 0) {
            *pbKnown = 1;
            return aWords[i].nValue;
        }
    return nUnset;
}

/* TOLVANE_JOURNAL_FORMAT: a word, in any case.  The note on anything else
   waits for the journal to be open, in SettingsConfigure. */
static enum JournalFormat ReadJournalFormat(int bNote)
{
    static const struct SettingWord aWord[] = { { "text", JOURNAL_TEXT }, { "jsonl", JOURNAL_JSONL } };
    char *szSetting = ReadSetting("TOLVANE_JOURNAL_FORMAT", NULL);   /* a character the code page lacks is no word */
    int bKnown;
    enum JournalFormat nFormat =
        (enum JournalFormat)SettingWordValue(szSetting, aWord, sizeof aWord / sizeof aWord[0], JOURNAL_TEXT, &bKnown);
    if (!bKnown && bNote)
        JournalNote("TOLVANE_JOURNAL_FORMAT: \"%s\" is neither text nor jsonl: the journal is text",
                    strlen(szSetting) < 64 ? szSetting : "(too long to show)");
    free(szSetting);
    return nFormat;
}

/* TOLVANE_SNAPSHOT_FORMAT: rtf (or unset), dump or json, in any case;
   anything else is named, and the snapshots are RTF. */
static enum SnapshotFormat ReadSnapshotFormat(void)
{
    static const struct SettingWord aWord[] = {
        { "rtf", SNAPSHOT_RTF }, { "dump", SNAPSHOT_DUMP }, { "json", SNAPSHOT_JSON },
    };
    char *szSetting = ReadSetting("TOLVANE_SNAPSHOT_FORMAT", NULL);
    int bKnown;
    enum SnapshotFormat nFormat =
        (enum SnapshotFormat)SettingWordValue(szSetting, aWord, sizeof aWord / sizeof aWord[0], SNAPSHOT_RTF, &bKnown);
    if (!bKnown)
        JournalNote("TOLVANE_SNAPSHOT_FORMAT: \"%s\" is none of rtf, dump and json: snapshots are RTF",
                    strlen(szSetting) < 64 ? szSetting : "(too long to show)");
    free(szSetting);
    return nFormat;
}

enum JournalFormat SettingJournalFormat(void)
{
    return ReadJournalFormat(0);
}

/* The full path of a folder named in Unicode, in the ANSI code page: as it
   is when every character is there, else by the short name of the part of
   it that is there (which the platform gives in ASCII), when what follows
   has every character.  The path as it can be shown in szShown; *pbShort
   says whether it goes by a short name.  0 when it can be neither, with the
   reason. */
static int AnsiFullPath(const WCHAR *wszPath, char *sz, size_t cch, char *szShown, size_t cchShown, int *pbShort,
                        char *szWhy, size_t cchWhy)
{
    char szError[300];
    WCHAR wszFull[MAX_PATH * 2], wszShort[MAX_PATH * 2];
    *pbShort = 0;
    DWORD cwchFull = GetFullPathNameW(wszPath, sizeof wszFull / sizeof wszFull[0], wszFull, NULL);
    if (cwchFull == 0 || cwchFull >= sizeof wszFull / sizeof wszFull[0]) {
        AnsiFromWide(wszPath, szShown, cchShown);
        if (cwchFull == 0)
            snprintf(szWhy, cchWhy, "it is not a path that can be used: %s",
                     SystemMessage(GetLastError(), szError, sizeof szError));
        else
            snprintf(szWhy, cchWhy, "it is %lu characters long as a full path", (unsigned long)cwchFull - 1);
        return 0;
    }
    while (cwchFull > 3 && (wszFull[cwchFull - 1] == L'\\' || wszFull[cwchFull - 1] == L'/'))
        wszFull[--cwchFull] = L'\0';
    if (AnsiFromWide(wszFull, szShown, cchShown)) {
        lstrcpynA(sz, szShown, (int)cch);
        return 1;
    }
    for (DWORD cwchThere = cwchFull; cwchThere > 0; cwchThere--) {
        if (wszFull[cwchThere] != L'\0' && wszFull[cwchThere] != L'\\' && wszFull[cwchThere] != L'/')
            continue;
        WCHAR wc = wszFull[cwchThere];
        wszFull[cwchThere] = L'\0';
        DWORD cwchShort = GetShortPathNameW(wszFull, wszShort, sizeof wszShort / sizeof wszShort[0]);
        wszFull[cwchThere] = wc;
        if (cwchShort == 0 || cwchShort + (cwchFull - cwchThere) >= sizeof wszShort / sizeof wszShort[0])
            continue;
        lstrcpyW(wszShort + cwchShort, wszFull + cwchThere);
        if (AnsiFromWide(wszShort, sz, cch)) {
            *pbShort = 1;
            return 1;
        }
        break;      /* what follows the part that is there lacks a character */
    }
    CodePageLacks(szWhy, cchWhy);
    return 0;
}

/* "tolvane-documents" in the current folder. */
static WCHAR *DefaultFolder(void)
{
    DWORD cwch = GetCurrentDirectoryW(0, NULL);
    size_t cwchAll = cwch + sizeof "\\tolvane-documents";
    WCHAR *wsz = cwch > 0 ? (WCHAR *)malloc(cwchAll * sizeof *wsz) : NULL;
    if (wsz == NULL || GetCurrentDirectoryW(cwch, wsz) >= cwch) {
        free(wsz);
        return NULL;
    }
    size_t cwchCurrent = lstrlenW(wsz);
    if (cwchCurrent > 0 && wsz[cwchCurrent - 1] == L'\\')
        wsz[--cwchCurrent] = L'\0';     /* a drive's root, "C:\" */
    MultiByteToWideChar(CP_ACP, 0, "\\tolvane-documents", -1, wsz + cwchCurrent, (int)(cwchAll - cwchCurrent));
    return wsz;
}

/* A folder for the documents, named in Unicode (the setting's, or the
   default one): its path, as the files name it, in sz (MAX_PATH bytes);
   what is shown of it, and when it cannot be used the reason.  With a
   short name, a note says so: the saved files' paths do not look like
   what was named. */
static int UsableOutputFolder(const WCHAR *wszFolder, int bDefault, char *sz, char *szShown, size_t cchShown,
                              char *szWhy, size_t cchWhy)
{
    char szFull[MAX_PATH * 2];
    int bShort = 0;
    if (!AnsiFullPath(wszFolder, szFull, sizeof szFull, szShown, cchShown, &bShort, szWhy, cchWhy))
        return 0;
    size_t cchFull = strlen(szFull);
    if (cchFull + 1 + NAME_ROOM > MAX_PATH - 1) {
        snprintf(szWhy, cchWhy, "it is %lu characters long as a full path, which leaves no room for a "
                 "document's name in a path of at most %d", (unsigned long)cchFull, MAX_PATH - 1);
        return 0;
    }
    if (!FolderUsable(szFull, szWhy, cchWhy))
        return 0;
    lstrcpynA(sz, szFull, MAX_PATH);
    if (bShort)
        JournalNote("TOLVANE_OUTPUT: %s%s%s has characters the ANSI code page (%u) lacks, shown as ?: it goes by its "
                    "short name %s", bDefault ? "the default folder " : "\"", szShown, bDefault ? "" : "\"", GetACP(),
                    sz);
    return 1;
}

/* TOLVANE_OUTPUT, tried as the library loads, and the default folder when
   it is unset or cannot be used, tried the same way: a folder found
   unusable only at the first save would lose every document of the run. */
static void ReadOutputFolder(void)
{
    char szShown[MAX_PATH * 2], szWhy[400];
    WCHAR *wszSetting = ReadWideSetting("TOLVANE_OUTPUT");
    size_t cwchSetting = wszSetting != NULL ? (size_t)lstrlenW(wszSetting) : 0;

    if (wszSetting != NULL && cwchSetting >= MAX_PATH * 2 - 1) {
        snprintf(szWhy, sizeof szWhy, "it is %lu characters long, and a document's path may have at most %d",
                 (unsigned long)cwchSetting, MAX_PATH - 1);
        lstrcpyA(szShown, "(too long to show)");
    } else if (wszSetting != NULL &&
               UsableOutputFolder(wszSetting, 0, szOutputFolder, szShown, sizeof szShown, szWhy, sizeof szWhy)) {
        free(wszSetting);
        return;
    }

    char szDefaultShown[MAX_PATH * 2], szDefaultWhy[400];
    WCHAR *wszDefault = DefaultFolder();
    int bDefault = wszDefault != NULL && UsableOutputFolder(wszDefault, 1, szOutputFolder, szDefaultShown,
                                                            sizeof szDefaultShown, szDefaultWhy, sizeof szDefaultWhy);
    if (wszDefault == NULL) {
        lstrcpyA(szDefaultShown, ".\\tolvane-documents");
        snprintf(szDefaultWhy, sizeof szDefaultWhy, "the current folder cannot be read");
    }
    if (!bDefault)
        lstrcpynA(szOutputFolder, szDefaultShown, sizeof szOutputFolder);   /* the saves say why they fail */
    if (wszSetting != NULL && bDefault)
        JournalNote("TOLVANE_OUTPUT: cannot use \"%s\": %s; documents go to %s", szShown, szWhy, szOutputFolder);
    else if (wszSetting != NULL)
        JournalNote("TOLVANE_OUTPUT: cannot use \"%s\": %s; documents go to %s, which cannot be used either: %s",
                    szShown, szWhy, szOutputFolder, szDefaultWhy);
    else if (!bDefault)
        JournalNote("TOLVANE_OUTPUT: unset: documents go to %s, which cannot be used: %s", szOutputFolder,
                    szDefaultWhy);
    free(wszSetting);
    free(wszDefault);
}

/* TOLVANE_SNAPSHOTS, after the output folder, which it may not be: there
   snapshots would pass for documents. */
static void ReadSnapshotFolder(void)
{
    char szShown[MAX_PATH * 2], szFull[MAX_PATH * 2], szWhy[400];
    szSnapshotFolder[0] = '\0';
    WCHAR *wszSetting = ReadWideSetting("TOLVANE_SNAPSHOTS");
    if (wszSetting == NULL)
        return;
    int bShort = 0, bUsable = 0;
    const char *pchDevice = NULL;
    if (lstrlenW(wszSetting) >= MAX_PATH) {
        lstrcpyA(szShown, "(too long to show)");
        snprintf(szWhy, sizeof szWhy, "it is %d characters long", lstrlenW(wszSetting));
    } else if (AnsiFullPath(wszSetting, szFull, sizeof szFull, szShown, sizeof szShown, &bShort, szWhy,
                            sizeof szWhy)) {
        if (strlen(szFull) + SNAPSHOT_NAME_ROOM > MAX_PATH * 2 || strlen(szFull) >= sizeof szSnapshotFolder)
            snprintf(szWhy, sizeof szWhy, "it is %lu characters long as a full path, which leaves no room for a "
                     "snapshot's name", (unsigned long)strlen(szFull));
        else if ((pchDevice = DevicePart(szFull)) != NULL)
            snprintf(szWhy, sizeof szWhy, "a part of it, %.*s, names a device", (int)strcspn(pchDevice, "\\/"),
                     pchDevice);
        else
            bUsable = 1;
    }
    free(wszSetting);
    if (!bUsable) {
        JournalNote("TOLVANE_SNAPSHOTS: cannot use \"%s\": %s; none are written", szShown, szWhy);
        return;
    }
    lstrcpynA(szSnapshotFolder, szFull, sizeof szSnapshotFolder);
    if (_stricmp(szSnapshotFolder, szOutputFolder) == 0) {
        JournalNote("TOLVANE_SNAPSHOTS: %s is the output folder, where snapshots would pass for documents; "
                    "none are written", szSnapshotFolder);
        szSnapshotFolder[0] = '\0';
    } else if (bShort) {
        JournalNote("TOLVANE_SNAPSHOTS: \"%s\" has characters the ANSI code page (%u) lacks, shown as ?: it goes by "
                    "its short name %s", szShown, GetACP(), szSnapshotFolder);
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
    char *szSetting = ReadSetting("TOLVANE_QUIET", NULL);   /* a character the code page lacks is no word */
    if (szSetting == NULL)
        return 0;       /* unset or empty: live */
    char szValue[64];
    size_t cch = strlen(szSetting);
    lstrcpynA(szValue, szSetting, sizeof szValue);
    free(szSetting);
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

/* A setting that should be a whole number from nMin to nMax, blanks around
   it allowed: 1 and *pn; -1 when unset; 0 when it is not such a number,
   with szShown (64 bytes) the value as a note shows it. */
static int ReadWholeNumber(const char *szName, long long nMin, long long nMax, long long *pn, char *szShown)
{
    char *szSetting = ReadSetting(szName, NULL);    /* a character the code page lacks is no digit */
    if (szSetting == NULL)
        return -1;
    size_t cch = strlen(szSetting);
    lstrcpynA(szShown, szSetting, 64);
    free(szSetting);
    if (cch < 64) {
        char *pchEnd;
        long long n = strtoll(szShown, &pchEnd, 10);
        while (*pchEnd == ' ' || *pchEnd == '\t')
            pchEnd++;
        if (pchEnd != szShown && *pchEnd == '\0' && n >= nMin && n <= nMax) {
            *pn = n;
            return 1;
        }
    } else {
        lstrcpynA(szShown, "(too long to show)", 64);
    }
    return 0;
}

/* TOLVANE_EXPECT_EXITCODE: 1 to 255, what every system passes on whole. */
static int ReadExpectExitCode(void)
{
    long long n;
    char szShown[64];
    int nRead = ReadWholeNumber("TOLVANE_EXPECT_EXITCODE", 1, 255, &n, szShown);
    if (nRead > 0)
        return (int)n;
    if (nRead == 0)
        JournalNote("TOLVANE_EXPECT_EXITCODE: \"%s\" is not a whole number from 1 to 255: ignored", szShown);
    return 0;
}

/* TOLVANE_EXPECT: a file named by a character the ANSI code page lacks
   would be another one. */
static char *ReadExpect(void)
{
    int bLost = 0;
    char *sz = ReadSetting("TOLVANE_EXPECT", &bLost);
    if (sz != NULL && bLost) {
        char szWhy[100];
        CodePageLacks(szWhy, sizeof szWhy);
        JournalNote("TOLVANE_EXPECT: ignoring \"%.*s\": %s; no expectations", MAX_PATH, sz, szWhy);
        free(sz);
        return NULL;
    }
    return sz;
}

/* Whether two paths name one file, however each is written (a short name,
   another case, a link). */
static int SameFile(const char *szPath1, const char *szPath2)
{
    BY_HANDLE_FILE_INFORMATION info[2];
    const char *aszPath[2] = { szPath1, szPath2 };
    for (int i = 0; i < 2; i++) {
        HANDLE h = CreateFileA(aszPath[i], 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                               OPEN_EXISTING, 0, NULL);
        BOOL bRead = h != INVALID_HANDLE_VALUE && GetFileInformationByHandle(h, &info[i]);
        if (h != INVALID_HANDLE_VALUE)
            CloseHandle(h);
        if (!bRead)
            return _stricmp(szPath1, szPath2) == 0;
    }
    return info[0].dwVolumeSerialNumber == info[1].dwVolumeSerialNumber &&
           info[0].nFileIndexHigh == info[1].nFileIndexHigh && info[0].nFileIndexLow == info[1].nFileIndexLow;
}

/* TOLVANE_FORWARD: another tolvane.dll, by its full path alone (a name
   searched for could find the stand-in again, or whatever stands first on
   the search path); a file that is there, and not the stand-in itself,
   whose calls would come back to it.  Whether it loads and has every
   function is known only as it is loaded (forward.cpp). */
static char *ReadForward(void)
{
    int bLost = 0;
    char *sz = ReadSetting("TOLVANE_FORWARD", &bLost);
    if (sz == NULL)
        return NULL;
    char szWhy[MAX_PATH + 400], szError[300];
    szWhy[0] = '\0';
    DWORD dwAttributes = INVALID_FILE_ATTRIBUTES;
    char szSelf[MAX_PATH * 2];
    HMODULE hSelf = NULL;
    if (bLost)
        CodePageLacks(szWhy, sizeof szWhy);
    else if (strlen(sz) >= MAX_PATH)
        snprintf(szWhy, sizeof szWhy, "it is %lu characters long, and a DLL's path may have at most %d",
                 (unsigned long)strlen(sz), MAX_PATH - 1);
    else if (!(((sz[0] | 0x20) >= 'a' && (sz[0] | 0x20) <= 'z' && sz[1] == ':' && (sz[2] == '\\' || sz[2] == '/')) ||
               ((sz[0] == '\\' || sz[0] == '/') && (sz[1] == '\\' || sz[1] == '/'))))
        snprintf(szWhy, sizeof szWhy, "it is not a full path (C:\\folder\\tolvane.dll), and a DLL named "
                 "otherwise is searched for");
    else if ((dwAttributes = GetFileAttributesA(sz)) == INVALID_FILE_ATTRIBUTES)
        snprintf(szWhy, sizeof szWhy, "it cannot be found: %s", SystemMessage(GetLastError(), szError, sizeof szError));
    else if (dwAttributes & FILE_ATTRIBUTE_DIRECTORY)
        snprintf(szWhy, sizeof szWhy, "it is a folder");
    else if (GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                                (LPCSTR)(void *)ReadForward, &hSelf) &&
             GetModuleFileNameA(hSelf, szSelf, sizeof szSelf) > 0 && SameFile(sz, szSelf))
        snprintf(szWhy, sizeof szWhy, "it is this stand-in itself, which would answer its own calls");
    if (szWhy[0] == '\0')
        return sz;
    JournalNote("TOLVANE_FORWARD: cannot use \"%.*s\": %s; the stand-in answers alone", MAX_PATH, sz, szWhy);
    free(sz);
    return NULL;
}

/* TOLVANE_MEMORY_LIMIT: 1 to 2147483647 bytes, or none. */
static size_t ReadMemoryLimit(void)
{
    long long n;
    char szShown[64];
    int nRead = ReadWholeNumber("TOLVANE_MEMORY_LIMIT", 1, 2147483647LL, &n, szShown);
    if (nRead > 0)
        return (size_t)n;
    if (nRead == 0)
        JournalNote("TOLVANE_MEMORY_LIMIT: \"%s\" is not a whole number of bytes from 1 to 2147483647: no limit",
                    szShown);
    return 0;
}

void SettingsConfigure(void)
{
    ReadJournalFormat(1);
    if (szJournalNote[0] != '\0')
        JournalNote("%s", szJournalNote);
    szJournalNote[0] = '\0';
    ReadOutputFolder();
    ReadSnapshotFolder();
    nSnapshotFormat = ReadSnapshotFormat();
    bQuiet = ReadQuiet();
    free(szExpect);
    szExpect = ReadExpect();
    nExpectExitCode = ReadExpectExitCode();
    free(szForward);
    szForward = ReadForward();
    cbMemoryLimit = ReadMemoryLimit();
}

const char *ForwardSetting(void)
{
    return szForward;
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

size_t MemoryLimitSetting(void)
{
    return cbMemoryLimit;
}

enum SnapshotFormat SnapshotFormatSetting(void)
{
    return nSnapshotFormat;
}
