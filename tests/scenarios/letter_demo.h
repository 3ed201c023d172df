/* letter_demo: the Letter script, Print, the blank button, and what Quit closes. */
#include "scenario.h"

/* Colours and other hex values of the program are written here in decimal,
   so that the two spellings check each other. */

/* The texts whose length is easy to get wrong: trailing spaces count, and the
   two body texts are joined by the program, so they are given here whole. */
static const char letter_text_sender[] = "The Warden                                                ";
static const char letter_text_town[] = "Sherwood                                                   ";
static const char letter_text_first_body[] =
    "It has come to my attention that Nottingham Castle is in dire need of refurbishment. And furthermore, that it will cost ";
static const char letter_text_second_body[] =
    "Upon hearing this news I have rounded up my Merry Men (all skilled workers) so we can cut down costs by doing some of the repair work ourselves.\n";
static_assert(sizeof letter_text_sender - 1 == 58, "10 letters and 48 spaces");
static_assert(sizeof letter_text_town - 1 == 59, "8 letters and 51 spaces");
static_assert(sizeof letter_text_first_body - 1 == 120, "66 + 54 characters");
static_assert(sizeof letter_text_second_body - 1 == 145, "53 + 47 + 45 characters");

static const ExpectedCall letter_press_completed[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    { "WDOCUMENT_ChangeView", { NUM(3) } },
    { "WFONT_SetRangeFont", { TXT("Arial"), NUM(12), NUM(0), NUM(255), NUM(1), NUM(0), NUM(0), NUM(0), NUM(1) } },
    { "WTEXT_WriteText", { TXT(letter_text_sender) } },
    { "WFONT_SetColour", { NUM(16711680) } },
    { "WINSERT_DateTime", { TXT("dddd, dd MMMM yyyy"), NUM(0), NUM(0) } },
    { "WFONT_SetColour", { NUM(255) } },
    { "WTEXT_WriteText", { TXT("\n1 Sherwood Forest\n") } },
    { "WTEXT_WriteText", { TXT(letter_text_town) } },
    { "WFONT_SetColour", { NUM(0) } },
    { "WINSERT_AutoText", { TXT("Reference:") } },
    { "WTEXT_WriteText", { TXT(" KQREF6\n") } },
    { "WFONT_SetColour", { NUM(255) } },
    { "WTEXT_WriteText", { TXT("Nottingham\n") } },
    { "WTEXT_WriteText", { TXT("NG21 9KS\n") } },
    { "WTEXT_WriteText", { TXT("England\n") } },
    { "WPARAGRAPH_Insert" },
    { "WFONT_SetColour", { NUM(65535) } },
    { "WTEXT_WriteBorderedText", { TXT("Nottingham\nCastle\n"), NUM(7), NUM(0), NUM(275), NUM(52224), NUM(65535), NUM(0), NUM(1), NUM(30), NUM(30) } },
    { "WPARAGRAPH_Insert" },
    { "WFONT_SetColour", { NUM(13386956) } },
    { "WTEXT_WriteText", { TXT("\nDear People of Nottingham,\n\n") } },
    { "WTEXT_WriteText", { TXT(letter_text_first_body) } },
    { "WINSERT_Symbol", { NUM(128), TXT("Arial"), NUM(0), NUM(255) } },
    { "WTEXT_WriteText", { TXT("1 Million to carry out this work.\n") } },
    { "WPARAGRAPH_Insert" },
    { "WTEXT_WriteText", { TXT(letter_text_second_body) } },
    { "WPARAGRAPH_Insert" },
    { "WINSERT_AutoText", { TXT("Sincerely yours,") } },
    { "WPARAGRAPH_Add" },
    { "WPARAGRAPH_Insert" },
    { "WINSERT_HyperLink", { TXT("https://www.brelvan.com/"), TXT("Under Construction"), TXT("brelvan website") } },
    END_OF_CALLS
};
/* An open that does not answer 1 ends the press. */
static const ExpectedCall letter_open_only[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    END_OF_CALLS
};
static const ExpectedCall letter_print[] = {
    { "WDOCUMENT_PrintCurrentPage" },
    END_OF_CALLS
};
static const ExpectedCall letter_quit_closing[] = {
    { "WDOCUMENT_Close" },
    END_OF_CALLS
};
static const ExpectedCall letter_nothing[] = {
    END_OF_CALLS
};

/* The stand-in's open answers 1 unless told otherwise; the blank button
   leaves the letter's document open for Quit. */
static const Step letter_each_button_once[] = {
    { 1, letter_press_completed, NULL },
    { 2, letter_print, NULL },
    { 3, letter_nothing, NULL },
    { 4, letter_quit_closing, NULL },
    END_OF_STEPS
};
static const Step letter_quit_first[] = {
    { 4, letter_nothing, NULL },
    END_OF_STEPS
};
/* A completed letter keeps its document open until Quit. */
static const Step letter_completed_then_quit[] = {
    { 1, letter_press_completed, NULL },
    { 4, letter_quit_closing, NULL },
    END_OF_STEPS
};
/* Quit closes whenever the latest open answered anything but 0. */
static const Step letter_open_only_then_quit_no_close[] = {
    { 1, letter_open_only, NULL },
    { 4, letter_nothing, NULL },
    END_OF_STEPS
};
static const Step letter_open_only_then_quit_closing[] = {
    { 1, letter_open_only, NULL },
    { 4, letter_quit_closing, NULL },
    END_OF_STEPS
};
/* Nothing remembers an earlier letter, and Quit closes once however many. */
static const Step letter_completed_twice[] = {
    { 1, letter_press_completed, NULL },
    { 1, letter_press_completed, NULL },
    { 4, letter_quit_closing, NULL },
    END_OF_STEPS
};
/* Only the latest open counts for Quit. */
static const Step letter_completed_then_open_only_no_close[] = {
    { 1, letter_press_completed, NULL },
    { 1, letter_open_only, NULL },
    { 4, letter_nothing, NULL },
    END_OF_STEPS
};
/* Print does not look at the open flag. */
static const Step letter_print_before_open[] = {
    { 2, letter_print, NULL },
    { 4, letter_nothing, NULL },
    END_OF_STEPS
};
static const Step letter_blank_button[] = {
    { 3, letter_nothing, NULL },
    { 4, letter_nothing, NULL },
    END_OF_STEPS
};

static const Scenario letter_scenarios[] = {
    { "EachButtonOnce", NULL, letter_each_button_once },
    { "QuitFirst", NULL, letter_quit_first },
    { "OpenReturns1ThenQuit", "WDOCUMENT_Open=1", letter_completed_then_quit },
    { "OpenReturns0ThenQuit", "WDOCUMENT_Open=0", letter_open_only_then_quit_no_close },
    { "OpenReturns2ThenQuit", "WDOCUMENT_Open=2", letter_open_only_then_quit_closing },
    { "OpenReturnsMinus1ThenQuit", "WDOCUMENT_Open=-1", letter_open_only_then_quit_closing },
    { "TwoCompletedLetters", "WDOCUMENT_Open=1", letter_completed_twice },
    { "CompletedThenOpenReturns0", "WDOCUMENT_Open=1,0", letter_completed_then_open_only_no_close },
    { "PrintBeforeAnyOpen", NULL, letter_print_before_open },
    { "BlankButtonDoesNothing", NULL, letter_blank_button },
};

static const DemoDefinition letter_demo_definition = {
    "letter_demo",
    { "Letter", "Print", "", "Quit" },
    letter_scenarios,
    sizeof letter_scenarios / sizeof letter_scenarios[0],
};
