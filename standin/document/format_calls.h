/*
 * format_calls.h - the handlers of the calls that set how text looks and how
 * the document is kept (format_calls.cpp), as the table names them: 1 done,
 * or 0 refused with a note.
 */
#ifndef STANDIN_FORMAT_CALLS_H
#define STANDIN_FORMAT_CALLS_H

#include "standin.h"

struct Document;

/* WSETTING_SetOnOff's settings. */
enum {
    SETTING_HYPHENATION = 12,
    SETTING_WIDOW_CONTROL = 13,
    SETTING_CHECK_SPELLING = 42,
};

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

#endif
