/*
 * folders.h - the folders the stand-in writes into, and the names of
 * devices, which are no files in any folder.
 */
#ifndef STANDIN_FOLDERS_H
#define STANDIN_FOLDERS_H

#include <stddef.h>

/* Whether a file name (one part of a path, cchName bytes) is a device's:
   NUL, CON, PRN, AUX, COM1 to COM9, LPT1 to LPT9, with any extension. */
int IsDeviceName(const char *pchName, size_t cchName);
/* The first part of a path that names a device, or NULL. */
const char *DevicePart(const char *szPath);

/* Makes the folder and those above it that are missing: 1 when it is a
   folder then; 0 when not, with the last error that of the folder where
   the making failed.  With pcchTopMade, says how long the path of the
   top-most one it made is (0: none made). */
int MakeFolders(const char *szPath, size_t *pcchTopMade);

/* Whether szFolder (a full path) can take files; the reason in szWhy when
   not.  It leaves no trace, and a folder that is missing stays missing. */
int FolderUsable(const char *szFolder, char *szWhy, size_t cchWhy);

#endif
