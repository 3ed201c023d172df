/* fuzz_call.h - a call with any arguments made from a fuzzer's input: a byte
   for the function, four for the result, then per argument four bytes for
   a number, or for a text a length byte (255: NULL) and that many bytes, up
   to the first NUL. */
#ifndef FUZZ_CALL_H
#define FUZZ_CALL_H

#include <stdint.h>
#include <string.h>

#include <string>

#include "function_table.h"

struct FuzzCall {
    enum StandinFunction fn;
    int nResult;
    union StandinWord aArg[STANDIN_MAX_ARGS];
    std::string astrText[STANDIN_MAX_ARGS];     /* what the texts point into */
};

struct FuzzInput {
    const uint8_t *pb;
    size_t cb;
};

static inline uint8_t FuzzTakeByte(FuzzInput *pInput)
{
    if (pInput->cb == 0)
        return 0;
    pInput->cb--;
    return *pInput->pb++;
}

static inline int FuzzTakeInt(FuzzInput *pInput)
{
    uint32_t u = 0;
    for (int i = 0; i < 4; i++)
        u = u << 8 | FuzzTakeByte(pInput);
    return (int)u;
}

static inline void FuzzCallFrom(const uint8_t *pb, size_t cb, FuzzCall *pCall)
{
    FuzzInput input = { pb, cb };
    pCall->fn = (enum StandinFunction)(FuzzTakeByte(&input) % FN_COUNT);
    const char *szKinds = StandinFunctionTable[pCall->fn].szKinds;
    pCall->nResult = FuzzTakeInt(&input);
    memset(pCall->aArg, 0, sizeof pCall->aArg);
    for (int i = 0; szKinds[i] != '\0'; i++) {
        if (szKinds[i] == 'N') {
            pCall->aArg[i].n = FuzzTakeInt(&input);
            continue;
        }
        uint8_t cbText = FuzzTakeByte(&input);
        if (cbText == 255)
            continue;   /* NULL */
        while (cbText-- > 0 && input.cb > 0)
            pCall->astrText[i].push_back((char)FuzzTakeByte(&input));
        pCall->astrText[i].resize(strlen(pCall->astrText[i].c_str()));
        pCall->aArg[i].sz = pCall->astrText[i].c_str();
    }
}

#endif
