/*
 * standard_colours.h - the sixteen standard colours, by the numbers
 * WFONT_SetColourIndex takes, with their names (standard_colours.cpp).
 * Portable: only the seam's colour type.
 */
#ifndef STANDIN_STANDARD_COLOURS_H
#define STANDIN_STANDARD_COLOURS_H

#include "seam.h"

#define DOC_STANDARD_COLOURS 16

/* The colour of a number from 0 to 15. */
DocColour DocStandardColour(int nIndex);
/* The name of a standard colour ("red"), NULL for any other. */
const char *DocColourName(DocColour cr);

#endif
