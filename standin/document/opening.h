/* opening.h - the handler of WDOCUMENT_Open (opening.cpp). */
#ifndef STANDIN_OPENING_H
#define STANDIN_OPENING_H

#include "standin.h"

/* The table names it; it has no document to go to. */
void OpenCall(const struct WDOCUMENT_Open_Args *pArgs, int *pnResult, int bScripted);

#endif
