/*
 * tolvane.h - the functions of the tolvane automation library as the demos call them.
 *
 * Every function is cdecl, takes 32-bit words (an int, or a pointer to a
 * NUL-terminated 8-bit text) and returns a 32-bit signed int.  The programs
 * import them by name from tolvane.dll (see tolvane.def), so the real library
 * and our stand-in are interchangeable.  What the integers select is the
 * library's business; the demos only pass fixed values.
 */
#ifndef TOLVANE_H
#define TOLVANE_H

#ifdef __cplusplus
extern "C" {
#endif

/* Documents */
int __cdecl WDOCUMENT_Open(int n1, int n2, const char *szFileName);
int __cdecl WDOCUMENT_ChangeView(int nView);
int __cdecl WDOCUMENT_PrintCurrentPage(void);
int __cdecl WDOCUMENT_Close(void);
int __cdecl WSETTING_SetOnOff(int nSetting, int nOn, int n3);

/* Fonts */
int __cdecl WFONT_SetRangeFont(const char *szFont, int n1, int n2, int n3, int n4,
                               int n5, int n6, int n7, int n8);
int __cdecl WFONT_SetFont(const char *szFont, int n1, int n2, int n3, int n4,
                          int n5, int n6, int n7, int n8);
int __cdecl WFONT_SetName(const char *szFont);
int __cdecl WFONT_SetSize(int nSize);
int __cdecl WFONT_SetColourIndex(int nIndex);
int __cdecl WFONT_SetColour(int nColour);
int __cdecl WFONT_SetOnOff(int nAttribute, int nOn);

/* Paragraphs, shapes and pictures */
int __cdecl WPARAGRAPH_Add(void);
int __cdecl WPARAGRAPH_Insert(void);
int __cdecl WPARAGRAPH_Align(int nAlignment);
int __cdecl WPARAGRAPH_AddShape(int n1, int n2, int n3, int n4, int n5,
                                int n6, int n7, int n8, int n9, int n10);
int __cdecl WPARAGRAPH_AddPicture(const char *szFileName, int n1, int n2, int n3, int n4,
                                  int n5, int n6, int n7, int n8);

/* Text and insertions */
int __cdecl WTEXT_WriteText(const char *szText);
int __cdecl WTEXT_WriteBorderedText(const char *szText, int n1, int n2, int n3, int n4,
                                    int n5, int n6, int n7, int n8, int n9);
int __cdecl WINSERT_AutoText(const char *szEntry);
int __cdecl WINSERT_DateTime(const char *szFormat, int n1, int n2);
int __cdecl WINSERT_Symbol(int nCharacter, const char *szFont, int n3, int n4);
int __cdecl WINSERT_HyperLink(const char *szAddress, const char *szScreenTip,
                              const char *szDisplayText);

/* The assistant's question balloon: returns the chosen item */
int __cdecl WAGENT_SetUp(const char *szHeading, int n1, int n2,
                         const char *szItem1, const char *szItem2, const char *szItem3,
                         const char *szItem4, const char *szItem5, int n3, int n4);

/* The agent character */
int __cdecl SPEECH_Open(const char *szCharacter);
int __cdecl SPEECH_StopAnimation(void);
int __cdecl SPEECH_Close(void);
int __cdecl AGENT_Speak(const char *szText, int n);
int __cdecl AGENT_Think(const char *szText, int n);
int __cdecl AGENT_Animate(int nAnimation);
int __cdecl AGENT_MoveTo(int nX, int nY);
int __cdecl AGENT_GestureAt(int nX, int nY);
int __cdecl AGENT_ShowPopupMenu(int nX, int nY);
int __cdecl AGENT_Hide(int n1, int n2);

#ifdef __cplusplus
}
#endif

#endif
