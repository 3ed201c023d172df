/* journal_note_host.cpp - the journal's notes on the host: kept for the fuzz
   target to look at, cut at the length the real journal cuts them. */
#include <stdarg.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "journal_note_host.h"
#include "standin_internal.h"

std::vector<std::string> hostNotes;

void JournalNote(const char *szFormat, ...)
{
    char szLine[1024];
    va_list args;
    va_start(args, szFormat);
    vsnprintf(szLine, sizeof szLine, szFormat, args);
    va_end(args);
    hostNotes.push_back(szLine);
}
