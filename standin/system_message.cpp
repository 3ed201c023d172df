/* system_message.cpp - an error's number in the words the system has for it. */
#include <windows.h>
#include <stdio.h>
#include <string.h>

#include "standin_internal.h"

char *SystemMessage(unsigned long dwError, char *sz, size_t cch)
{
    char szText[256];
    DWORD cchText = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, NULL, dwError,
                                   0, szText, sizeof szText, NULL);
    /* The system's texts end in a full stop and a line break: a note goes on after them. */
    while (cchText > 0 && strchr(" .\r\n", szText[cchText - 1]) != NULL)
        cchText--;
    szText[cchText] = '\0';
    if (cchText > 0)
        snprintf(sz, cch, "%s (error %lu)", szText, dwError);
    else
        snprintf(sz, cch, "error %lu", dwError);
    return sz;
}
