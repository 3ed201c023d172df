/*
 * calls.h - what the rooms of the document calls share: the journal note of
 * a refusal and the files they write.
 */
#ifndef STANDIN_DOCUMENT_CALLS_H
#define STANDIN_DOCUMENT_CALLS_H

#include <windows.h>

#include "document.h"

/* Notes why a call cannot do what it was asked; answers 0. */
int Refuse(const char *szFormat, ...);

/* The output folder from the settings; what was counted is forgotten. */
void FilesConfigure(void);

/* Whether a file name (one part of a path, cchName bytes) is a device's:
   NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, with any extension. */
int IsDeviceName(const char *pchName, size_t cchName);
/* The first part of a path that names a device, or NULL. */
const char *DevicePart(const char *szPath);

/* Writes the document into a new file in the output folder, never over one
   that is there: "<title><suffix><n>.rtf" for the first free n from nFirst
   on, where n = 1 is "<title>.rtf" when bBareFirst.  *pn (unless NULL) says
   which n it took.  Notes what it did, or why not and answers 0. */
int SaveAs(const struct Document *pDoc, const char *szSuffix, int nFirst, int bBareFirst, int *pn,
           const char *szContext, const char *szWhat);

#endif
