/*
 * open_print_demo - the smallest use of the library: open an existing
 * document, print its current page.
 */
#include "shell.h"
#include "tolvane.h"

const char *const DemoLabels[4] = { "Open File", "Print", "", "Quit" };

static void OpenTestDocument(void)
{
    nDocOpen = WDOCUMENT_Open(0, 1, "C:\\Test.doc");
    /* An open that worked leaves the document to the library: Quit closes
       only what an odd result left behind. */
    if (nDocOpen == 1)
        nDocOpen = 0;
}

void DemoCommand(HWND hButton)
{
    if (hButton == hButton1) {
        OpenTestDocument();
    } else if (hButton == hButton2) {
        nResult = WDOCUMENT_PrintCurrentPage();
    } else if (hButton == hButton3) {
        nResult = WDOCUMENT_PrintCurrentPage();
    } else if (hButton == hButton4) {
        if (nDocOpen != 0)
            nResult = WDOCUMENT_Close();
        PostQuitMessage(0);
    }
}
