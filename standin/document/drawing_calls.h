/*
 * drawing_calls.h - the handlers of the calls that add shapes and pictures
 * (drawing_calls.cpp), as the table names them: 1 done, or 0 refused with
 * a note.
 */
#ifndef STANDIN_DRAWING_CALLS_H
#define STANDIN_DRAWING_CALLS_H

#include "standin.h"

struct Document;

int AddShape(struct Document *pDoc, const struct WPARAGRAPH_AddShape_Args *pArgs, const char *szName);
int AddPicture(struct Document *pDoc, const struct WPARAGRAPH_AddPicture_Args *pArgs, const char *szName);

#endif
