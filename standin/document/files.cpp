/*
 * files.cpp - documents saved and printed into the output folder, each
 * under a name of its own, never over a file that is there; each is
 * written whole or not at all (whole_file.cpp).
 */
#include "files.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "standin_internal.h"
#include "folders.h"
#include "settings.h"
#include "model.h"
#include "arguments.h"
#include "whole_file.h"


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

/* When the output folder was last looked through for temporaries that
   killed saves left; 0, not yet. */
static ULONGLONG nSweptAt;

void FilesConfigure(void)
{
    ForgetNames();
    nSweptAt = 0;
}

/* The longest path the platform opens, and so the longest a save may make. */
#define MAX_PATH_LENGTH (MAX_PATH - 1)

/* The names a save tries: "<title><suffix><n>.rtf", where n = 1 is
   "<title>.rtf" when bBareFirst; the title cut short where the whole path
   would be longer than the platform opens. */
struct SaveNames {
    const char *szFolder;
    const struct Document *pDoc;
    const char *szSuffix;
    int bBareFirst;
    int n;              /* of the name given last */
    int bShortened;     /* its title was cut short */
};

/* How many bytes of the title fit in cchRoom, never half a character of two
   bytes (a title is in the ANSI code page). */
static size_t TitleFitting(const char *szTitle, size_t cchRoom)
{
    size_t cch = 0;
    while (szTitle[cch] != '\0') {
        size_t cchChar = IsDBCSLeadByte((BYTE)szTitle[cch]) && szTitle[cch + 1] != '\0' ? 2 : 1;
        if (cch + cchChar > cchRoom)
            break;
        cch += cchChar;
    }
    return cch;
}

static void SaveName(struct SaveNames *pNames, char *szPath, size_t cchPath)
{
    char szEnd[32];     /* what follows the title */
    if (pNames->bBareFirst && pNames->n == 1)
        snprintf(szEnd, sizeof szEnd, ".rtf");
    else
        snprintf(szEnd, sizeof szEnd, "%s%d.rtf", pNames->szSuffix, pNames->n);
    const char *szTitle = pNames->pDoc->szTitle;
    size_t cchTitle = strlen(szTitle);
    size_t cchAround = strlen(pNames->szFolder) + 1 + strlen(szEnd);
    /* A folder too long for any name (which the settings never give) keeps
       the whole title, and the write says the path is too long. */
    pNames->bShortened = cchAround + cchTitle > MAX_PATH_LENGTH && cchAround < MAX_PATH_LENGTH;
    if (pNames->bShortened)
        cchTitle = TitleFitting(szTitle, MAX_PATH_LENGTH - cchAround);
    snprintf(szPath, cchPath, "%s\\%.*s%s", pNames->szFolder, (int)cchTitle, szTitle, szEnd);
}

static int NextSaveName(void *pvNames, char *szPath, size_t cchPath)
{
    struct SaveNames *pNames = (struct SaveNames *)pvNames;
    if (pNames->n == 0x7fffffff)
        return 0;
    pNames->n++;
    SaveName(pNames, szPath, cchPath);
    return 1;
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
    int cRemoved = RemoveLeftTemporaries(szOutputFolder, &nSweptAt);
    if (cRemoved > 0)
        JournalNote("%s: removed %d temporary files that saves killed before they ended left in %s", szContext,
                    cRemoved, szOutputFolder);

    char szKey[MAX_PATH + 16];
    snprintf(szKey, sizeof szKey, "%s%s", pDoc->szTitle, szSuffix);
    CharLowerA(szKey);
    struct NameCount *pSlot = NameSlot(szKey);
    struct SaveNames names = { szOutputFolder, pDoc, szSuffix, bBareFirst, nFirst, 0 };
    if (pSlot != NULL && pSlot->n > names.n)
        names.n = pSlot->n;
    char szPath[MAX_PATH * 2];
    SaveName(&names, szPath, sizeof szPath);
    DWORD dwError;
    if (!WriteWholeFile(pDoc, szOutputFolder, szPath, sizeof szPath, NextSaveName, &names, &dwError)) {
        if (dwError == 0)
            return Refuse("%s: out of memory writing %s: not saved", szContext, pDoc->szTitle);
        return Refuse("%s: cannot write %s: %s: %s not saved", szContext, szPath,
                      SystemMessage(dwError, szError, sizeof szError), pDoc->szTitle);
    }
    if (pSlot != NULL)
        pSlot->n = names.n + 1;
    if (pn != NULL)
        *pn = names.n;
    if (names.bShortened)
        JournalNote("%s: %s %s to %s (the title cut short for a path of at most %d characters)", szContext, szWhat,
                    pDoc->szTitle, szPath, MAX_PATH_LENGTH);
    else
        JournalNote("%s: %s %s to %s", szContext, szWhat, pDoc->szTitle, szPath);
    return 1;
}
