/* whole_file.h - a document written to a file whole or not at all (whole_file.cpp). */
#ifndef STANDIN_WHOLE_FILE_H
#define STANDIN_WHOLE_FILE_H

#include <windows.h>

struct Document;

/* The name a file written whole takes when the one before is taken: the
   next into szPath; 0 when there is none. */
typedef int FileNextName(void *pvNextName, char *szPath, size_t cchPath);
/* Writes the document as RTF under a temporary name in szFolder, flushed,
   and only then gives it the name in szPath: over the file there when
   pfnNextName is NULL, else the next name it gives while one is taken.  1
   when done, szPath the name it took.  0 when not, and no file is left of
   it: szPath names the file that could not be written (the temporary one
   or the final one), *pdwError says why, 0 when memory ran out. */
int WriteWholeFile(const struct Document *pDoc, const char *szFolder, char *szPath, size_t cchPath,
                   FileNextName *pfnNextName, void *pvNextName, DWORD *pdwError);
/* The same with another writer than RtfWrite (a dump, dump.h). */
struct Buffer;
typedef void DocumentWriter(const struct Document *pDoc, struct Buffer *pOut);
int WriteWholeFileAs(DocumentWriter *pfnWrite, const struct Document *pDoc, const char *szFolder, char *szPath,
                     size_t cchPath, FileNextName *pfnNextName, void *pvNextName, DWORD *pdwError);
/* Removes the temporary files in szFolder that no write holds, which
   writes killed before they ended left: when *pnSweptAt is 0 (the first
   write into the folder) and then at most once a minute, so that looking
   through a full folder costs a write next to nothing.  Answers how many it
   removed. */
int RemoveLeftTemporaries(const char *szFolder, ULONGLONG *pnSweptAt);

#endif
