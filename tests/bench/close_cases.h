/*
 * close_cases.h - what the speech demo can do before SPEECH_Close, as the
 * close's test and its benchmark both play it: each case starts with a
 * character open and leaves it open, playing or not, for the close.
 */
#ifndef CLOSE_CASES_H
#define CLOSE_CASES_H

struct CloseCase {
    const char *szName;
    /* false if the character never showed what the case waits for */
    bool (*before)(void);
};

extern const struct CloseCase aCloseCase[];
extern const int cCloseCases;

#endif
