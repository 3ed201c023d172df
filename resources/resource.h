/*
 * resource.h - identifiers shared by the code and the resource script
 * (tolvane.rc).
 */
#ifndef RESOURCE_H
#define RESOURCE_H

#define IDI_TOLVANE     710     /* the icon every demo carries */

#endif
