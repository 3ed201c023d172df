/*
 * forward_target.cpp - a tolvane.dll of the tests' own, for the stand-in to
 * forward its calls to (TOLVANE_FORWARD): each function answers a value
 * made of its name and every argument as it arrived, never 0 or 1, so that
 * its answers are told apart from the stand-in's and an argument passed on
 * wrongly shows in the answer.  It keeps nothing between calls: a test
 * calling it directly gets the answer the stand-in got.  A call whose first
 * text is "wait:NAME" sets the event NAME.entered, then waits for the event
 * NAME to be set, as the real library waits for a person.
 */
#include <windows.h>
#include <stdint.h>
#include <string.h>

#include "function_table.h"

static uint32_t Mix(uint32_t h, const void *pv, int cb)
{
    for (const unsigned char *pb = (const unsigned char *)pv; cb-- > 0; pb++)
        h = (h ^ *pb) * 16777619u;
    return h;
}

/* FNV-1a over the function's number and its words, a text with its 0 byte
   (a NULL text as a byte no text ends with). */
static int Answer(enum StandinFunction fn, const union StandinWord *aWord)
{
    uint32_t h = Mix(2166136261u, &fn, sizeof fn);
    const char *szKinds = StandinFunctionTable[fn].szKinds;
    const char *pchT = strchr(szKinds, 'T');
    const char *szFirst = pchT != NULL ? aWord[pchT - szKinds].sz : NULL;
    if (szFirst != NULL && strncmp(szFirst, "wait:", 5) == 0 && strlen(szFirst) < MAX_PATH) {
        char szEntered[MAX_PATH + 16];
        lstrcpyA(szEntered, szFirst + 5);
        lstrcatA(szEntered, ".entered");
        HANDLE hEntered = OpenEventA(EVENT_MODIFY_STATE, FALSE, szEntered);
        if (hEntered != NULL) {
            SetEvent(hEntered);
            CloseHandle(hEntered);
        }
        HANDLE hEvent = OpenEventA(SYNCHRONIZE, FALSE, szFirst + 5);
        if (hEvent != NULL) {
            WaitForSingleObject(hEvent, 60000);
            CloseHandle(hEvent);
        }
    }
    for (int i = 0; szKinds[i] != '\0'; i++) {
        const char *sz = aWord[i].sz;
        if (szKinds[i] == 'N')
            h = Mix(h, &aWord[i].n, sizeof aWord[i].n);
        else if (sz == NULL)
            h = Mix(h, "\xff", 1);
        else
            for (int cb = 0;; cb++)
                if (sz[cb] == '\0') {
                    h = Mix(h, sz, cb + 1);
                    break;
                }
    }
    return (int)(h % 1000000000u) + 1000;
}

/* As the stand-in's functions are made (functions.cpp): each parameter
   written "int(nView)" declares it and, in the braces, is its value. */
#define DROP_FIRST_(first, ...) __VA_ARGS__
#define EXPAND(x) x
#define AFTER_FIRST(...) EXPAND(DROP_FIRST_(__VA_ARGS__))
typedef const char *Text;
#define PARAMETER_N(name) , int(name)
#define PARAMETER_T(name) , Text(name)
#define WORD_N(name) (pWord++)->n = pArgs->name;
#define WORD_T(name) (pWord++)->sz = pArgs->name;
#define WORDS(name, result, where, handler, parameters) \
    static int Answer_##name(const struct name##_Args *pArgs) \
    { \
        union StandinWord aWord[STANDIN_MAX_ARGS] = {}; \
        union StandinWord *pWord = aWord; \
        (void)pArgs; \
        (void)pWord; \
        parameters \
        return Answer(FN_##name, aWord); \
    }
STANDIN_FUNCTIONS(WORDS, WORD_N, WORD_T)
#define EXPORTED(name, result, where, handler, parameters) \
    extern "C" int __cdecl name(AFTER_FIRST(parameters)) \
    { \
        const struct name##_Args args = { AFTER_FIRST(parameters) }; \
        return Answer_##name(&args); \
    }
STANDIN_FUNCTIONS(EXPORTED, PARAMETER_N, PARAMETER_T)
