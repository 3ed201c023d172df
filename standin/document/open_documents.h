/* open_documents.h - the documents open in the process (open_documents.cpp). */
#ifndef STANDIN_OPEN_DOCUMENTS_H
#define STANDIN_OPEN_DOCUMENTS_H

struct Document;

/* What WSETTING_SetOnOff with scope 1 makes of the documents opened later. */
struct DocDefaults {
    int bHyphenate, bWidowControl, bCheckSpelling;
};
struct DocDefaults *DocumentDefaults(void);
/* Drops every open document, unsaved, and the defaults. */
void OpenDocumentsReset(void);
/* A new document with the defaults: szTitle, or "Document<n>" when NULL. */
struct Document *NewDocument(const char *szTitle);
/* Adds it as the active document; frees it and answers 0 when memory ran out. */
int AddOpen(struct Document *pDoc);
struct Document *ActiveDocument(void);   /* NULL when none is open */
void CloseActiveDocument(void);          /* frees it */
int OpenDocumentCount(void);
struct Document *OpenDocument(int i);    /* oldest first */

#endif
