/*
 * opening.cpp - WDOCUMENT_Open: a new document, or one read from a file
 * (RTF, or plain text), titled after the file.
 */
#include "opening.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <windows.h>

#include "standin_internal.h"
#include "folders.h"
#include "seam.h"
#include "model.h"
#include "text_buffer.h"
#include "code_pages.h"
#include "rtf_read.h"
#include "reading.h"
#include "open_documents.h"
#include "arguments.h"

/* The last part of a path, after its folders. */
static const char *FileNamePart(const char *szPath)
{
    // The result points into szPath and is empty, never NULL, when the path ends in a separator. A
    // colon counts as one, so "C:a.rtf" gives "a.rtf".
    const char *pchName = szPath;
    for (const char *pch = szPath; *pch != '\0'; pch++)
        if (*pch == '\\' || *pch == '/' || *pch == ':')
            pchName = pch + 1;
    return pchName;
}

/* A file's name, less its folders and its extension, fit to name files. */
static void TitleFromPath(const char *szPath, char *szTitle, size_t cchTitle)
{
    const char *pchName = FileNamePart(szPath);
    // lstrcpynA cuts the name to cchTitle - 1 bytes and ends it with a NUL, so the steps below can
    // treat szTitle as a string.
    lstrcpynA(szTitle, *pchName != '\0' ? pchName : "Document", (int)cchTitle);
    // Only the last extension goes: "a.b.rtf" becomes "a.b". A name whose only dot comes first,
    // such as ".rtf", stays whole, as cutting it would leave an empty title.
    char *pchDot = strrchr(szTitle, '.');
    if (pchDot != NULL && pchDot != szTitle)
        *pchDot = '\0';
    // Each byte is replaced by one byte, so the length holds. Without the cast, bytes from 0x80 up
    // would be negative where char is signed, and would be replaced as control characters.
    for (char *pch = szTitle; *pch != '\0'; pch++)
        if ((unsigned char)*pch < 0x20 || strchr("<>:\"/\\|?*", *pch) != NULL)
            *pch = '_';
    size_t cch = strlen(szTitle);
    // The shift moves cch + 1 bytes, the NUL included, up by one and so needs cch + 2 in all; a
    // title that fills the buffer is left as it is.
    if (IsDeviceName(szTitle, cch) && cch + 1 < cchTitle) {
        memmove(szTitle + 1, szTitle, cch + 1);
        szTitle[0] = '_';       /* its files are to be files, not the device */
    }
}

/* Read as the format says: 0 RTF or else plain text, 1 RTF only, 2 plain
   text.  NULL, with the reason noted, when it cannot be. */
