/*
 * own_document.c - a program of your own on the library: writes a short
 * note into a new document, asks whether to sign it, and closes the
 * document (which saves it).  Exits 0, or 1 when a call fails.
 */
#include <stdio.h>

#include "tolvane.h"

int main(void)
{
    int answer;

    if (!WDOCUMENT_Open(0, 0, "")) {
        fprintf(stderr, "own_document: no new document\n");
        return 1;
    }
    WFONT_SetSize(14);
    WTEXT_WriteText("Shopping list\n");
    WFONT_SetSize(11);
    WTEXT_WriteText("Bread, milk, apples.\n");
    /* 1 to 5: the item chosen; 0: the balloon was closed. */
    answer = WAGENT_SetUp("Sign the note?", 1, 0, "Yes", "No", "", "", "", 100, 100);
    if (answer == 1)
        WTEXT_WriteText("-- Sam\n");
    printf("own_document: answer %d\n", answer);
    return WDOCUMENT_Close() ? 0 : 1;
}
