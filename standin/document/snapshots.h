/* snapshots.h - each open document written as it stands after each call (snapshots.cpp). */
#ifndef STANDIN_SNAPSHOTS_H
#define STANDIN_SNAPSHOTS_H

struct Document;

/* Starts afresh: snapshots go to the folder of TOLVANE_SNAPSHOTS (settings.h). */
void SnapshotsConfigure(void);
/* What the document holds now, over its last snapshot; nothing without the
   setting or for NULL. */
void Snapshot(const struct Document *pDoc);

#endif
