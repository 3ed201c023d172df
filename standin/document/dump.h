/*
 * dump.h - what a document holds, in words or as JSON, and where two
 * documents differ (dump.cpp): for tolvane-doc, and for the snapshots
 * (TOLVANE_SNAPSHOT_FORMAT), so that a test can read what a program put in
 * its document.  The form is described in docs/documents.md.  Portable.
 */
#ifndef STANDIN_DUMP_H
#define STANDIN_DUMP_H

struct Document;
struct Buffer;

/* The document in words, UTF-8: a line for the document, one for each
   paragraph and one for each item in it. */
void DumpText(const struct Document *pDoc, struct Buffer *pOut);
/* The same as one JSON object, a paragraph a line. */
void DumpJson(const struct Document *pDoc, struct Buffer *pOut);
/* 0 when the two hold the same (their titles aside).  Else 1, and in pOut
   the first paragraph and item that differ and how, with the item's two
   lines of the dumps. */
int DumpCompare(const struct Document *pA, const struct Document *pB, struct Buffer *pOut);

#endif