static struct Document *ReadDocument(const char *szPath, int nFormat, const char *szTitle)
{
    const char *pchName = FileNamePart(szPath);
    // Tested before the read, since opening a device name reaches the device rather than a file on
    // disk.
    if (IsDeviceName(pchName, strlen(pchName))) {
        Refuse("WDOCUMENT_Open: %s names a device, not a file: no document opened", szPath);
        return NULL;
    }
    size_t cb = 0;
    enum SeamReadError nError;
    unsigned long nSystemError;
    char *pch = SeamReadFile(szPath, DOC_MAX_FILE, &cb, &nError, &nSystemError);
    if (pch == NULL) {
        if (nError == SEAM_NOT_FOUND)
            Refuse("WDOCUMENT_Open: %s not found: no document opened", szPath);
        else if (nError == SEAM_TOO_LARGE)
            Refuse("WDOCUMENT_Open: %s is larger than %u MiB: no document opened", szPath, DOC_MAX_FILE >> 20);
        else if (nError == SEAM_NO_MEMORY)
            Refuse("WDOCUMENT_Open: out of memory reading %s: no document opened", szPath);
        else {
            char szError[300];
            Refuse("WDOCUMENT_Open: cannot read %s: %s: no document opened", szPath,
                   SystemMessage(nSystemError, szError, sizeof szError));
        }
        return NULL;
    }
    // The title is not NULL here, so no "Document<n>" number is used up. The document is not yet
    // among the open ones: until OpenCall adds it, a failure has only to free it.
    struct Document *pDoc = NewDocument(szTitle);
    if (pDoc == NULL) {
        free(pch);
        Refuse("WDOCUMENT_Open: out of memory reading %s", szPath);
        return NULL;
    }
    int bRtf = 0, cDropped = 0;
    struct RtfUnknownCodePage unknownCodePage = { 0, 0, 0 };
    enum DocReadResult result = DocReadBytes(pDoc, pch, cb, nFormat, &bRtf, &cDropped, &unknownCodePage);
    free(pch);
    if (result != DOC_READ_OK) {
        DocFree(pDoc);      /* a part of it, saved, would pass for the whole */
        if (result == DOC_READ_NOT_RTF)
            Refuse("WDOCUMENT_Open: %s is not an RTF document: no document opened", szPath);
        else if (result == DOC_READ_NO_TEXT)
            Refuse("WDOCUMENT_Open: %s is neither an RTF document nor plain text: no document opened", szPath);
        else
            Refuse("WDOCUMENT_Open: out of memory reading %s: no document opened", szPath);
        return NULL;
    }
    // Only format 0 falls back to plain text by itself; with format 2 the caller asked for it, so
    // there is nothing to note.
    if (!bRtf && nFormat == 0)
        JournalNote("WDOCUMENT_Open: %s is not an RTF document: read as plain text", szPath);
    if (unknownCodePage.bUnknown)
        JournalNote("WDOCUMENT_Open: %s: code page %d is unknown: its text is read as code page %u", szPath,
                    unknownCodePage.nAsked, unknownCodePage.nReadAs);
    if (cDropped > 0)
        JournalNote("WDOCUMENT_Open: %s: %d pictures, drawings or objects left out", szPath, cDropped);
    JournalNote("WDOCUMENT_Open: %s opened as %s", szPath, pDoc->szTitle);
    return pDoc;
}

// An unscripted *pnResult is set to 0 on failure and left as the caller had it on success. A
// scripted one is read but never changed.
void OpenCall(const struct WDOCUMENT_Open_Args *pArgs, int *pnResult, int bScripted)
{
    int nFormat = pArgs->nFormat, nReadOnly = pArgs->nReadOnly;
    const char *szPath = pArgs->szFileName;
    if (bScripted && *pnResult != 1) {
        if (bScripted == SCRIPTED_NOTED)
            JournalNote("WDOCUMENT_Open: the scripted result %d stands: no document is opened (only 1 opens one)",
                        *pnResult);
        return;
    }
    if (nFormat < 0 || nFormat > 2 || nReadOnly < 0 || nReadOnly > 1) {
        Refuse("WDOCUMENT_Open: format %d (0 to 2) or read-only %d (0 or 1) unknown: no document opened",
               nFormat, nReadOnly);
        if (!bScripted)
            *pnResult = 0;
        return;
    }
    if (szPath == NULL) {
        JournalNote("WDOCUMENT_Open: no file name (NULL): a new document is opened");
        szPath = "";
    }

    struct Document *pDoc;
    if (szPath[0] == '\0') {
        pDoc = NewDocument(NULL);
    } else {
        // MAX_PATH is 260, the same as DOC_MAX_TITLE, so a title cut to fit here also fits the
        // document's szTitle.
        char szTitle[MAX_PATH];
        TitleFromPath(szPath, szTitle, sizeof szTitle);
        pDoc = ReadDocument(szPath, nFormat, szTitle);
        // A scripted 1 tells the caller that a document is open, so an empty one takes the file's
        // place and the calls that follow have a document to go to.
        if (pDoc == NULL && bScripted) {
            JournalNote("WDOCUMENT_Open: the scripted result stands: an empty document %s is opened instead", szTitle);
            pDoc = NewDocument(szTitle);
        }
    }
    // AddOpen frees the document when it fails, so pDoc must not be used or freed on this path.
    if (pDoc == NULL || !AddOpen(pDoc)) {
        if (!bScripted)
            *pnResult = 0;
        return;
    }
    pDoc->bReadOnly = nReadOnly;
}
