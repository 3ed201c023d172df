/*
 * format_table.h - formats kept once each (format_table.cpp): a document's
 * runs and paragraphs hold an index into such a table instead of a copy of
 * their format.  Portable: only standard C headers.
 */
#ifndef STANDIN_FORMAT_TABLE_H
#define STANDIN_FORMAT_TABLE_H

#include <stddef.h>
#include <stdint.h>

#define FORMAT_RECENT 4

/* Records of cbRecord bytes each, compared as bytes (so a record's padding
   is to be zeroed, as memset does), found again by a hash of them. */
struct FormatTable {
    size_t cbRecord;
    unsigned char *pbRecords;
    uint32_t *anHashes;         /* each record's */
    int cRecords, cAlloc;
    int *aiSlots;               /* open addressing: index + 1, 0 when empty */
    int cSlots;                 /* a power of two, at least twice cRecords */
    int aiRecent[FORMAT_RECENT];    /* the ones found or added last; cRecords or more: none */
    int iNextRecent;
};

void FormatTableInit(struct FormatTable *pTable, size_t cbRecord);
void FormatTableFree(struct FormatTable *pTable);
/* The index of a record equal to *pv, added when there is none: -1 when
   memory ran out, and the table stays as it was. */
int FormatTableIntern(struct FormatTable *pTable, const void *pv);
const void *FormatTableAt(const struct FormatTable *pTable, int i);
/* Whether two records of cb bytes are equal, word by word where they can
   be: the platform's memcmp may go a byte at a time. */
int FormatSame(const void *pv1, const void *pv2, size_t cb);
/* Whether record i is equal to *pv. */
int FormatTableHolds(const struct FormatTable *pTable, int i, const void *pv);

#endif
