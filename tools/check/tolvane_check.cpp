/*
 * tolvane_check.cpp - tolvane-check [--mask-paths] [--accept] EXPECT JOURNAL:
 * whether a run's journal meets an expectation file (exit 0, or 1 with the
 * report), or with --accept the journal written as the new EXPECT; with
 * --compare RECORDED REPLAYED, whether two journals' calls were answered
 * alike; 2 when it is used wrongly or a file does not read.
 */
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "check.h"

// Parses the command line, reads two files and hands them to one of three jobs: comparing two
// journals, checking a journal against an expectation file, or rewriting that file from the
// journal. Each input is read whole and parsed before any job starts, and paths are masked between
// parsing and the job, so both sides are seen in the same form. The jobs return 1 for success,
// which is turned here into exit code 0, while Fail prints to stderr and yields 2.
static const char szUsage[] =
    "usage: tolvane-check [--mask-paths] [--accept] EXPECT JOURNAL\n"
    "       tolvane-check [--mask-paths] --compare RECORDED REPLAYED\n"
    "  checks the journal (TOLVANE_JOURNAL's file) against the expectation file:\n"
    "  exit 0 when it meets it, 1 with the calls side by side when it does not,\n"
    "  2 for a wrong use or a file that does not read\n"
    "  --accept      write the journal as the new EXPECT, keeping its lines that\n"
    "                still meet the calls (wildcards, \"...\", \"?\", \"= N\", comments);\n"
    "                made when it is not there yet\n"
    "  --compare     pair the calls of a recording (a journal of TOLVANE_FORWARD)\n"
    "                and of its replay in order: exit 0 when each is answered alike,\n"
    "                1 with each call answered otherwise or only in one of them\n"
    "  --mask-paths  compare the paths in texts by their file names alone\n";

// Returns the exit code so that a caller can report and leave in one statement. Both strings are
// always passed, so a format that needs only one still has a second %s, given "".
static int Fail(const char *szFormat, const char *sz1, const char *sz2)
{
    fputs("tolvane-check: ", stderr);
    fprintf(stderr, szFormat, sz1, sz2);
    fputc('\n', stderr);
    return 2;
}

/* A whole file; 0 with why, and whether it is missing. */
static int ReadWhole(const char *szPath, std::string *pstr, char *szWhy, size_t cchWhy, bool *pbMissing)
{
    FILE *pf = fopen(szPath, "rb");
    *pbMissing = pf == NULL && errno == ENOENT;
    // The missing flag is set before this test, while errno is still that of fopen; main uses it
    // to let --accept start from a file that does not exist.
    if (pf == NULL) {
        snprintf(szWhy, cchWhy, "%s", strerror(errno));
        return 0;
    }
    char ab[65536];
    size_t cb;
    pstr->clear();
    while ((cb = fread(ab, 1, sizeof ab, pf)) > 0) {
        pstr->append(ab, cb);
        // Tested after each chunk, so at most one 64 KiB chunk is held beyond the limit. This
        // allows four times EXPECT_MAX_FILE, which suits journals; main applies the smaller limit
        // to the expectation file.
        if (pstr->size() > EXPECT_MAX_FILE * 4u) {
            snprintf(szWhy, cchWhy, "larger than %u MB", (unsigned)(EXPECT_MAX_FILE * 4u >> 20));
            fclose(pf);
            return 0;
        }
    }
    // fread returns 0 at the end and on an error alike, so ferror has to tell them apart, and
    // before fclose makes the stream unusable. On some systems a folder opens and only fails when
    // read.
    int bError = ferror(pf);
    fclose(pf);
    if (bError) {
        snprintf(szWhy, cchWhy, "cannot be read (a folder?)");
        return 0;
    }
    return 1;
}

/* --compare: the two journals read, as JOURNAL is. */
static int Compare(const char *szRecorded, const char *szReplayed, bool bMask)
{
    const char *aszPath[2] = { szRecorded, szReplayed };
    CheckJournal aJournal[2];
    for (int i = 0; i < 2; i++) {
        char szWhy[300];
        std::string strBytes;
        int nBadLine = 0;
        bool bMissing;
        if (!ReadWhole(aszPath[i], &strBytes, szWhy, sizeof szWhy, &bMissing))
            return Fail("the journal \"%s\": %s", aszPath[i], szWhy);
        if (!ReadJournal(strBytes, &aJournal[i], &nBadLine, szWhy, sizeof szWhy)) {
            fprintf(stderr, "tolvane-check: %s:%d: %s\n", aszPath[i], nBadLine, szWhy);
            return 2;
        }
        // Masking comes before the comparison because CompareJournals compares whole call texts,
        // arguments included; unmasked folders would make two calls count as different.
        if (bMask)
            MaskJournalPaths(&aJournal[i]);
    }
    return CompareJournals(szRecorded, &aJournal[0], szReplayed, &aJournal[1]) ? 0 : 1;
}

