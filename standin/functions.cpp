/*
 * functions.cpp - the library's functions, made from the table
 * (function_table.h): each journaled with its arguments, acted on by its
 * handler and answered from the script or the default.
 *
 * Calls from several threads take turns, each whole (call_lock.cpp).
 */
#include <windows.h>

#include "tolvane.h"
#include "standin.h"
#include "standin_internal.h"
#include "call_lock.h"
#include "forward.h"
#include "settings.h"
#include "document/document.h"

void StandinConfigure(const char *szResults, const char *szJournalPath)
{
    CallLockEnter();
    JournalSetFormat(SettingJournalFormat());
    JournalOpen(szJournalPath);
    ResultsParse(szResults);
    SettingsConfigure();
    ExpectConfigure(ExpectSetting());
    ForwardConfigure(ForwardSetting());
    DocumentConfigure();
    AgentConfigure();
    CallLockLeave();
}

static int bExpectationsMissed;

/* The process is ending: the other threads are gone, perhaps one of them
   inside a call and so holding the lock, which must not be waited for. */
void StandinShutdown(void)
{
    DocumentShutdown();
    AgentShutdown();
    bExpectationsMissed = ExpectFinish();
}

int StandinExpectationsMissed(void)
{
    return bExpectationsMissed;
}

/* A call begins: the lock is taken, to be held until CallEnd, and *pnResult
   is the result it will answer; answers whether that is scripted, and in
   *pnTicket what CallEnd tells the expectations.  An expectation's result
   stands over TOLVANE_RESULTS', whose count of the function's calls goes on
   all the same.  A scripted delay lets go of the lock while it lasts, so
   that other threads' calls go on. */
static int CallBegin(enum StandinFunction fn, const union StandinWord *aWord, int *pnResult, int *pnTicket)
{
    CallLockEnter();
    JournalCallBegins();
    int bScripted = 0;
    *pnTicket = ExpectCallBegins(fn, aWord, pnResult, &bScripted);
    unsigned nDelayMs = ResultsNext(fn, aWord, pnResult, &bScripted);
    if (nDelayMs != 0)
        CallLockWait(nDelayMs);
    return bScripted;
}

/* A call ends: its journal line, then the lock is let go. */
static int CallEnd(enum StandinFunction fn, const union StandinWord *aWord, int nResult, int bScripted, int nTicket)
{
    ExpectCallEnds(nTicket, fn, aWord, &nResult, &bScripted);
    JournalCall(fn, aWord, nResult, bScripted);
    ExpectCallWritten();
    CallLockLeave();
    return nResult;
}

/* The parameters below are each written with a comma before them; this
   drops the first.  (EXPAND has the commas part the arguments in Visual
   Studio's traditional preprocessor too.) */
#define DROP_FIRST_(first, ...) __VA_ARGS__
#define EXPAND(x) x
#define AFTER_FIRST(...) EXPAND(DROP_FIRST_(__VA_ARGS__))

/* tolvane.h is written by hand: each function of the table must be declared
   there (or decltype finds no such name), and as the table has it (a C
   function declared again with another type does not compile). */
#define TYPE_N(name) , int
#define TYPE_T(name) , const char *
#define AS_DECLARED(name, result, where, handler, parameters) \
    typedef decltype(name) name##_AsDeclared; \
    extern "C" int __cdecl name(AFTER_FIRST(parameters));
STANDIN_FUNCTIONS(AS_DECLARED, TYPE_N, TYPE_T)

/* A call's arguments as the journal has them, words in order. */
#define WORD_N(name) (pWord++)->n = pArgs->name;
#define WORD_T(name) (pWord++)->sz = pArgs->name;
#define WORDS(name, result, where, handler, parameters) \
    static void WordsOf_##name(const struct name##_Args *pArgs, union StandinWord *pWord) \
    { \
        (void)pArgs; \
        (void)pWord; \
        parameters \
    }
STANDIN_FUNCTIONS(WORDS, WORD_N, WORD_T)

/* The exported functions.  Each parameter is written "int(nView)", which is
   both how the function declares it and, in the braces, its value: one list
   makes the function, fills the struct of its arguments and, when calls are
   forwarded (forward.cpp), passes them on as they came.  A forwarded call
   lets go of the call lock while the other library has it, as that may wait
   for a person; a scripted result is answered without it. */
typedef const char *StandinText;
#define PARAMETER_N(name) , int(name)
#define PARAMETER_T(name) , StandinText(name)
#define EXPORTED(name, result, where, handler, parameters) \
    int __cdecl name(AFTER_FIRST(parameters)) \
    { \
        const struct name##_Args args = { AFTER_FIRST(parameters) }; \
        union StandinWord aWord[STANDIN_MAX_ARGS] = {}; \
        WordsOf_##name(&args, aWord); \
        int nResult, nTicket; \
        int bScripted = CallBegin(FN_##name, aWord, &nResult, &nTicket); \
        void *pfnForward = ForwardFunction(FN_##name); \
        if (pfnForward == NULL) { \
            STANDIN_CALL_##where(name)(&args, &nResult, bScripted); \
        } else if (!bScripted) { \
            int cHeld = CallLockSuspend(); \
            nResult = ((decltype(&name))pfnForward)(AFTER_FIRST(parameters)); \
            CallLockResume(cHeld); \
        } \
        return CallEnd(FN_##name, aWord, nResult, bScripted, nTicket); \
    }
STANDIN_FUNCTIONS(EXPORTED, PARAMETER_N, PARAMETER_T)
