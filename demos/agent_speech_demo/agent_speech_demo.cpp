/*
 * agent_speech_demo - the desktop agent character: speech with voice changes
 * and a pause, moves, a gesture, its pop-up menu, a thought and a run of
 * animations.
 */
#include "shell.h"
#include "tolvane.h"

const char *const DemoLabels[4] = { "Agent Speak", "Agent Think", "Stop Animation", "Quit" };

/* The spoken texts carry the agent service's speech tags, each between two
   backslashes: \chr="whisper"\ and \chr="normal"\ change the voice, \pau=2000\
   pauses for two seconds.  They reach the library byte for byte. */
static const char szSpeakQuietly[] = "\\chr=\"whisper\"\\Please speak very quietly whilst in the Library";
static const char szOutOfLibrary[] = "\\chr=\"whisper\"\\Hello!\\chr=\"normal\"\\I am out of the Library now";
static const char szPauseForThought[] = "For 2 seconds, I will PAUSE\\pau=2000\\for thought";
static const char szThought[] = "Think about it!....";

static_assert(sizeof szSpeakQuietly - 1 == 62, "szSpeakQuietly is 62 characters");
static_assert(sizeof szOutOfLibrary - 1 == 62, "szOutOfLibrary is 62 characters");
static_assert(sizeof szPauseForThought - 1 == 48, "szPauseForThought is 48 characters");
static_assert(sizeof szThought - 1 == 19, "szThought is 19 characters");

/* The animation loop's counter and the number it plays: 40 once a loop is done. */
static unsigned int nAnimation = 0;

/* No result stops a script: a failed open is followed by the rest all the same. */
static void AgentSpeak(void)
{
    nSpeechOpen = SPEECH_Open("merlin");
    nResult = AGENT_Animate(2);
    nResult = AGENT_Speak(szSpeakQuietly, 1);
    nResult = AGENT_MoveTo(300, 300);
    nResult = AGENT_Animate(8);
    nResult = AGENT_Speak(szOutOfLibrary, 1);
    nResult = AGENT_MoveTo(30, 30);
    nResult = AGENT_Speak(szPauseForThought, 1);
    nResult = AGENT_Animate(5);
    nResult = AGENT_MoveTo(200, 200);
    nResult = AGENT_GestureAt(200, 200);
    nResult = AGENT_MoveTo(200, 200);
    nResult = AGENT_ShowPopupMenu(200, 200);
}

static void AgentThink(void)
{
    nResult = AGENT_Hide(1, 1);
    nSpeechOpen = SPEECH_Open("merlin");
    nResult = AGENT_Think(szThought, 1);
    /* Animations 1 to 39, in rising order. */
    nAnimation = 1;
    do {
        nResult = AGENT_Animate((int)nAnimation);
        nAnimation = nAnimation + 1;
    } while (nAnimation < 40);
}

void DemoCommand(HWND hButton)
{
    if (hButton == hButton1) {
        AgentSpeak();
    } else if (hButton == hButton2) {
        AgentThink();
    } else if (hButton == hButton3) {
        nResult = SPEECH_StopAnimation();
    } else if (hButton == hButton4) {
        /* Only the latest open counts. */
        if (nSpeechOpen != 0)
            nResult = SPEECH_Close();
        PostQuitMessage(0);
    }
}