int main(int argc, char **argv)
{
    bool bAccept = false, bMask = false, bCompare = false;
    const char *aszFile[2];
    int cFiles = 0;
    for (int i = 1; i < argc; i++) {
        if (strcmp(argv[i], "--accept") == 0)
            bAccept = true;
        else if (strcmp(argv[i], "--compare") == 0)
            bCompare = true;
        else if (strcmp(argv[i], "--mask-paths") == 0)
            bMask = true;
        else if (strcmp(argv[i], "--help") == 0 || strcmp(argv[i], "-h") == 0) {
            fputs(szUsage, stdout);
            return 0;
        } else if (argv[i][0] == '-' && argv[i][1] != '\0') {
            // A lone "-" does not come here: it is taken as a file name.
            fputs(szUsage, stderr);
            return Fail("no option \"%s\"%s", argv[i], "");
        } else if (cFiles == 2) {
            // Tested before the store below, since aszFile has room for two names only.
            fputs(szUsage, stderr);
            return Fail("one file too many: \"%s\"%s", argv[i], "");
        } else
            aszFile[cFiles++] = argv[i];
    }
    if (cFiles != 2) {
        fputs(szUsage, stderr);
        return Fail("wants two files, %s%s", bCompare ? "RECORDED and REPLAYED" : "EXPECT and JOURNAL", "");
    }
    if (bCompare && bAccept) {
        fputs(szUsage, stderr);
        return Fail("--compare and --accept%s%s: one or the other", "", "");
    }
    if (bCompare)
        return Compare(aszFile[0], aszFile[1], bMask);
    const char *szExpect = aszFile[0], *szJournal = aszFile[1];

    char szWhy[300];
    std::string strExpect, strJournal;
    bool bMissing;
    /* Accepted, a file that is not there yet is made: the first approval. */
    if (!ReadWhole(szExpect, &strExpect, szWhy, sizeof szWhy, &bMissing) && !(bAccept && bMissing))
        return Fail("the expectation file \"%s\": %s", szExpect, szWhy);
    // bMissing is reused here; its answer about the expectation file has already been acted on. If
    // that file was missing under --accept, strExpect is still empty and is parsed as an empty
    // file.
    if (!ReadWhole(szJournal, &strJournal, szWhy, sizeof szWhy, &bMissing))
        return Fail("the journal \"%s\": %s", szJournal, szWhy);
    if (strExpect.size() > EXPECT_MAX_FILE)
        return Fail("the expectation file \"%s\": larger than 16 MB%s", szExpect, "");

    /* ExpectParse owns a malloc'd copy, ended with a 0 byte for the comments' reader. */
    char *pbFile = (char *)malloc(strExpect.size() + 1);
    if (pbFile == NULL)
        return Fail("not enough memory for \"%s\"%s", szExpect, "");
    memcpy(pbFile, strExpect.data(), strExpect.size());
    pbFile[strExpect.size()] = '\0';
    ExpectFile file;
    int nBadLine = 0;
    if (!ExpectParse(pbFile, strExpect.size(), &file, &nBadLine, szWhy, sizeof szWhy)) {
        fprintf(stderr, "tolvane-check: %s:%d: %s\n", szExpect, nBadLine, szWhy);
        return 2;
    }
    CheckJournal journal;
    if (!ReadJournal(strJournal, &journal, &nBadLine, szWhy, sizeof szWhy)) {
        fprintf(stderr, "tolvane-check: %s:%d: %s\n", szJournal, nBadLine, szWhy);
        // From a successful ExpectParse on, each way out has to release the parsed file.
        ExpectFree(&file);
        return 2;
    }
    // Declared outside the block because MaskExpectPaths points the file's arguments into these
    // strings; they must outlive every use of file below.
    std::vector<std::string> maskedTexts;
    if (bMask) {
        MaskJournalPaths(&journal);
        MaskExpectPaths(&file, &maskedTexts);
    }

    int nExit;
    if (bAccept) {
        std::string strNew;
        // The new text is complete before the file is opened, because "wb" empties it at once; a
        // journal that cannot be accepted leaves the old expectations untouched.
        if (!AcceptJournal(&file, &journal, &strNew, szWhy, sizeof szWhy)) {
            nExit = Fail("cannot accept \"%s\": %s", szJournal, szWhy);
        } else {
            FILE *pf = fopen(szExpect, "wb");
            bool bWritten = pf != NULL && fwrite(strNew.data(), 1, strNew.size(), pf) == strNew.size();
            // Buffered bytes may reach the disk only at the close, so a failed fclose counts as a
            // failed write even when fwrite took everything.
            if (pf != NULL && fclose(pf) != 0)
                bWritten = false;
            if (bWritten)
                printf("tolvane-check: wrote %s: the %u calls of %s\n", szExpect, (unsigned)journal.calls.size(),
                       szJournal);
            nExit = bWritten ? 0 : Fail("cannot write \"%s\": %s", szExpect, strerror(errno));
        }
    } else {
        nExit = CheckReport(szExpect, &file, szJournal, &journal) ? 0 : 1;
    }
    ExpectFree(&file);
    return nExit;
}
