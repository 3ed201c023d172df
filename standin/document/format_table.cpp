/*
 * format_table.cpp - formats kept once each, found by hashing.  A document
 * of a million runs has a few dozen formats, so each run costs an index.
 */
#include "format_table.h"

#include <limits.h>
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

void FormatTableInit(struct FormatTable *pTable, size_t cbRecord)
{
    memset(pTable, 0, sizeof *pTable);
    pTable->cbRecord = cbRecord;
    for (int i = 0; i < FORMAT_RECENT; i++)
        pTable->aiRecent[i] = INT_MAX;
}

void FormatTableFree(struct FormatTable *pTable)
{
    free(pTable->pbRecords);
    free(pTable->anHashes);
    free(pTable->aiSlots);
    FormatTableInit(pTable, pTable->cbRecord);
}

const void *FormatTableAt(const struct FormatTable *pTable, int i)
{
    return pTable->pbRecords + (size_t)i * pTable->cbRecord;
}

/* A word at a time (the formats are words), each rotated in: a step of
   two instructions, as a run's format is looked up often; then the bytes
   left, and the bits mixed so that the low ones, which pick the slot,
   depend on all. */
static uint32_t Hash(const void *pv, size_t cb)
{
    const unsigned char *pb = (const unsigned char *)pv;
    uint32_t n = 0;
    size_t i = 0;
    for (; i + 4 <= cb; i += 4) {
        uint32_t w;
        memcpy(&w, pb + i, 4);
        n = ((n << 7) | (n >> 25)) ^ w;
    }
    for (; i < cb; i++)
        n = ((n << 7) | (n >> 25)) ^ pb[i];
    n ^= n >> 16;
    n *= 0x85ebca6bu;
    n ^= n >> 13;
    n *= 0xc2b2ae35u;
    n ^= n >> 16;
    return n;
}

/* Word by word where it can (the formats are words): the platform's
   memcmp may go a byte at a time. */
static inline int Same(const void *pv1, const void *pv2, size_t cb)
{
    const unsigned char *pb1 = (const unsigned char *)pv1, *pb2 = (const unsigned char *)pv2;
    size_t i = 0;
    for (; i + 4 <= cb; i += 4) {
        uint32_t w1, w2;
        memcpy(&w1, pb1 + i, 4);
        memcpy(&w2, pb2 + i, 4);
        if (w1 != w2)
            return 0;
    }
    for (; i < cb; i++)
        if (pb1[i] != pb2[i])
            return 0;
    return 1;
}

int FormatSame(const void *pv1, const void *pv2, size_t cb)
{
    return Same(pv1, pv2, cb);
}

int FormatTableHolds(const struct FormatTable *pTable, int i, const void *pv)
{
    return Same(FormatTableAt(pTable, i), pv, pTable->cbRecord);
}

/* Record i is the one of hash n and bytes *pv: each record's hash is kept,
   so that most others are told apart by it alone. */
static inline int Matches(const struct FormatTable *pTable, int i, uint32_t n, const void *pv)
{
    return pTable->anHashes[i] == n && Same(FormatTableAt(pTable, i), pv, pTable->cbRecord);
}

/* The slot that holds the record of hash n, or the empty one where it
   would go. */
static int *Slot(const struct FormatTable *pTable, int *aiSlots, int cSlots, uint32_t n, const void *pv)
{
    uint32_t i = n & (uint32_t)(cSlots - 1);
    while (aiSlots[i] != 0 && !Matches(pTable, aiSlots[i] - 1, n, pv))
        i = (i + 1) & (uint32_t)(cSlots - 1);
    return &aiSlots[i];
}

static int Rehash(struct FormatTable *pTable, int cSlots)
{
    int *aiSlots = (int *)calloc((size_t)cSlots, sizeof *aiSlots);
    if (aiSlots == NULL)
        return 0;
    for (int i = 0; i < pTable->cRecords; i++)
        *Slot(pTable, aiSlots, cSlots, pTable->anHashes[i], FormatTableAt(pTable, i)) = i + 1;
    free(pTable->aiSlots);
    pTable->aiSlots = aiSlots;
    pTable->cSlots = cSlots;
    return 1;
}

static int Recent(struct FormatTable *pTable, int i)
{
    pTable->aiRecent[pTable->iNextRecent] = i;
    pTable->iNextRecent = (pTable->iNextRecent + 1) % FORMAT_RECENT;
    return i;
}

/* Room for one more record and its hash. */
static int Grow(struct FormatTable *pTable)
{
    if (pTable->cRecords < pTable->cAlloc)
        return 1;
    if (pTable->cRecords >= (1 << 28))
        return 0;
    int cAlloc = pTable->cAlloc < 16 ? 16 : pTable->cAlloc * 2;
    unsigned char *pb = (unsigned char *)realloc(pTable->pbRecords, pTable->cbRecord * (size_t)cAlloc);
    if (pb == NULL)
        return 0;
    pTable->pbRecords = pb;
    uint32_t *an = (uint32_t *)realloc(pTable->anHashes, sizeof *an * (size_t)cAlloc);
    if (an == NULL)
        return 0;   /* the records' room is larger, which does no harm */
    pTable->anHashes = an;
    pTable->cAlloc = cAlloc;
    return 1;
}

int FormatTableIntern(struct FormatTable *pTable, const void *pv)
{
    /* A run mostly takes one of the few formats taken last (plain, bold,
       plain again...): compared before the hash is made, as a compare
       mostly ends at the first word that differs. */
    for (int i = 0; i < FORMAT_RECENT; i++)
        if (pTable->aiRecent[i] < pTable->cRecords && FormatTableHolds(pTable, pTable->aiRecent[i], pv))
            return pTable->aiRecent[i];
    uint32_t n = Hash(pv, pTable->cbRecord);
    if (pTable->cSlots > 0) {
        int *piSlot = Slot(pTable, pTable->aiSlots, pTable->cSlots, n, pv);
        if (*piSlot != 0)
            return Recent(pTable, *piSlot - 1);
    }
    if (!Grow(pTable))
        return -1;
    if (2 * (pTable->cRecords + 1) > pTable->cSlots && !Rehash(pTable, pTable->cSlots < 32 ? 32 : 2 * pTable->cSlots))
        return -1;
    memcpy(pTable->pbRecords + (size_t)pTable->cRecords * pTable->cbRecord, pv, pTable->cbRecord);
    pTable->anHashes[pTable->cRecords] = n;
    *Slot(pTable, pTable->aiSlots, pTable->cSlots, n, pv) = pTable->cRecords + 1;
    Recent(pTable, pTable->cRecords);
    return pTable->cRecords++;
}
