/*
 * calls.h - what the files of the document calls share: the open documents,
 * the notes of refusals, the callers' texts, the files written, and the
 * handlers of each family of calls.
 */
#ifndef STANDIN_DOCUMENT_CALLS_H
#define STANDIN_DOCUMENT_CALLS_H

#include <windows.h>

#include "standin.h"
#include "document.h"

/* WSETTING_SetOnOff's settings. */
enum {
    SETTING_HYPHENATION = 12,
    SETTING_WIDOW_CONTROL = 13,
    SETTING_CHECK_SPELLING = 42,
};

/* ---- The open documents (open_documents.cpp) ---- */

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

/* ---- Arguments (arguments.cpp) ---- */

/* Notes why a call cannot do what it was asked; answers 0. */
int Refuse(const char *szFormat, ...);
/* Whether n is a 0x00BBGGRR colour or -1; notes it when not. */
int ValidColour(int n, const char *szName, const char *szWhat);
/* A caller's 8-bit text, in the code page of the current font's character
   set, as the model's UTF-8 (to free); NULL when memory ran out. */
char *FromCaller(const struct Document *pDoc, const char *pch, size_t cch);
/* The same written into the document; 0 when memory ran out. */
int WriteFromCaller(struct Document *pDoc, const char *pch, size_t cch);

/* ---- A file written whole (whole_file.cpp) ---- */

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

/* ---- Files (files.cpp) ---- */

/* Starts afresh: what was counted is forgotten. */
void FilesConfigure(void);
/* Writes the document into a new file in the output folder, never over one
   that is there: "<title><suffix><n>.rtf" for the first free n from nFirst
   on, where n = 1 is "<title>.rtf" when bBareFirst.  *pn (unless NULL) says
   which n it took.  Notes what it did, or why not and answers 0. */
int SaveAs(const struct Document *pDoc, const char *szSuffix, int nFirst, int bBareFirst, int *pn,
           const char *szContext, const char *szWhat);

/* ---- Snapshots (snapshots.cpp) ---- */

/* Starts afresh: snapshots go to the folder of TOLVANE_SNAPSHOTS (settings.h). */
void SnapshotsConfigure(void);
/* What the document holds now, over its last snapshot; nothing without the
   setting or for NULL. */
void Snapshot(const struct Document *pDoc);

/* ---- The handlers of each family, as the table names them: 1 done, or 0
   refused with a note; document.cpp has the table's own few ---- */

/* opening.cpp: WDOCUMENT_Open, which has no document to go to. */
void OpenCall(const struct WDOCUMENT_Open_Args *pArgs, int *pnResult, int bScripted);

/* format_calls.cpp */
int ChangeView(struct Document *pDoc, const struct WDOCUMENT_ChangeView_Args *pArgs, const char *szName);
int SetSetting(struct Document *pDoc, const struct WSETTING_SetOnOff_Args *pArgs, const char *szName);
int SetFont(struct Document *pDoc, const struct WFONT_SetFont_Args *pArgs, const char *szName);
int SetRangeFont(struct Document *pDoc, const struct WFONT_SetRangeFont_Args *pArgs, const char *szName);
int SetFontName(struct Document *pDoc, const struct WFONT_SetName_Args *pArgs, const char *szName);
int SetFontSize(struct Document *pDoc, const struct WFONT_SetSize_Args *pArgs, const char *szName);
int SetColourIndex(struct Document *pDoc, const struct WFONT_SetColourIndex_Args *pArgs, const char *szName);
int SetColour(struct Document *pDoc, const struct WFONT_SetColour_Args *pArgs, const char *szName);
int SetAttribute(struct Document *pDoc, const struct WFONT_SetOnOff_Args *pArgs, const char *szName);
int Align(struct Document *pDoc, const struct WPARAGRAPH_Align_Args *pArgs, const char *szName);
/* The character set a font's name says: the symbol set for symbol fonts, else -1. */
int FontCharSet(const char *szFont);

/* text_calls.cpp */
int WriteText(struct Document *pDoc, const struct WTEXT_WriteText_Args *pArgs, const char *szName);
int WriteBorderedText(struct Document *pDoc, const struct WTEXT_WriteBorderedText_Args *pArgs, const char *szName);
int InsertAutoText(struct Document *pDoc, const struct WINSERT_AutoText_Args *pArgs, const char *szName);
int InsertDateTime(struct Document *pDoc, const struct WINSERT_DateTime_Args *pArgs, const char *szName);
int InsertSymbol(struct Document *pDoc, const struct WINSERT_Symbol_Args *pArgs, const char *szName);
int InsertHyperLink(struct Document *pDoc, const struct WINSERT_HyperLink_Args *pArgs, const char *szName);

/* drawing_calls.cpp */
int AddShape(struct Document *pDoc, const struct WPARAGRAPH_AddShape_Args *pArgs, const char *szName);
int AddPicture(struct Document *pDoc, const struct WPARAGRAPH_AddPicture_Args *pArgs, const char *szName);

#endif
