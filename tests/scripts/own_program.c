/*
 * own_program.c - a person's own small program for run-program.sh's test:
 *   own_program TEXT CODE [ask]
 * writes TEXT into a new document and closes it (saving it), with "ask"
 * asks a question first and prints its answer, and exits with CODE.
 */
#include <stdio.h>
#include <stdlib.h>

#include "tolvane.h"

int main(int argc, char **argv)
{
    if (argc < 3)
        return 2;
    WDOCUMENT_Open(0, 0, "");
    WTEXT_WriteText(argv[1]);
    if (argc > 3)
        printf("answer %d\n", WAGENT_SetUp("Which one", 1, 0, "One", "Two", "", "", "", 100, 100));
    WDOCUMENT_Close();
    return atoi(argv[2]);
}
