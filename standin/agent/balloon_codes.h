/*
 * balloon_codes.h - the formatting codes of the question balloon's heading.
 *
 * A code stands in braces: {ul} (or {ul 1}) underlines what follows, {ul 0}
 * stops underlining, {cf N} writes what follows in colour N of a small fixed
 * table.  What is left is the heading as shown, in runs of one look.
 */
#ifndef BALLOON_CODES_H
#define BALLOON_CODES_H

#define BALLOON_COLOURS 8
/* The colours {cf 0} to {cf 7} select, as 0x00bbggrr; 0 is the plain text's. */
extern const unsigned long aBalloonColour[BALLOON_COLOURS];

struct BalloonRun {
    int ichStart;       /* where it starts in the shown text */
    int cch;
    int bUnderline;
    int nColour;        /* index into aBalloonColour */
};

/*
 * Splits szText (NULL reads as empty).  szShown receives every run one after
 * another and a NUL (it needs strlen(szText) + 1 bytes); aRun needs room for
 * strlen(szText) + 1 runs.  Answers the number of runs.
 *
 * "{name}" or "{name N}", name made of letters (any case) and N a whole
 * number, is a code: one the balloon does not know, or a colour past the
 * table, does nothing.  Any other brace, a lone one or one left open,
 * shows as itself.
 */
int BalloonParse(const char *szText, char *szShown, struct BalloonRun *aRun);

#endif
