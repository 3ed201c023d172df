/* seam_win32.cpp - the document core's seam on Windows (seam.h). */
#include <windows.h>
#include <stdlib.h>

#include "seam.h"
#include "standin_internal.h"

char *SeamErrorText(unsigned long nSystemError, char *sz, size_t cch)
{
    return SystemMessage(nSystemError, sz, cch);
}

/* Whether each code page is installed, asked of the platform the first
   time and kept: its answer for a code page it lacks costs as much as a
   thousand characters (it looks for the code page's file every time), and
   listing them all once costs a small document's open.  A byte each, 0 not
   asked yet, 1 lacking, 2 installed, so that two threads asking at once
   write the same byte the same. */
static volatile unsigned char anHasCodePage[65536];

int SeamHasCodePage(unsigned nCodePage)
{
    if (nCodePage == 0 || nCodePage >= 65536)
        return 0;
    if (anHasCodePage[nCodePage] == 0) {
        /* Converted by the platform, though no code page file lists them. */
        int bHas = nCodePage == CP_UTF7 || nCodePage == CP_UTF8 || IsValidCodePage(nCodePage);
        anHasCodePage[nCodePage] = bHas ? 2 : 1;
    }
    return anHasCodePage[nCodePage] == 2;
}

int SeamIsLeadByte(unsigned nCodePage, unsigned char b)
{
    return SeamHasCodePage(nCodePage) && IsDBCSLeadByteEx(nCodePage, b);
}

size_t SeamDecode(unsigned nCodePage, const char *pb, size_t cb, uint16_t *pwch, size_t cwchMax)
{
    if (cb == 0 || cb > 4 || !SeamHasCodePage(nCodePage))
        return 0;
    WCHAR awch[4];
    int cwch = MultiByteToWideChar(nCodePage, MB_ERR_INVALID_CHARS, pb, (int)cb, awch, 4);
    if (cwch <= 0 || (size_t)cwch > cwchMax)
        return 0;
    for (int i = 0; i < cwch; i++)
        pwch[i] = awch[i];
    return (size_t)cwch;
}

size_t SeamEncode(unsigned nCodePage, const uint16_t *pwch, size_t cwch, char *pb, size_t cbMax)
{
    if (cwch == 0 || cwch > 2 || !SeamHasCodePage(nCodePage))
        return 0;
    WCHAR awch[2] = { (WCHAR)pwch[0], (WCHAR)(cwch > 1 ? pwch[1] : 0) };
    BOOL bLost = FALSE;
    char ab[8];
    int cb = WideCharToMultiByte(nCodePage, WC_NO_BEST_FIT_CHARS, awch, (int)cwch, ab, sizeof ab, NULL,
                                 nCodePage == CP_UTF8 || nCodePage == CP_UTF7 ? NULL : &bLost);
    if (cb <= 0 || bLost || (size_t)cb > cbMax)
        return 0;
    for (int i = 0; i < cb; i++)
        pb[i] = ab[i];
    return (size_t)cb;
}

char *SeamReadFile(const char *szPath, size_t cbMax, size_t *pcb, enum SeamReadError *pnError,
                   unsigned long *pnSystemError)
{
    *pnSystemError = 0;
    HANDLE hFile = CreateFileA(szPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, NULL);
    if (hFile == INVALID_HANDLE_VALUE) {
        DWORD dwError = GetLastError();
        *pnSystemError = dwError;
        *pnError = dwError == ERROR_FILE_NOT_FOUND || dwError == ERROR_PATH_NOT_FOUND ? SEAM_NOT_FOUND
                                                                                      : SEAM_CANNOT_READ;
        return NULL;
    }
    DWORD cbHigh = 0;
    DWORD cb = GetFileSize(hFile, &cbHigh);
    if (cb == INVALID_FILE_SIZE || cbHigh != 0 || cb > cbMax) {
        CloseHandle(hFile);
        *pnError = SEAM_TOO_LARGE;
        return NULL;
    }
    char *pch = (char *)malloc((size_t)cb + 1);
    DWORD cbRead = 0;
    if (pch == NULL || !ReadFile(hFile, pch, cb, &cbRead, NULL) || cbRead != cb) {
        *pnError = pch == NULL ? SEAM_NO_MEMORY : SEAM_CANNOT_READ;
        *pnSystemError = pch == NULL ? 0 : GetLastError();
        free(pch);
        CloseHandle(hFile);
        return NULL;
    }
    CloseHandle(hFile);
    pch[cb] = '\0';
    *pcb = cb;
    *pnError = SEAM_READ_OK;
    return pch;
}

void SeamNow(struct SeamTime *pTime)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    pTime->nYear = st.wYear;
    pTime->nMonth = st.wMonth;
    pTime->nDay = st.wDay;
    pTime->nHour = st.wHour;
    pTime->nMinute = st.wMinute;
}
