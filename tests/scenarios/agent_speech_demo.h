/* agent_speech_demo: the agent scripts, what each result changes (nothing but
   Quit's close), and the animation loop. */
#include "scenario.h"

static const ExpectedCall agent_speech_speak[] = {
    { "SPEECH_Open", { TXT("merlin") } },
    { "AGENT_Animate", { NUM(2) } },
    { "AGENT_Speak", { TXT("\\chr=\"whisper\"\\Please speak very quietly whilst in the Library"), NUM(1) } },
    { "AGENT_MoveTo", { NUM(300), NUM(300) } },
    { "AGENT_Animate", { NUM(8) } },
    { "AGENT_Speak", { TXT("\\chr=\"whisper\"\\Hello!\\chr=\"normal\"\\I am out of the Library now"), NUM(1) } },
    { "AGENT_MoveTo", { NUM(30), NUM(30) } },
    { "AGENT_Speak", { TXT("For 2 seconds, I will PAUSE\\pau=2000\\for thought"), NUM(1) } },
    { "AGENT_Animate", { NUM(5) } },
    { "AGENT_MoveTo", { NUM(200), NUM(200) } },
    { "AGENT_GestureAt", { NUM(200), NUM(200) } },
    { "AGENT_MoveTo", { NUM(200), NUM(200) } },
    { "AGENT_ShowPopupMenu", { NUM(200), NUM(200) } },
    END_OF_CALLS
};
/* The hide comes before the open; then animations 1 to 39, never 0 or 40. */
static const ExpectedCall agent_speech_think[] = {
    { "AGENT_Hide", { NUM(1), NUM(1) } },
    { "SPEECH_Open", { TXT("merlin") } },
    { "AGENT_Think", { TXT("Think about it!...."), NUM(1) } },
    { "AGENT_Animate", { NUM(1) } },
    { "AGENT_Animate", { NUM(2) } },
    { "AGENT_Animate", { NUM(3) } },
    { "AGENT_Animate", { NUM(4) } },
    { "AGENT_Animate", { NUM(5) } },
    { "AGENT_Animate", { NUM(6) } },
    { "AGENT_Animate", { NUM(7) } },
    { "AGENT_Animate", { NUM(8) } },
    { "AGENT_Animate", { NUM(9) } },
    { "AGENT_Animate", { NUM(10) } },
    { "AGENT_Animate", { NUM(11) } },
    { "AGENT_Animate", { NUM(12) } },
    { "AGENT_Animate", { NUM(13) } },
    { "AGENT_Animate", { NUM(14) } },
    { "AGENT_Animate", { NUM(15) } },
    { "AGENT_Animate", { NUM(16) } },
    { "AGENT_Animate", { NUM(17) } },
    { "AGENT_Animate", { NUM(18) } },
    { "AGENT_Animate", { NUM(19) } },
    { "AGENT_Animate", { NUM(20) } },
    { "AGENT_Animate", { NUM(21) } },
    { "AGENT_Animate", { NUM(22) } },
    { "AGENT_Animate", { NUM(23) } },
    { "AGENT_Animate", { NUM(24) } },
    { "AGENT_Animate", { NUM(25) } },
    { "AGENT_Animate", { NUM(26) } },
    { "AGENT_Animate", { NUM(27) } },
    { "AGENT_Animate", { NUM(28) } },
    { "AGENT_Animate", { NUM(29) } },
    { "AGENT_Animate", { NUM(30) } },
    { "AGENT_Animate", { NUM(31) } },
    { "AGENT_Animate", { NUM(32) } },
    { "AGENT_Animate", { NUM(33) } },
    { "AGENT_Animate", { NUM(34) } },
    { "AGENT_Animate", { NUM(35) } },
    { "AGENT_Animate", { NUM(36) } },
    { "AGENT_Animate", { NUM(37) } },
    { "AGENT_Animate", { NUM(38) } },
    { "AGENT_Animate", { NUM(39) } },
    END_OF_CALLS
};
/* The call is expected whether or not an agent was opened earlier, so the one list serves both
   cases. */
static const ExpectedCall agent_speech_stop_animation[] = {
    { "SPEECH_StopAnimation" },
    END_OF_CALLS
};
/* One close is all that Quit makes, however many opens came before: Speak and then Think open
   twice, yet this single call follows. An open result of -1 leads here as well, while 0 leads to
   the empty list below. */
static const ExpectedCall agent_speech_quit_closing[] = {
    { "SPEECH_Close" },
    END_OF_CALLS
};
/* The terminator alone means that the press makes no call. The lists carry no count of their own,
   so even an empty one needs END_OF_CALLS to show where it stops. */
static const ExpectedCall agent_speech_nothing[] = {
    END_OF_CALLS
};

/* The number in a step is the button's place in the label list of the definition below, counted
   from 1, so 4 is Quit. The steps of a scenario share one run of the program: what Quit does in
   the last step depends on the opens made in the earlier ones. */
static const Step agent_speech_each_button_once[] = {
    { 1, agent_speech_speak, NULL },
    { 2, agent_speech_think, NULL },
    { 3, agent_speech_stop_animation, NULL },
    { 4, agent_speech_quit_closing, NULL },
    END_OF_STEPS
};
/* Without any open before it, Quit has nothing to close. */
static const Step agent_speech_quit_first[] = {
    { 4, agent_speech_nothing, NULL },
    END_OF_STEPS
};
/* Each press opens again, and nothing closes between presses. */
static const Step agent_speech_speak_twice[] = {
    { 1, agent_speech_speak, NULL },
    { 1, agent_speech_speak, NULL },
    { 4, agent_speech_quit_closing, NULL },
    END_OF_STEPS
};
/* Used with an open result of -1: the script still runs to its end, and Quit closes because the
   result is not 0. */
