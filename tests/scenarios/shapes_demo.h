/* shapes_demo: the Shapes script, the two print buttons, and what Quit closes. */
#include "scenario.h"

/* Colours and other hex values of the program are written here in decimal,
   so that the two spellings check each other. */

/* The texts whose length is easy to get wrong: spaces and line feeds count. */
static const char shapes_text_misspelt[] = "Justifie\n\n";
/* The run of 12 spaces is part of the text the program writes; closing it up would break the match
   with the script. */
static const char shapes_text_in_front[] = "This            shows the shape In-Front of the text.\n\n";
/* The size of a char array includes the ending null, hence the 1 taken off: 8 letters and 2 line
   feeds make 10, held in 11 bytes. */
static_assert(sizeof shapes_text_misspelt - 1 == 10, "8 letters and 2 line feeds");
/* The 37 characters run from "shows" to the full stop, with their single spaces counted: 4 + 12 +
   37 + 2 = 55. */
static_assert(sizeof shapes_text_in_front - 1 == 55, "4 letters, 12 spaces, 37 characters, 2 line feeds");

/* The whole script, in the order of its calls; it follows only an open that answered 1. The
   misspelt word has to stay as it is, because the next text written points back to it. Four shapes
   and one picture are added, each followed by text about how that text lies around it. The shapes
   share most of their arguments, so compare the position and the values after the two 50s when
   changing one. In decimal, 16711680 is 0xff0000, 65535 is 0xffff and 255 is 0xff. */
static const ExpectedCall shapes_press_completed[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    { "WSETTING_SetOnOff", { NUM(42), NUM(1), NUM(0) } },
    { "WDOCUMENT_ChangeView", { NUM(3) } },
    { "WFONT_SetRangeFont", { TXT("Arial"), NUM(24), NUM(0), NUM(255), NUM(0), NUM(0), NUM(0), NUM(0), NUM(1) } },
    { "WTEXT_WriteText", { TXT(shapes_text_misspelt) } },
    { "WFONT_SetName", { TXT("Bookman Old Style") } },
    { "WFONT_SetOnOff", { NUM(1), NUM(1) } },
    { "WFONT_SetOnOff", { NUM(6), NUM(1) } },
    { "WFONT_SetSize", { NUM(28) } },
    { "WFONT_SetColourIndex", { NUM(11) } },
    { "WTEXT_WriteText", { TXT("Spelling Mistake Above!") } },
    { "WPARAGRAPH_Add" },
    { "WFONT_SetFont", { TXT("Times New Roman"), NUM(14), NUM(0), NUM(16711680), NUM(0), NUM(0), NUM(0), NUM(0), NUM(1) } },
    { "WPARAGRAPH_Align", { NUM(1) } },
    { "WPARAGRAPH_Insert" },
    { "WTEXT_WriteText", { TXT("Chapter 1") } },
    { "WPARAGRAPH_Add" },
    { "WFONT_SetFont", { TXT("Comic Sans MS"), NUM(12), NUM(0), NUM(16711680), NUM(0), NUM(0), NUM(0), NUM(0), NUM(1) } },
    { "WPARAGRAPH_Align", { NUM(0) } },
    { "WPARAGRAPH_Insert" },
    { "WPARAGRAPH_AddShape", { NUM(17), NUM(0), NUM(0), NUM(50), NUM(50), NUM(0), NUM(1), NUM(255), NUM(65535), NUM(0) } },
    { "WTEXT_WriteText", { TXT("This example shows the normal left-hand alignment of text\n") } },
    { "WTEXT_WriteText", { TXT("with the shape.\n") } },
    { "WPARAGRAPH_Insert" },
    { "WPARAGRAPH_Align", { NUM(2) } },
    { "WPARAGRAPH_AddShape", { NUM(17), NUM(150), NUM(10), NUM(50), NUM(50), NUM(3), NUM(1), NUM(255), NUM(65535), NUM(1) } },
    { "WTEXT_WriteText", { TXT(shapes_text_in_front) } },
    { "WPARAGRAPH_Insert" },
    { "WPARAGRAPH_Align", { NUM(0) } },
    { "WPARAGRAPH_AddShape", { NUM(17), NUM(170), NUM(20), NUM(50), NUM(50), NUM(1), NUM(0), NUM(255), NUM(65535), NUM(0) } },
    { "WTEXT_WriteText", { TXT("This example shows the text on both side of the shape.\n") } },
    { "WTEXT_WriteText", { TXT("I will write another two lines of text so that you can\n") } },
    { "WTEXT_WriteText", { TXT("see the effect properly.\n\n") } },
    { "WPARAGRAPH_Insert" },
    { "WPARAGRAPH_AddPicture", { TXT("c:\\crest.jpg"), NUM(0), NUM(1), NUM(148), NUM(0), NUM(70), NUM(70), NUM(1), NUM(0) } },
    { "WTEXT_WriteText", { TXT("This example shows the text on both side of the picture.\n") } },
    { "WPARAGRAPH_Add" },
    { "WPARAGRAPH_Add" },
    { "WPARAGRAPH_AddShape", { NUM(17), NUM(170), NUM(40), NUM(50), NUM(50), NUM(4), NUM(0), NUM(255), NUM(65535), NUM(1) } },
    { "WTEXT_WriteText", { TXT("This example shows the text on the top line (above the shape)\n") } },
    { "WTEXT_WriteText", { TXT("and on the bottom line (below the shape).\n\n") } },
    END_OF_CALLS
};
/* An open that does not answer 1 ends the press. */
static const ExpectedCall shapes_open_only[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    END_OF_CALLS
};
/* Used for buttons 2 and 3 alike, and expected whether or not a document was opened before. */
static const ExpectedCall shapes_print[] = {
    { "WDOCUMENT_PrintCurrentPage" },
    END_OF_CALLS
};
/* Reached only when the latest open answered neither 0 nor 1, for instance 2 or -1. Such an open
   also cuts the script short after its first call, so this close never follows a completed script
   directly. */
