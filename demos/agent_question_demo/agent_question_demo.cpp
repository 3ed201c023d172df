/*
 * agent_question_demo - a multiple-choice question in the assistant's
 * balloon, asked with a document open, and the answer shown in a box.
 */
#include <stdlib.h>

#include "shell.h"
#include "tolvane.h"

const char *const DemoLabels[4] = { "Agent Q1", "Agent Q2", "", "Quit" };

/* Balloon formatting codes: {ul} underline on, {cf 2} colour 2, {ul 0} off. */
static const char szHeading[] = "{ul}{cf 2}What is your choice{ul 0}";

static_assert(sizeof szHeading - 1 == 35, "szHeading is 35 characters");

/* Opens a document, asks, shows the answer, closes.  The box has no owner, so
   a button pressed while it is up runs here again, nested inside this one. */
static void AskQuestion(HWND hButton)
{
    char szAnswer[24];

    nDocOpen = WDOCUMENT_Open(0, 0, "");
    /* An odd result stays in nDocOpen for Quit to close. */
    if (nDocOpen != 1)
        return;
    if (hButton == hButton1)
        nResult = WAGENT_SetUp(szHeading, 1, 0, "1 Red", "2 Green", "3 Orange", "4 Yellow", "5 White", 100, 100);
    else
        nResult = WAGENT_SetUp(szHeading, 3, 0, "1 One", "2 Two", "3 Three", "", "", 200, 200);
    _itoa(nResult, szAnswer, 10);
    MessageBoxA(NULL, szAnswer, "  Button Pressed", MB_SYSTEMMODAL | MB_ICONINFORMATION);
    nResult = WDOCUMENT_Close();
    nDocOpen = 0;
}

void DemoCommand(HWND hButton)
{
    if (hButton == hButton1) {
        AskQuestion(hButton);
    } else if (hButton == hButton2) {
        AskQuestion(hButton);
    } else if (hButton == hButton3) {
        /* The blank button does nothing. */
    } else if (hButton == hButton4) {
        if (nDocOpen != 0)
            nResult = WDOCUMENT_Close();
        PostQuitMessage(0);
    }
}
