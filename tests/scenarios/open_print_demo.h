/* open_print_demo: open "C:\Test.doc", print, and what Quit closes. */
#include "scenario.h"

/* The path reaches the library with a single backslash, as the doubled one is only the C spelling.
   Opening an existing file passes 1 as the second argument, where the letter and shapes scripts
   pass 0 and no path. */
static const ExpectedCall open_print_open_file[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(1), TXT("C:\\Test.doc") } },
    END_OF_CALLS
};
/* Shared by buttons 2 and 3, which both print. */
static const ExpectedCall open_print_print[] = {
    { "WDOCUMENT_PrintCurrentPage" },
    END_OF_CALLS
};
/* Expected only when the latest open answered something other than 0 and 1, such as 2 or -1. */
static const ExpectedCall open_print_quit_closing[] = {
    { "WDOCUMENT_Close" },
    END_OF_CALLS
};
/* No call at all, the usual outcome of Quit in this demo, even after an open that answered 1. */
static const ExpectedCall open_print_nothing[] = {
    END_OF_CALLS
};

/* Quit makes no call here although a file was opened: no result is set for the open, and its
   default of 1 is not one that Quit closes. */
static const Step open_print_each_button_once[] = {
    { 1, open_print_open_file, NULL },
    { 2, open_print_print, NULL },
    { 3, open_print_print, NULL },
    { 4, open_print_nothing, NULL },
    END_OF_STEPS
};
/* No open has left a result behind, so there is nothing to close. */
static const Step open_print_quit_first[] = {
    { 4, open_print_nothing, NULL },
    END_OF_STEPS
};
/* An open that leaves an odd result behind is closed by Quit; 1 and 0 are not. */
static const Step open_print_open_then_quit_no_close[] = {
    { 1, open_print_open_file, NULL },
    { 4, open_print_nothing, NULL },
    END_OF_STEPS
};
/* Shared by the scenarios with results 2 and -1, so neither the sign nor the size matters. */
static const Step open_print_open_then_quit_closing[] = {
    { 1, open_print_open_file, NULL },
    { 4, open_print_quit_closing, NULL },
    END_OF_STEPS
};
/* Both print buttons pass the call on without an open before them, and printing leaves nothing for
   Quit to close. */
static const Step open_print_print_before_open[] = {
    { 2, open_print_print, NULL },
    { 3, open_print_print, NULL },
    { 2, open_print_print, NULL },
    { 4, open_print_nothing, NULL },
    END_OF_STEPS
};
/* Only the latest open counts for Quit. */
static const Step open_print_open_twice[] = {
    { 1, open_print_open_file, NULL },
    { 1, open_print_open_file, NULL },
    { 4, open_print_quit_closing, NULL },
    END_OF_STEPS
};
/* The opens answer 2 and then 1. The 2 alone would have made Quit close, but the later 1 replaces
   it. */
static const Step open_print_open_twice_latest_one[] = {
    { 1, open_print_open_file, NULL },
    { 1, open_print_open_file, NULL },
    { 4, open_print_nothing, NULL },
    END_OF_STEPS
};

/* The last two rows give the same two results in opposite order, which shows that Quit goes by the
   second open and not by whether any open answered 2. */
static const Scenario open_print_scenarios[] = {
    { "EachButtonOnce", NULL, open_print_each_button_once },
    { "QuitFirst", NULL, open_print_quit_first },
    { "OpenReturns1ThenQuit", "WDOCUMENT_Open=1", open_print_open_then_quit_no_close },
    { "OpenReturns0ThenQuit", "WDOCUMENT_Open=0", open_print_open_then_quit_no_close },
    { "OpenReturns2ThenQuit", "WDOCUMENT_Open=2", open_print_open_then_quit_closing },
    { "OpenReturnsMinus1ThenQuit", "WDOCUMENT_Open=-1", open_print_open_then_quit_closing },
    { "PrintBeforeAnyOpen", NULL, open_print_print_before_open },
    { "OpenReturns1Then2", "WDOCUMENT_Open=1,2", open_print_open_twice },
    { "OpenReturns2Then1", "WDOCUMENT_Open=2,1", open_print_open_twice_latest_one },
};

/* The steps number the buttons by their place in this label list, from 1 to 4. The scenario count
   comes from the array's size, so a new row needs no change here. */
static const DemoDefinition open_print_demo_definition = {
    "open_print_demo",
    { "Open File", "Print", "", "Quit" },
    open_print_scenarios,
    sizeof open_print_scenarios / sizeof open_print_scenarios[0],
};
