/* function_table.cpp - each function's name, the kinds of its arguments and
   its default result, made from the table and kept apart from the calls so
   that code built on other systems can use it too. */
#include <string.h>

#include "function_table.h"

#define STANDIN_KIND_N(name) "N"
#define STANDIN_KIND_T(name) "T"

/* The journal holds no more words than that. */
#define STANDIN_FITS(name, result, where, handler, parameters) \
    static_assert(sizeof("" parameters) - 1 <= STANDIN_MAX_ARGS, #name " takes more than STANDIN_MAX_ARGS arguments");
STANDIN_FUNCTIONS(STANDIN_FITS, STANDIN_KIND_N, STANDIN_KIND_T)
#undef STANDIN_FITS

#define STANDIN_INFO(name, result, where, handler, parameters) { #name, "" parameters, result },
const struct StandinFunctionInfo StandinFunctionTable[FN_COUNT] = {
    STANDIN_FUNCTIONS(STANDIN_INFO, STANDIN_KIND_N, STANDIN_KIND_T)
};
#undef STANDIN_INFO

/* Each function's argument names, each ended by a NUL: "nFormat\0nReadOnly\0..." */
#define STANDIN_NAME_OF(name) #name "\0"
#define STANDIN_NAMES(name, result, where, handler, parameters) "" parameters,
static const char *const aszParameterNames[FN_COUNT] = {
    STANDIN_FUNCTIONS(STANDIN_NAMES, STANDIN_NAME_OF, STANDIN_NAME_OF)
};
#undef STANDIN_NAMES

const char *StandinParameterName(enum StandinFunction fn, int i)
{
    const char *sz = aszParameterNames[fn];
    while (i-- > 0)
        sz += strlen(sz) + 1;
    return sz;
}

int StandinFindFunction(const char *pch, size_t cch)
{
    for (int fn = 0; fn < FN_COUNT; fn++) {
        const char *szName = StandinFunctionTable[fn].szName;
        if (strlen(szName) == cch && memcmp(szName, pch, cch) == 0)
            return fn;
    }
    return -1;
}
