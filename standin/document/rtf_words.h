/*
 * rtf_words.h - the RTF control words the stand-in knows, in one table that
 * the reader looks words up in and the writer walks the other way: what
 * each word is, which field of the format it sets and to what.
 */
#ifndef STANDIN_RTF_WORDS_H
#define STANDIN_RTF_WORDS_H

enum RtfWordKind {
    RW_FLAG,            /* a character flag: on, or off with a parameter of 0 */
    RW_VALUE,           /* sets the field to nValue (underline kinds, scripts) */
    RW_NUMBER,          /* sets the field to its parameter (font, size, colours) */
    RW_ALIGN,           /* the paragraph's alignment becomes nValue */
    RW_PARAGRAPH,       /* sets a paragraph field to nValue, or to 0 with a parameter of 0 */
    RW_CHARACTER,       /* stands for the character nValue */
    RW_BREAK,           /* ends the paragraph */
    RW_DESTINATION,     /* a group the reader reads: nValue says which */
    RW_SKIPPED,         /* a group whose text is not the document's */
    RW_KEPT,            /* a group the model has no place for: kept as it came */
    RW_TABLE_NUMBER,    /* a number into the font or colour table (nField RF_FONT, RF_COLOUR) that only
                           kept groups use */
    RW_BORDER,          /* a paragraph border of style nValue */
    RW_OTHER,           /* read for itself: nValue says which */
};

enum RtfField {
    RF_NONE, RF_BOLD, RF_ITALIC, RF_STRIKE, RF_SHADOW, RF_OUTLINE, RF_SMALL_CAPS, RF_CAPS, RF_HIDDEN, RF_KERNING,
    RF_NO_PROOF, RF_UNDERLINE, RF_SCRIPT, RF_FONT, RF_SIZE, RF_COLOUR, RF_UNDERLINE_COLOUR,
};

/* The paragraph fields of where pages break (struct ParaFormat). */
enum RtfParagraphField { RP_NONE, RP_PAGE_BREAK_BEFORE, RP_KEEP_TOGETHER, RP_KEEP_WITH_NEXT, RP_WIDOW_CONTROL, RP_COUNT };

enum RtfDestination { RD_FONTTBL, RD_COLORTBL, RD_FIELD, RD_FLDINST, RD_FLDRSLT, RD_PICT, RD_SHPPICT, RD_NONSHPPICT };

enum RtfOther {
    RO_PLAIN, RO_PARD, RO_UNICODE, RO_UNICODE_SKIP, RO_ANSICPG, RO_ANSI, RO_MAC, RO_PC, RO_PCA, RO_DEFF,
    RO_FCHARSET, RO_RED, RO_GREEN, RO_BLUE, RO_PNG, RO_JPEG, RO_KEPT_PICTURE, RO_PICTURE_WIDTH, RO_PICTURE_HEIGHT,
};

struct RtfWord {
    const char *szWord;
    enum RtfWordKind kind;
    int nField;         /* enum RtfField for FLAG, VALUE and NUMBER, enum RtfParagraphField for PARAGRAPH */
    int nValue;
    int bWritten;       /* the word the writer uses for this field and value */
};

/* The entry of a word, matched exactly, or NULL. */
const struct RtfWord *RtfFindWord(const char *szWord);
/* The entry the writer uses for a kind, field and value, or NULL. */
const struct RtfWord *RtfWordFor(enum RtfWordKind kind, int nField, int nValue);

/* The character format's flag and value fields (bold to script); NULL for
   the others. */
struct CharFormat;
int *RtfFormatField(struct CharFormat *pcf, int nField);
/* The field that WFONT_SetOnOff's attribute nAttribute (1 to 12) sets, and
   in *pnValue what it sets it to when on; NULL for a number it does not
   know.  Read from the same table as RtfFormatField. */
int *RtfAttributeField(struct CharFormat *pcf, int nAttribute, int *pnValue);
/* The words of the flags and scripts that are on in the format ("bold",
   "superscript"), in the table's order, at most cMax (RTF_FORMAT_WORDS
   is room for all): how many. */
#define RTF_FORMAT_WORDS 16
int RtfFormatWords(const struct CharFormat *pcf, const char **apszWords, int cMax);
/* The paragraph format's field (RP_PAGE_BREAK_BEFORE to RP_WIDOW_CONTROL). */
struct ParaFormat;
int *RtfParagraphField(struct ParaFormat *ppf, int nField);

#endif
