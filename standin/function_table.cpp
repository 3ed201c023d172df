/* function_table.cpp - what every function takes, answers and acts on, kept
   apart from the calls so that code built on other systems can use it too. */
#include "standin.h"

#define STANDIN_INFO(name, kinds, result, family) { #name, kinds, result, STANDIN_##family },
const struct StandinFunctionInfo StandinFunctionTable[FN_COUNT] = { STANDIN_FUNCTIONS(STANDIN_INFO) };
#undef STANDIN_INFO
