/*
 * letter_demo - a formatted sample letter written into a freshly opened
 * document: sender line, date, address block, bordered text, a symbol, a
 * closing AutoText entry and a hyperlink.
 */
#include <string.h>

#include "shell.h"
#include "tolvane.h"

const char *const DemoLabels[4] = { "Letter", "Print", "", "Quit" };

/* The trailing spaces belong to the line: the date follows on it. */
static const char szSender[] = "The Warden"
                               "                                                "; /* 48 spaces */
static_assert(sizeof szSender - 1 == 58, "szSender is 58 characters");

/* The trailing spaces belong to the line: the reference follows on it. */
static const char szTown[] = "Sherwood"
                             "                                                   "; /* 51 spaces */
static_assert(sizeof szTown - 1 == 59, "szTown is 59 characters");

/* The two body sentences are joined in szLetterText before they are written. */
static const char szFirstOpening[] = "It has come to my attention that Nottingham Castle is in dire need";
static const char szFirstRest[] = " of refurbishment. And furthermore, that it will cost ";
static const char szSecondOpening[] = "Upon hearing this news I have rounded up my Merry Men";
static const char szSecondMiddle[] = " (all skilled workers) so we can cut down costs";
static const char szSecondEnd[] = " by doing some of the repair work ourselves.\n";
static_assert(sizeof szFirstOpening - 1 == 66, "szFirstOpening is 66 characters");
static_assert(sizeof szFirstRest - 1 == 54, "szFirstRest is 54 characters");
static_assert(sizeof szSecondOpening - 1 == 53, "szSecondOpening is 53 characters");
static_assert(sizeof szSecondMiddle - 1 == 47, "szSecondMiddle is 47 characters");
static_assert(sizeof szSecondEnd - 1 == 45, "szSecondEnd is 45 characters");

/* The library maker's web site, the target of the letter's hyperlink. */
static const char szMakerWebAddress[] = "https://www.brelvan.com/";

/* Copy and append never write past cbBuffer bytes, NUL included: a text
   that does not fit is cut short. */
static void CopyText(char *szBuffer, size_t cbBuffer, const char *szText)
{
    szBuffer[0] = '\0';
    strncat(szBuffer, szText, cbBuffer - 1);
}

static void AppendText(char *szBuffer, size_t cbBuffer, const char *szText)
{
    size_t cchHeld = strlen(szBuffer);
    strncat(szBuffer, szText, cbBuffer - 1 - cchHeld);
}

static void LetterScript(char *szLetterText, size_t cbLetterText)
{
    nDocOpen = WDOCUMENT_Open(0, 0, "");
    if (nDocOpen != 1)
        return;

    /* No result below stops the script. */
    nResult = WDOCUMENT_ChangeView(3);
    nResult = WFONT_SetRangeFont("Arial", 12, 0, 0xff, 1, 0, 0, 0, 1);
    nResult = WTEXT_WriteText(szSender);
    nResult = WFONT_SetColour(0xff0000);
    nResult = WINSERT_DateTime("dddd, dd MMMM yyyy", 0, 0);
    nResult = WFONT_SetColour(0xff);
    nResult = WTEXT_WriteText("\n1 Sherwood Forest\n");
    nResult = WTEXT_WriteText(szTown);
    nResult = WFONT_SetColour(0);
    nResult = WINSERT_AutoText("Reference:");
    nResult = WTEXT_WriteText(" KQREF6\n");
    nResult = WFONT_SetColour(0xff);
    nResult = WTEXT_WriteText("Nottingham\n");
    nResult = WTEXT_WriteText("NG21 9KS\n");
    nResult = WTEXT_WriteText("England\n");
    nResult = WPARAGRAPH_Insert();
    nResult = WFONT_SetColour(0xffff);
    nResult = WTEXT_WriteBorderedText("Nottingham\nCastle\n", 7, 0, 275, 0xcc00, 0xffff, 0, 1, 30, 30);
    nResult = WPARAGRAPH_Insert();
    nResult = WFONT_SetColour(0xcc44cc);
    nResult = WTEXT_WriteText("\nDear People of Nottingham,\n\n");
    CopyText(szLetterText, cbLetterText, szFirstOpening);
    AppendText(szLetterText, cbLetterText, szFirstRest);
    nResult = WTEXT_WriteText(szLetterText);
    /* The sentence goes on after the symbol. */
    nResult = WINSERT_Symbol(128, "Arial", 0, 0xff);
    nResult = WTEXT_WriteText("1 Million to carry out this work.\n");
    nResult = WPARAGRAPH_Insert();
    CopyText(szLetterText, cbLetterText, szSecondOpening);
    AppendText(szLetterText, cbLetterText, szSecondMiddle);
    AppendText(szLetterText, cbLetterText, szSecondEnd);
    nResult = WTEXT_WriteText(szLetterText);
    nResult = WPARAGRAPH_Insert();
    nResult = WINSERT_AutoText("Sincerely yours,");
    nResult = WPARAGRAPH_Add();
    nResult = WPARAGRAPH_Insert();
    nResult = WINSERT_HyperLink(szMakerWebAddress, "Under Construction", "brelvan website");

    /* The letter's document stays open, in nDocOpen, for Quit to close. */
}

void DemoCommand(HWND hButton)
{
    char szLetterText[256];

    if (hButton == hButton1) {
        LetterScript(szLetterText, sizeof szLetterText);
    } else if (hButton == hButton2) {
        nResult = WDOCUMENT_PrintCurrentPage();
    } else if (hButton == hButton3) {
        /* The blank button does nothing. */
    } else if (hButton == hButton4) {
        if (nDocOpen != 0)
            nResult = WDOCUMENT_Close();
        PostQuitMessage(0);
    }
}
