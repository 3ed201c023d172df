/* files.h - documents saved and printed into the output folder (files.cpp). */
#ifndef STANDIN_FILES_H
#define STANDIN_FILES_H

struct Document;

/* Starts afresh: what was counted is forgotten. */
void FilesConfigure(void);
/* Writes the document into a new file in the output folder, never over one
   that is there: "<title><suffix><n>.rtf" for the first free n from nFirst
   on, where n = 1 is "<title>.rtf" when bBareFirst.  *pn (unless NULL) says
   which n it took.  Notes what it did, or why not and answers 0. */
int SaveAs(const struct Document *pDoc, const char *szSuffix, int nFirst, int bBareFirst, int *pn,
           const char *szContext, const char *szWhat);

#endif
