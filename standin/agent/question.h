/*
 * question.h - WAGENT_SetUp's question balloon, asked on the calling thread.
 */
#ifndef QUESTION_H
#define QUESTION_H

#include <windows.h>

/* Asks the question of WAGENT_SetUp's arguments and answers the item chosen
   in *pnChoice, 0 for none; FALSE if no balloon could be shown. */
BOOL QuestionAsk(const char *szHeading, int nIcon, const char *const aszItem[5], int x, int y, int *pnChoice);

#endif
