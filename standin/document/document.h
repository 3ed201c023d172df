/*
 * document.h - the document calls as the stand-in starts and ends them
 * (document.cpp); each call itself, DocumentCall_<name>, is declared from
 * the table in standin_internal.h.
 */
#ifndef STANDIN_DOCUMENT_H
#define STANDIN_DOCUMENT_H

/* Starts afresh: what was open is dropped unsaved. */
void DocumentConfigure(void);
/* What is still open is saved, oldest first, each once. */
void DocumentShutdown(void);

#endif
