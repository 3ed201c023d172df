/* host_compat.h - forced into every source of the host build: the few names
   of the Windows C library that the portable parsers use, as the host's C
   library spells them. */
#ifndef HOST_COMPAT_H
#define HOST_COMPAT_H

#include <stdio.h>
#include <strings.h>

#define _strnicmp strncasecmp
#define _vsnprintf vsnprintf

#endif
