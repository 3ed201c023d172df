/*
 * tolvane_doc.cpp - tolvane-doc [--json] FILE: what the stand-in's model
 * holds for an RTF or text file, read as WDOCUMENT_Open reads it, in words
 * (or JSON) on standard output; tolvane-doc --diff A B: the first place
 * two such files differ.  Exit 0, 1 when --diff finds a difference, 2 for
 * a wrong use or a file that cannot be read.
 */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include "model.h"
#include "text_buffer.h"
#include "rtf_read.h"
#include "reading.h"
#include "dump.h"

// Loads one or two documents into the model and writes a dump, or their first difference, through
// a Buffer whose sink is stdout. ReadFile does the loading and reports its own errors, returning
// NULL so that main only has to choose the exit code. The output counts as written only after
// BufferFlush and fflush have both run, so the final exit code is settled after them.
static const char szUsage[] =
    "usage: tolvane-doc [--json] FILE\n"
    "       tolvane-doc --diff A B\n"
    "  prints in UTF-8 what the stand-in's model holds for an RTF or text file:\n"
    "  each paragraph with its format, each run, field, symbol and drawing in it\n"
    "  with its text and format in words (docs/documents.md)\n"
    "  --json  the same as JSON\n"
    "  --diff  nothing and exit 0 when A and B hold the same; else the first\n"
    "          paragraph and item that differ and how, exit 1\n"
    "  exit 2 for a wrong use or a file that cannot be read\n";

// The sink's contract is 1 when every byte was taken and 0 otherwise; a short write counts as a
// failure.
static int WriteOut(void *pvSink, const char *pch, size_t cch)
{
    return fwrite(pch, 1, cch, (FILE *)pvSink) == cch;
}

/* The file's name less its folders and extension. */
static void TitleOf(const char *szPath, char *szTitle, size_t cchTitle)
{
    const char *pchName = szPath;
    for (const char *pch = szPath; *pch != '\0'; pch++)
        if (*pch == '/' || *pch == '\\' || *pch == ':')
            pchName = pch + 1;
    // The name is cut to the title's size first and the extension is looked for in what remains.
    // "C:\docs\a.b.rtf" gives "a.b", since only the last dot counts, and ".profile" stays whole
    // because its dot is the first character.
    snprintf(szTitle, cchTitle, "%s", pchName);
    char *pchDot = strrchr(szTitle, '.');
    if (pchDot != NULL && pchDot != szTitle)
        *pchDot = '\0';
}

/* The file read as WDOCUMENT_Open(0, ...) reads it; NULL, said why, when it cannot be. */
static struct Document *ReadFile(const char *szPath)
{
    // The caller owns the returned document and passes it to DocFree. Each NULL has already been
    // explained on stderr, so callers print nothing more.
    size_t cb = 0;
    enum SeamReadError nError;
    unsigned long nSystemError = 0;
    char *pch = SeamReadFile(szPath, DOC_MAX_FILE, &cb, &nError, &nSystemError);
    if (pch == NULL) {
        char szError[300];
        if (nError == SEAM_NOT_FOUND)
            fprintf(stderr, "tolvane-doc: %s not found\n", szPath);
        else if (nError == SEAM_TOO_LARGE)
            fprintf(stderr, "tolvane-doc: %s is larger than %u MiB\n", szPath, DOC_MAX_FILE >> 20);
        else if (nError == SEAM_NO_MEMORY)
            fprintf(stderr, "tolvane-doc: out of memory reading %s\n", szPath);
        else
            fprintf(stderr, "tolvane-doc: cannot read %s: %s\n", szPath,
                    SeamErrorText(nSystemError, szError, sizeof szError));
        return NULL;
    }
    char szTitle[DOC_MAX_TITLE];
    TitleOf(szPath, szTitle, sizeof szTitle);
    struct Document *pDoc = DocNew(szTitle);
    int bRtf = 0, cDropped = 0;
    struct RtfUnknownCodePage unknown = { 0, 0, 0 };
    // A document that could not be created is given the same result as a read that ran out of
    // memory, so both share the cleanup and message below.
    enum DocReadResult result = pDoc != NULL ? DocReadBytes(pDoc, pch, cb, 0, &bRtf, &cDropped, &unknown)
                                             : DOC_READ_NO_MEMORY;
    // The bytes are released before the result is looked at, which covers success and failure with
    // one call.
    free(pch);
    if (result == DOC_READ_OK)
        return pDoc;
    DocFree(pDoc);
    if (result == DOC_READ_NO_TEXT)
        fprintf(stderr, "tolvane-doc: %s is neither an RTF document nor plain text\n", szPath);
    else
        fprintf(stderr, "tolvane-doc: out of memory reading %s\n", szPath);
    return NULL;
}

int main(int argc, char **argv)
{
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);      /* the same bytes as on any host */
    SetConsoleOutputCP(CP_UTF8);
#endif
    // Each mode requires its exact argument count, so "--json" without a file matches none of them
    // and, as a lone argument starting with '-', ends in the usage text and exit code 2.
    int bJson = argc == 3 && strcmp(argv[1], "--json") == 0;
    int bDiff = argc == 4 && strcmp(argv[1], "--diff") == 0;
    int bHelp = argc == 2 && strcmp(argv[1], "--help") == 0;
    if (bHelp || (!bJson && !bDiff && (argc != 2 || argv[1][0] == '-'))) {
        fputs(szUsage, bHelp ? stdout : stderr);
        return bHelp ? 0 : 2;
    }
    struct Buffer out;
    memset(&out, 0, sizeof out);
    out.pfnSink = WriteOut;
    out.pvSink = stdout;
    int nExit = 0;
    if (bDiff) {
        struct Document *pA = ReadFile(argv[2]);
        // B is read only if A was, so a failure gives a single message, and testing pB alone
        // covers both files.
        struct Document *pB = pA != NULL ? ReadFile(argv[3]) : NULL;
        if (pB == NULL)
            nExit = 2;
        else
            nExit = DumpCompare(pA, pB, &out);
        DocFree(pA);
        DocFree(pB);
    } else {
        // The file is the last argument with or without --json.
        struct Document *pDoc = ReadFile(argv[argc - 1]);
        if (pDoc == NULL)
            nExit = 2;
        else if (bJson)
            DumpJson(pDoc, &out);
        else
            DumpText(pDoc, &out);
        DocFree(pDoc);
    }
    // Output still held in the buffer goes out here; the failure test has to follow it, or an
    // error in this last part would be missed.
    BufferFlush(&out);
    if (out.bFailed || fflush(stdout) != 0) {
        fprintf(stderr, "tolvane-doc: out of memory, or the output could not be written\n");
        // Overrides even the 1 of a found difference, because a report that did not get out whole
        // cannot be relied on.
        nExit = 2;
    }
    BufferFree(&out);
    return nExit;
}
