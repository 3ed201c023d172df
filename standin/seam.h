/*
 * seam.h - the little the document core (model, RTF reader and writer,
 * pictures, text buffer) needs from the system, so that it builds on any
 * host as well as for Windows: seam_win32.cpp goes into the DLL,
 * seam_host.cpp into builds on other hosts (fuzzing under sanitizers).
 * Only standard C headers here.
 */
#ifndef STANDIN_SEAM_H
#define STANDIN_SEAM_H

#include <stddef.h>
#include <stdint.h>

typedef uint32_t DocColour;         /* 0x00BBGGRR, as the platform's colours */
#define DOC_RGB(r, g, b) ((DocColour)(((uint32_t)(uint8_t)(r)) | ((uint32_t)(uint8_t)(g) << 8) | ((uint32_t)(uint8_t)(b) << 16)))
#define DOC_RED(cr) ((int)((cr) & 0xff))
#define DOC_GREEN(cr) ((int)(((cr) >> 8) & 0xff))
#define DOC_BLUE(cr) ((int)(((cr) >> 16) & 0xff))

/* Code pages are the platform's numbers (1252, 932, 10000...). */

/* Whether the platform has the code page.  As cheap for one it lacks as for
   one it has: a file may name any number, and each of its bytes asks. */
int SeamHasCodePage(unsigned nCodePage);

/* Whether b begins a character of two bytes in the code page. */
int SeamIsLeadByte(unsigned nCodePage, unsigned char b);
/* The characters of cb bytes (one character: one byte, or a lead byte and
   its trail) in the code page as UTF-16, at most cwchMax of them; 0 when
   the bytes are none of its characters. */
size_t SeamDecode(unsigned nCodePage, const char *pb, size_t cb, uint16_t *pwch, size_t cwchMax);
/* One UTF-16 character (or surrogate pair) as bytes of the code page, at
   most cbMax; 0 when the code page has no such character. */
size_t SeamEncode(unsigned nCodePage, const uint16_t *pwch, size_t cwch, char *pb, size_t cbMax);

/* The whole of a file, NUL-terminated, up to cbMax bytes; NULL and a reason
   otherwise. */
enum SeamReadError { SEAM_READ_OK, SEAM_NOT_FOUND, SEAM_TOO_LARGE, SEAM_NO_MEMORY, SEAM_CANNOT_READ };
char *SeamReadFile(const char *szPath, size_t cbMax, size_t *pcb, enum SeamReadError *pnError,
                   unsigned long *pnSystemError);

/* The system's words for an error number that SeamReadFile gave, with the
   number. */
char *SeamErrorText(unsigned long nSystemError, char *sz, size_t cch);

/* The local date and time now. */
struct SeamTime {
    int nYear, nMonth, nDay, nHour, nMinute;
};
void SeamNow(struct SeamTime *pTime);

#endif
