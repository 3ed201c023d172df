/* agent_question_demo: the two questions, the answer box, and what an open
   that does not return 1 leaves for Quit. */
#include "scenario.h"

/* A question: open, ask, (the box), close. */
static const ExpectedCall agent_question_q1[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    { "WAGENT_SetUp", { TXT("{ul}{cf 2}What is your choice{ul 0}"), NUM(1), NUM(0),
                        TXT("1 Red"), TXT("2 Green"), TXT("3 Orange"), TXT("4 Yellow"), TXT("5 White"),
                        NUM(100), NUM(100) } },
    { "WDOCUMENT_Close" },
    END_OF_CALLS
};
/* Items 4 and 5 are empty texts, not null pointers. */
static const ExpectedCall agent_question_q2[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    { "WAGENT_SetUp", { TXT("{ul}{cf 2}What is your choice{ul 0}"), NUM(3), NUM(0),
                        TXT("1 One"), TXT("2 Two"), TXT("3 Three"), TXT(""), TXT(""),
                        NUM(200), NUM(200) } },
    { "WDOCUMENT_Close" },
    END_OF_CALLS
};
/* An open that does not return 1 ends the press. */
static const ExpectedCall agent_question_open_only[] = {
    { "WDOCUMENT_Open", { NUM(0), NUM(0), TXT("") } },
    END_OF_CALLS
};
/* Quit makes this close itself when an earlier press stopped after an open that returned neither 1
   nor 0. */
static const ExpectedCall agent_question_quit_closing[] = {
    { "WDOCUMENT_Close" },
    END_OF_CALLS
};
/* Just the end mark: the press must make no call at all. It serves the blank button, and Quit when
   nothing is left to close. */
static const ExpectedCall agent_question_nothing[] = {
    END_OF_CALLS
};

/* A step gives the button's number, the calls its press must make and the answer shown after it,
   NULL where no answer is expected. */
static const Step agent_question_each_button_once[] = {
    { 1, agent_question_q1, "1" },
    { 2, agent_question_q2, "1" },
    { 3, agent_question_nothing, NULL },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* With no open before it, Quit must not close anything. */
static const Step agent_question_quit_first[] = {
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
static const Step agent_question_blank_button[] = {
    { 3, agent_question_nothing, NULL },
    { 3, agent_question_nothing, NULL },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* Whatever the balloon returns is shown in decimal, as it is. */
static const Step agent_question_answers_3_0_minus7[] = {
    { 1, agent_question_q1, "3" },
    { 2, agent_question_q2, "0" },
    { 1, agent_question_q1, "-7" },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* Question 2 is pressed first, so it takes the first answer in the script, the lowest signed
   32-bit number, and question 1 takes the highest. */
static const Step agent_question_answers_extremes[] = {
    { 2, agent_question_q2, "-2147483648" },
    { 1, agent_question_q1, "2147483647" },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* The second press opens and closes again for itself; nothing is carried over from the first. */
static const Step agent_question_q1_twice[] = {
    { 1, agent_question_q1, "1" },
    { 1, agent_question_q1, "1" },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* Also run with a close that returns 2: its result changes nothing, and Quit does not close a
   second time. */
static const Step agent_question_q2_then_quit[] = {
    { 2, agent_question_q2, "1" },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* An open that returns 0 leaves nothing behind, so Quit has no close to make. */
static const Step agent_question_q1_open_fails_no_close[] = {
    { 1, agent_question_open_only, NULL },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};
/* For opens that return 2 or -1: the press ends without an answer as after 0, but Quit then has to
   close. */
static const Step agent_question_q2_open_fails_closing[] = {
    { 2, agent_question_open_only, NULL },
    { 4, agent_question_quit_closing, NULL },
    END_OF_STEPS
};
/* A completed question clears what an odd open left behind. */
static const Step agent_question_odd_open_then_question[] = {
    { 1, agent_question_open_only, NULL },
    { 2, agent_question_q2, "1" },
    { 4, agent_question_nothing, NULL },
    END_OF_STEPS
};

/* The second field sets what a call returns, one value for each call in turn: with
   "WDOCUMENT_Open=2,1" the first press gets 2 and stops, the second gets 1 and asks its question.
   With NULL there, both questions are answered 1. */
static const Scenario agent_question_scenarios[] = {
    { "EachButtonOnce", NULL, agent_question_each_button_once },
    { "QuitFirst", NULL, agent_question_quit_first },
    { "BlankButtonDoesNothing", NULL, agent_question_blank_button },
    { "Answers3And0AndMinus7", "WAGENT_SetUp=3,0,-7", agent_question_answers_3_0_minus7 },
    { "AnswersAtTheEndsOf32Bits", "WAGENT_SetUp=-2147483648,2147483647", agent_question_answers_extremes },
    { "TwoQuestionsInARow", NULL, agent_question_q1_twice },
    { "Q2WithEmptyItemsThenQuit", NULL, agent_question_q2_then_quit },
    { "OpenReturns0ThenQuit", "WDOCUMENT_Open=0", agent_question_q1_open_fails_no_close },
    { "OpenReturns2ThenQuit", "WDOCUMENT_Open=2", agent_question_q2_open_fails_closing },
    { "OpenReturnsMinus1ThenQuit", "WDOCUMENT_Open=-1", agent_question_q2_open_fails_closing },
    { "OpenReturns2Then1ThenQuit", "WDOCUMENT_Open=2,1", agent_question_odd_open_then_question },
    { "CloseReturns2ThenQuit", "WDOCUMENT_Close=2", agent_question_q2_then_quit },
};

/* A label's place is the button number the steps use, counted from 1, so the empty third label is
   the blank button. The scenarios have no end mark; their count comes from the array's size. */
static const DemoDefinition agent_question_demo_definition = {
    "agent_question_demo",
    { "Agent Q1", "Agent Q2", "", "Quit" },
    agent_question_scenarios,
    sizeof agent_question_scenarios / sizeof agent_question_scenarios[0],
};