static const Step agent_speech_speak_then_quit_closing[] = {
    { 1, agent_speech_speak, NULL },
    { 4, agent_speech_quit_closing, NULL },
    END_OF_STEPS
};
/* Here the hide is the very first call of the run, before any agent was opened, so Think must not
   rely on an earlier Speak. */
static const Step agent_speech_think_first[] = {
    { 2, agent_speech_think, NULL },
    { 4, agent_speech_quit_closing, NULL },
    END_OF_STEPS
};
/* The second loop starts from 1 again. */
static const Step agent_speech_think_twice[] = {
    { 2, agent_speech_think, NULL },
    { 2, agent_speech_think, NULL },
    { 4, agent_speech_quit_closing, NULL },
    END_OF_STEPS
};
/* Stop Animation passes each press on and leaves the open result untouched: after two presses Quit
   still finds nothing to close. */
static const Step agent_speech_stop_before_open[] = {
    { 3, agent_speech_stop_animation, NULL },
    { 3, agent_speech_stop_animation, NULL },
    { 4, agent_speech_nothing, NULL },
    END_OF_STEPS
};
/* Quit goes by the latest open, whichever script made it. */
static const Step agent_speech_speak_think_quit_no_close[] = {
    { 1, agent_speech_speak, NULL },
    { 2, agent_speech_think, NULL },
    { 4, agent_speech_nothing, NULL },
    END_OF_STEPS
};
/* The same rule with the scripts swapped: Think's open answers 1, Speak's then answers 0, and the
   0 replaces the 1. */
static const Step agent_speech_think_speak_quit_no_close[] = {
    { 2, agent_speech_think, NULL },
    { 1, agent_speech_speak, NULL },
    { 4, agent_speech_nothing, NULL },
    END_OF_STEPS
};
/* The same presses as in the steps above, but the opens answer 0 and then 1, so Quit closes. Only
   the results set in the scenario table tell the two apart. */
static const Step agent_speech_think_speak_quit_closing[] = {
    { 2, agent_speech_think, NULL },
    { 1, agent_speech_speak, NULL },
    { 4, agent_speech_quit_closing, NULL },
    END_OF_STEPS
};
/* A failed open, or failing agent calls, leave the scripts as they are. */
static const Step agent_speech_scripts_run_on[] = {
    { 1, agent_speech_speak, NULL },
    { 2, agent_speech_think, NULL },
    { 3, agent_speech_stop_animation, NULL },
    { 4, agent_speech_nothing, NULL },
    END_OF_STEPS
};

/* Each row joins a name, the results the library calls are to give (NULL keeps the defaults) and
   the steps. Results separated by commas are used up call by call: with SPEECH_Open=1,0 the first
   open answers 1 and the second 0. A single value also serves later calls, as in the row where
   SPEECH_Open=0 covers both opens. In the last row the compiler joins the two strings into one, so
   the semicolon that ends the first must stay. */
static const Scenario agent_speech_scenarios[] = {
    { "EachButtonOnce", NULL, agent_speech_each_button_once },
    { "QuitFirst", NULL, agent_speech_quit_first },
    { "SpeakTwice", NULL, agent_speech_speak_twice },
    { "ThinkFirst", NULL, agent_speech_think_first },
    { "ThinkTwice", NULL, agent_speech_think_twice },
    { "StopAnimationBeforeAnyOpen", NULL, agent_speech_stop_before_open },
    { "OpenReturnsMinus1ThenQuit", "SPEECH_Open=-1", agent_speech_speak_then_quit_closing },
    { "SpeakOpens1ThinkOpens0ThenQuit", "SPEECH_Open=1,0", agent_speech_speak_think_quit_no_close },
    { "ThinkOpens1SpeakOpens0ThenQuit", "SPEECH_Open=1,0", agent_speech_think_speak_quit_no_close },
    { "ThinkOpens0SpeakOpens1ThenQuit", "SPEECH_Open=0,1", agent_speech_think_speak_quit_closing },
    { "FailedOpensRunTheScriptsOn", "SPEECH_Open=0", agent_speech_scripts_run_on },
    { "FailingAgentCallsRunTheScriptsOn",
      "SPEECH_Open=0;AGENT_Hide=0;AGENT_Think=0;AGENT_Speak=0;AGENT_Animate=0,-1;"
      "AGENT_MoveTo=0;AGENT_GestureAt=-1;AGENT_ShowPopupMenu=0;SPEECH_StopAnimation=0",
      agent_speech_scripts_run_on },
};

/* The order of the labels fixes the button numbers used in the steps, so moving a label means
   renumbering them. The count is worked out from the array and follows when a scenario is added or
   removed. */
static const DemoDefinition agent_speech_demo_definition = {
    "agent_speech_demo",
    { "Agent Speak", "Agent Think", "Stop Animation", "Quit" },
    agent_speech_scenarios,
    sizeof agent_speech_scenarios / sizeof agent_speech_scenarios[0],
};
