/*
 * speech_tags.h - the agent's speech output tags taken out of a spoken text.
 *
 * A tag stands between two backslashes: \chr="whisper"\ and \chr="normal"\
 * change the voice, \pau=N\ pauses N milliseconds.  What is left is the text
 * the balloon shows, in pieces of one voice, with the pauses between them.
 */
#ifndef SPEECH_TAGS_H
#define SPEECH_TAGS_H

enum SpeechVoice { VOICE_NORMAL, VOICE_WHISPER };

struct SpeechPiece {
    int bPause;         /* a pause; otherwise a run of text in one voice */
    int nVoice;         /* text: VOICE_NORMAL or VOICE_WHISPER */
    int ichStart;       /* text: where it starts in the shown text */
    int cch;            /* text: how long it is */
    int msPause;        /* pause: how long */
};

/*
 * Splits szText (NULL reads as empty).  szShown receives every text piece one
 * after another and a NUL (it needs strlen(szText) + 1 bytes); aPiece needs
 * room for strlen(szText) + 1 pieces.  Answers the number of pieces.
 *
 * Rules, so that no tag is ever shown:
 * - "\name\" or "\name=value\", name made of letters (any case), is a tag;
 *   one the agent does not know, or with a value it does not know, does nothing.
 * - "\name=value" with no closing backslash is a tag cut short: dropped with
 *   everything after it.
 * - "\\" shows one backslash; any other backslash shows as itself.
 * - A tag between two words stands for a space: the voice breaks there.
 */
int SpeechParse(const char *szText, char *szShown, struct SpeechPiece *aPiece);

#endif
