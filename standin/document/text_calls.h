/*
 * text_calls.h - the handlers of the calls that put text into a document
 * (text_calls.cpp), as the table names them: 1 done, or 0 refused with a
 * note.
 */
#ifndef STANDIN_TEXT_CALLS_H
#define STANDIN_TEXT_CALLS_H

#include "standin.h"

struct Document;

int WriteText(struct Document *pDoc, const struct WTEXT_WriteText_Args *pArgs, const char *szName);
int WriteBorderedText(struct Document *pDoc, const struct WTEXT_WriteBorderedText_Args *pArgs, const char *szName);
int InsertAutoText(struct Document *pDoc, const struct WINSERT_AutoText_Args *pArgs, const char *szName);
int InsertDateTime(struct Document *pDoc, const struct WINSERT_DateTime_Args *pArgs, const char *szName);
int InsertSymbol(struct Document *pDoc, const struct WINSERT_Symbol_Args *pArgs, const char *szName);
int InsertHyperLink(struct Document *pDoc, const struct WINSERT_HyperLink_Args *pArgs, const char *szName);

#endif
