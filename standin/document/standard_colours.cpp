/*
 * standard_colours.cpp - the sixteen standard colours, in the order of a
 * 4-bit palette, and the names docs/documents.md gives them.
 */
#include "standard_colours.h"

#include <stddef.h>

// One constant table serves both lookups: an index goes straight to its colour, while a name is
// found by walking the rows for an equal colour. The row order is the numbering callers use, so
// moving a row changes what their numbers mean.
static const struct {
    DocColour cr;
    const char *szName;
} aColours[DOC_STANDARD_COLOURS] = {
    { DOC_RGB(0, 0, 0), "black" }, { DOC_RGB(128, 0, 0), "maroon" }, { DOC_RGB(0, 128, 0), "green" },
    { DOC_RGB(128, 128, 0), "olive" }, { DOC_RGB(0, 0, 128), "navy" }, { DOC_RGB(128, 0, 128), "purple" },
    { DOC_RGB(0, 128, 128), "teal" }, { DOC_RGB(192, 192, 192), "silver" }, { DOC_RGB(128, 128, 128), "grey" },
    { DOC_RGB(255, 0, 0), "red" }, { DOC_RGB(0, 255, 0), "lime" }, { DOC_RGB(255, 255, 0), "yellow" },
    { DOC_RGB(0, 0, 255), "blue" }, { DOC_RGB(255, 0, 255), "magenta" }, { DOC_RGB(0, 255, 255), "cyan" },
    { DOC_RGB(255, 255, 255), "white" },
};

DocColour DocStandardColour(int nIndex)
{
    // Not range-checked: the caller keeps nIndex within 0 to 15.
    return aColours[nIndex].cr;
}

const char *DocColourName(DocColour cr)
{
    for (int i = 0; i < DOC_STANDARD_COLOURS; i++)
        if (aColours[i].cr == cr)
            return aColours[i].szName;
    // Only exact matches have names: DOC_RGB(254, 0, 0) ends here.
    return NULL;
}
