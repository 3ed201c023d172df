/* journal_note_host.h - what the stand-in noted in the journal, on the host. */
#ifndef JOURNAL_NOTE_HOST_H
#define JOURNAL_NOTE_HOST_H

#include <string>
#include <vector>

extern std::vector<std::string> hostNotes;

#endif
