/*
 * forward.h - TOLVANE_FORWARD: every call handed on to another tolvane.dll,
 * whose answers the journal records (forward.cpp).
 */
#ifndef STANDIN_FORWARD_H
#define STANDIN_FORWARD_H

#include "function_table.h"

/* As the stand-in is configured: the library of the setting's full path
   (NULL for none) is to be loaded at the first call; one loaded before is
   let go. */
void ForwardConfigure(const char *szPath);

/* Under the call lock: the other library's function fn, when calls are
   forwarded, else NULL.  The first call loads the library, or notes why it
   cannot, after which the stand-in answers alone. */
void *ForwardFunction(enum StandinFunction fn);

#endif
