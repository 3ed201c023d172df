/*
 * shapes_demo - fonts, alignments, four shapes with text standing around
 * them, and a picture, written into a freshly opened document.
 */
#include "shell.h"
#include "tolvane.h"

const char *const DemoLabels[4] = { "Shapes", "Print", "", "Quit" };

/* Misspelt on purpose: the line after it points at the mistake. */
static const char szMisspelt[] = "Justifie\n\n";
static_assert(sizeof szMisspelt - 1 == 10, "szMisspelt is 10 characters");

/* The gap leaves room for the shape that stands in front of the text. */
static const char szInFront[] = "This"
                                "            " /* 12 spaces */
                                "shows the shape In-Front of the text.\n\n";
static_assert(sizeof szInFront - 1 == 55, "szInFront is 55 characters");

/* Whether the picture is there is the library's business, not ours. */
static const char szPictureFile[] = "c:\\crest.jpg";

static void ShapesScript(void)
{
    nDocOpen = WDOCUMENT_Open(0, 0, "");
    if (nDocOpen != 1)
        return;

    /* No result below stops the script. */
    nResult = WSETTING_SetOnOff(42, 1, 0);
    nResult = WDOCUMENT_ChangeView(3);
    nResult = WFONT_SetRangeFont("Arial", 24, 0, 0xff, 0, 0, 0, 0, 1);
    nResult = WTEXT_WriteText(szMisspelt);
    nResult = WFONT_SetName("Bookman Old Style");
    nResult = WFONT_SetOnOff(1, 1);
    nResult = WFONT_SetOnOff(6, 1);
    nResult = WFONT_SetSize(28);
    nResult = WFONT_SetColourIndex(11);
    nResult = WTEXT_WriteText("Spelling Mistake Above!");
    nResult = WPARAGRAPH_Add();
    nResult = WFONT_SetFont("Times New Roman", 14, 0, 0xff0000, 0, 0, 0, 0, 1);
    nResult = WPARAGRAPH_Align(1);
    nResult = WPARAGRAPH_Insert();
    nResult = WTEXT_WriteText("Chapter 1");
    nResult = WPARAGRAPH_Add();
    nResult = WFONT_SetFont("Comic Sans MS", 12, 0, 0xff0000, 0, 0, 0, 0, 1);
    nResult = WPARAGRAPH_Align(0);
    nResult = WPARAGRAPH_Insert();
    nResult = WPARAGRAPH_AddShape(17, 0, 0, 50, 50, 0, 1, 0xff, 0xffff, 0);
    nResult = WTEXT_WriteText("This example shows the normal left-hand alignment of text\n");
    nResult = WTEXT_WriteText("with the shape.\n");
    nResult = WPARAGRAPH_Insert();
    nResult = WPARAGRAPH_Align(2);
    nResult = WPARAGRAPH_AddShape(17, 150, 10, 50, 50, 3, 1, 0xff, 0xffff, 1);
    nResult = WTEXT_WriteText(szInFront);
    nResult = WPARAGRAPH_Insert();
    nResult = WPARAGRAPH_Align(0);
    nResult = WPARAGRAPH_AddShape(17, 170, 20, 50, 50, 1, 0, 0xff, 0xffff, 0);
    nResult = WTEXT_WriteText("This example shows the text on both side of the shape.\n");
    nResult = WTEXT_WriteText("I will write another two lines of text so that you can\n");
    nResult = WTEXT_WriteText("see the effect properly.\n\n");
    nResult = WPARAGRAPH_Insert();
    nResult = WPARAGRAPH_AddPicture(szPictureFile, 0, 1, 148, 0, 70, 70, 1, 0);
    nResult = WTEXT_WriteText("This example shows the text on both side of the picture.\n");
    nResult = WPARAGRAPH_Add();
    nResult = WPARAGRAPH_Add();
    nResult = WPARAGRAPH_AddShape(17, 170, 40, 50, 50, 4, 0, 0xff, 0xffff, 1);
    nResult = WTEXT_WriteText("This example shows the text on the top line (above the shape)\n");
    nResult = WTEXT_WriteText("and on the bottom line (below the shape).\n\n");

    /* The finished document stays with the user: Quit closes only what an
       odd open result left behind. */
    nDocOpen = 0;
}

void DemoCommand(HWND hButton)
{
    if (hButton == hButton1) {
        ShapesScript();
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
