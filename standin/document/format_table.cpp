/*
 * format_table.cpp - formats kept once each, found by hashing.  A document
 * of a million runs has a few dozen formats, so each run costs an index.
 */
#include "format_table.h"

#include <stdint.h>
#include <stdlib.h>
#include <string.h>

void FormatTableInit(struct FormatTable *pTable, size_t cbRecord)
{
    memset(pTable, 0, sizeof *pTable);
    pTable->cbRecord = cbRecord;
}

void FormatTableFree(struct FormatTable *pTable)
{
    free(pTable->pbRecords);
    free(pTable->aiSlots);
    FormatTableInit(pTable, pTable->cbRecord);
}

const void *FormatTableAt(const struct FormatTable *pTable, int i)
{
    return pTable->pbRecords + (size_t)i * pTable->cbRecord;
}

/* FNV-1a a 32-bit word at a time (the formats are words), then the bytes
   left. */
static uint32_t Hash(const void *pv, size_t cb)
{
    const unsigned char *pb = (const unsigned char *)pv;
    uint32_t n = 2166136261u;
    size_t i = 0;
    for (; i + 4 <= cb; i += 4) {
        uint32_t w;
        memcpy(&w, pb + i, 4);
        n = (n ^ w) * 16777619u;
    }
    for (; i < cb; i++)
        n = (n ^ pb[i]) * 16777619u;
    return n ^ (n >> 15);
}

/* Word by word where it can (the formats are words): the platform's
   memcmp may go a byte at a time. */
static int Same(const void *pv1, const void *pv2, size_t cb)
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

int FormatTableHolds(const struct FormatTable *pTable, int i, const void *pv)
{
    return Same(FormatTableAt(pTable, i), pv, pTable->cbRecord);
}

/* The slot that holds the record, or the empty one where it would go. */
static int *Slot(const struct FormatTable *pTable, int *aiSlots, int cSlots, const void *pv)
{
    uint32_t i = Hash(pv, pTable->cbRecord) & (uint32_t)(cSlots - 1);
    while (aiSlots[i] != 0 && !FormatTableHolds(pTable, aiSlots[i] - 1, pv))
        i = (i + 1) & (uint32_t)(cSlots - 1);
    return &aiSlots[i];
}

static int Rehash(struct FormatTable *pTable, int cSlots)
{
    int *aiSlots = (int *)calloc((size_t)cSlots, sizeof *aiSlots);
    if (aiSlots == NULL)
        return 0;
    for (int i = 0; i < pTable->cRecords; i++)
        *Slot(pTable, aiSlots, cSlots, FormatTableAt(pTable, i)) = i + 1;
    free(pTable->aiSlots);
    pTable->aiSlots = aiSlots;
    pTable->cSlots = cSlots;
    return 1;
}

int FormatTableIntern(struct FormatTable *pTable, const void *pv)
{
    /* Runs one after another mostly take the format just taken. */
    if (pTable->iLast < pTable->cRecords && FormatTableHolds(pTable, pTable->iLast, pv))
        return pTable->iLast;
    if (pTable->cSlots > 0) {
        int *piSlot = Slot(pTable, pTable->aiSlots, pTable->cSlots, pv);
        if (*piSlot != 0)
            return pTable->iLast = *piSlot - 1;
    }
    if (pTable->cRecords >= (1 << 28))
        return -1;
    if (pTable->cRecords == pTable->cAlloc) {
        int cAlloc = pTable->cAlloc < 16 ? 16 : pTable->cAlloc * 2;
        unsigned char *pb = (unsigned char *)realloc(pTable->pbRecords, pTable->cbRecord * (size_t)cAlloc);
        if (pb == NULL)
            return -1;
        pTable->pbRecords = pb;
        pTable->cAlloc = cAlloc;
    }
    if (2 * (pTable->cRecords + 1) > pTable->cSlots && !Rehash(pTable, pTable->cSlots < 32 ? 32 : 2 * pTable->cSlots))
        return -1;
    memcpy(pTable->pbRecords + (size_t)pTable->cRecords * pTable->cbRecord, pv, pTable->cbRecord);
    *Slot(pTable, pTable->aiSlots, pTable->cSlots, pv) = pTable->cRecords + 1;
    pTable->iLast = pTable->cRecords;
    return pTable->cRecords++;
}
