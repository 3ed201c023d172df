/*
 * mask_paths.cpp - --mask-paths: the folders of each path in a text made
 * one word, so that a journal recorded in one folder checks against one
 * recorded in another.  A path begins with a drive ("C:\", "Z:/"), two
 * backslashes, or a "/" at the text's start or after a blank or an opening
 * bracket or quote, and ends at a blank, a quote, a closing bracket, a comma
 * or a semicolon; its file name, after the last separator, is kept.
 */
#include "check.h"

static bool IsLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

static bool IsWordChar(char c)
{
    return IsLetter(c) || (c >= '0' && c <= '9') || c == '_';
}

static bool EndsPath(char c)
{
    return c == '\0' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '"' || c == '\'' || c == ']' ||
           c == ')' || c == ',' || c == ';';
}

/* The length of the start of a path at i (its drive or first separator), 0
   for none. */
static size_t PathStart(const char *pch, size_t cb, size_t i)
{
    char cBefore = i == 0 ? ' ' : pch[i - 1];
    if (IsWordChar(cBefore))
        return 0;
    if (i + 2 < cb && IsLetter(pch[i]) && pch[i + 1] == ':' && (pch[i + 2] == '\\' || pch[i + 2] == '/'))
        return 3;
    if (i + 2 < cb && pch[i] == '\\' && pch[i + 1] == '\\' && !EndsPath(pch[i + 2]))
        return 2;
    bool bOpens = i == 0 || cBefore == ' ' || cBefore == '\t' || cBefore == '(' || cBefore == '[' ||
                  cBefore == '"' || cBefore == '\'' || cBefore == '=';
    if (bOpens && i + 1 < cb && pch[i] == '/' && !EndsPath(pch[i + 1]) && pch[i + 1] != '/')
        return 1;
    return 0;
}

std::string MaskPaths(const char *pch, size_t cb)
{
    std::string str;
    size_t i = 0;
    while (i < cb) {
        if (PathStart(pch, cb, i) == 0) {
            str.push_back(pch[i++]);
            continue;
        }
        size_t iEnd = i, iName = i;
        while (iEnd < cb && !EndsPath(pch[iEnd])) {
            if (pch[iEnd] == '\\' || pch[iEnd] == '/')
                iName = iEnd + 1;
            iEnd++;
        }
        str += "<dir>/";
        str.append(pch + iName, iEnd - iName);
        i = iEnd;
    }
    return str;
}

void MaskJournalPaths(CheckJournal *pJournal)
{
    for (CheckCall &call : pJournal->calls) {
        for (int i = 0; i < STANDIN_MAX_ARGS; i++)
            call.texts[i] = MaskPaths(call.texts[i].data(), call.texts[i].size());
        PointAtTexts(&call);
    }
}

void MaskExpectPaths(ExpectFile *pFile, std::vector<std::string> *pStore)
{
    size_t cTexts = 0;
    for (int iLine = 0; iLine < pFile->cLines; iLine++)
        for (int i = 0; i < STANDIN_MAX_ARGS; i++)
            cTexts += pFile->aLine[iLine].aArg[i].cKind == 'T';
    /* Room for all first, so that no string moves once pointed at. */
    pStore->clear();
    pStore->reserve(cTexts);
    for (int iLine = 0; iLine < pFile->cLines; iLine++)
        for (int i = 0; i < STANDIN_MAX_ARGS; i++) {
            ExpectArg *pArg = &pFile->aLine[iLine].aArg[i];
            if (pArg->cKind != 'T')
                continue;
            pStore->push_back(MaskPaths(pArg->pch, pArg->cb));
            pArg->pch = pStore->back().data();
            pArg->cb = pStore->back().size();
        }
}