static const ExpectedCall shapes_quit_closing[] = {
    { "WDOCUMENT_Close" },
    END_OF_CALLS
};
/* Quit gives this empty list in three cases: no open was made, the open answered 0, or the latest
   script ran to its end. */
static const ExpectedCall shapes_nothing[] = {
    END_OF_CALLS
};

/* The stand-in's open answers 1 unless told otherwise. */
static const Step shapes_each_button_once[] = {
    { 1, shapes_press_completed, NULL },
    { 2, shapes_print, NULL },
    { 3, shapes_print, NULL },
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};
/* No open was made, so Quit has no result to act on. */
static const Step shapes_quit_first[] = {
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};
/* A completed script clears the open flag: Quit closes nothing. */
static const Step shapes_completed_then_quit[] = {
    { 1, shapes_press_completed, NULL },
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};
/* Quit closes only what an open other than 0 and 1 left behind. */
static const Step shapes_open_only_then_quit_no_close[] = {
    { 1, shapes_open_only, NULL },
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};
/* Used for 2 and for -1. The press stops after the open because the answer is not 1, yet Quit
   closes because it is not 0 either: the two tests are separate. */
static const Step shapes_open_only_then_quit_closing[] = {
    { 1, shapes_open_only, NULL },
    { 4, shapes_quit_closing, NULL },
    END_OF_STEPS
};
/* Nothing remembers an earlier press: each one runs the whole script. */
static const Step shapes_completed_twice[] = {
    { 1, shapes_press_completed, NULL },
    { 1, shapes_press_completed, NULL },
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};
/* Only the latest open counts for Quit. */
static const Step shapes_completed_then_open_only_closing[] = {
    { 1, shapes_press_completed, NULL },
    { 1, shapes_open_only, NULL },
    { 4, shapes_quit_closing, NULL },
    END_OF_STEPS
};
/* Printing does not look at the open flag. */
static const Step shapes_print_before_open[] = {
    { 2, shapes_print, NULL },
    { 2, shapes_print, NULL },
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};
/* Button 3 makes the same call as button 2, and does so without an open. In the letter demo the
   button in this place makes no call. */
static const Step shapes_blank_button_prints[] = {
    { 3, shapes_print, NULL },
    { 4, shapes_nothing, NULL },
    END_OF_STEPS
};

/* The results drive two decisions at once, how far the script goes and whether Quit closes. With 1
   it completes and Quit closes nothing; with 0 it stops and Quit closes nothing; with 2 or -1 it
   stops and Quit closes. In the row with 1,2 the first press completes and the second stops after
   its open, leaving the 2 for Quit. A row's steps must therefore be chosen to fit its results. */
static const Scenario shapes_scenarios[] = {
    { "EachButtonOnce", NULL, shapes_each_button_once },
    { "QuitFirst", NULL, shapes_quit_first },
    { "OpenReturns1ThenQuit", "WDOCUMENT_Open=1", shapes_completed_then_quit },
    { "OpenReturns0ThenQuit", "WDOCUMENT_Open=0", shapes_open_only_then_quit_no_close },
    { "OpenReturns2ThenQuit", "WDOCUMENT_Open=2", shapes_open_only_then_quit_closing },
    { "OpenReturnsMinus1ThenQuit", "WDOCUMENT_Open=-1", shapes_open_only_then_quit_closing },
    { "TwoCompletedScripts", "WDOCUMENT_Open=1", shapes_completed_twice },
    { "CompletedThenOpenReturns2", "WDOCUMENT_Open=1,2", shapes_completed_then_open_only_closing },
    { "PrintBeforeAnyOpen", NULL, shapes_print_before_open },
    { "BlankButtonPrints", NULL, shapes_blank_button_prints },
};

/* A label's place in this list is the button number in the steps, so Shapes is 1 and Quit is 4.
   The count is taken from the array, which must stay a real array here: sizeof on a pointer would
   give a wrong number. */
static const DemoDefinition shapes_demo_definition = {
    "shapes_demo",
    { "Shapes", "Print", "", "Quit" },
    shapes_scenarios,
    sizeof shapes_scenarios / sizeof shapes_scenarios[0],
};
