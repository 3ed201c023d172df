/*
 * rtf_words.cpp - the one table of RTF control words (rtf_words.h).
 */
#include "rtf_words.h"

#include <stddef.h>
#include <stdlib.h>
#include <string.h>

#include "model.h"

// Maps RTF control words to what they mean for the document model, and maps format values back to
// the words that write them, both from one constant table. Lookup by name goes through a hash
// index, while lookup by meaning scans the rows in order and takes only those marked as written. A
// second table ties format fields to members of the character format by byte offset, so a row
// found here can lead to the int it sets. The indexes are built on first use and need no set-up
// call. Results point into static tables or into the caller's own structure, so nothing is freed.
static const struct RtfWord aWords[] = {
    /* Character format; the writer uses the words marked 1 (a flag with its
       value as parameter, when that is not 0). */
    { "b", RW_FLAG, RF_BOLD, 0, 1 },
    { "i", RW_FLAG, RF_ITALIC, 0, 1 },
    { "strike", RW_FLAG, RF_STRIKE, 0, 1 },
    { "striked", RW_FLAG, RF_STRIKE, 0, 0 },
    { "shad", RW_FLAG, RF_SHADOW, 0, 1 },
    { "outl", RW_FLAG, RF_OUTLINE, 0, 1 },
    { "scaps", RW_FLAG, RF_SMALL_CAPS, 0, 1 },
    { "caps", RW_FLAG, RF_CAPS, 0, 1 },
    { "v", RW_FLAG, RF_HIDDEN, 0, 1 },
    { "kerning", RW_FLAG, RF_KERNING, 1, 1 },   /* written with its parameter, 1 */
    { "noproof", RW_FLAG, RF_NO_PROOF, 0, 1 },
    { "ul", RW_VALUE, RF_UNDERLINE, UL_SINGLE, 1 },
    { "uldb", RW_VALUE, RF_UNDERLINE, UL_DOUBLE, 1 },
    { "uld", RW_VALUE, RF_UNDERLINE, UL_DOTTED, 1 },
    { "uldash", RW_VALUE, RF_UNDERLINE, UL_DASH, 1 },
    { "uldashd", RW_VALUE, RF_UNDERLINE, UL_DASH_DOT, 1 },
    { "uldashdd", RW_VALUE, RF_UNDERLINE, UL_DASH_DOT_DOT, 1 },
    { "ulth", RW_VALUE, RF_UNDERLINE, UL_THICK, 1 },
    { "ulwave", RW_VALUE, RF_UNDERLINE, UL_WAVE, 1 },
    { "ulw", RW_VALUE, RF_UNDERLINE, UL_WORDS, 1 },
    { "ulnone", RW_VALUE, RF_UNDERLINE, UL_NONE, 0 },
    { "ulc", RW_NUMBER, RF_UNDERLINE_COLOUR, 0, 1 },
    { "super", RW_VALUE, RF_SCRIPT, 1, 1 },
    { "up", RW_VALUE, RF_SCRIPT, 1, 0 },
    { "sub", RW_VALUE, RF_SCRIPT, 2, 1 },
    { "dn", RW_VALUE, RF_SCRIPT, 2, 0 },
    { "nosupersub", RW_VALUE, RF_SCRIPT, 0, 0 },
    { "f", RW_NUMBER, RF_FONT, 0, 1 },
    { "fs", RW_NUMBER, RF_SIZE, 0, 1 },
    { "cf", RW_NUMBER, RF_COLOUR, 0, 1 },
    { "af", RW_TABLE_NUMBER, RF_FONT, 0, 0 },
    { "cb", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "chcbpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "chcfpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "highlight", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "cbpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "cfpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "brdrcf", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "clcbpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "clcfpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "trcbpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },
    { "trcfpat", RW_TABLE_NUMBER, RF_COLOUR, 0, 0 },

    /* Paragraphs. */
    { "ql", RW_ALIGN, RF_NONE, 0, 1 },
    { "qc", RW_ALIGN, RF_NONE, 1, 1 },
    { "qr", RW_ALIGN, RF_NONE, 2, 1 },
    { "qj", RW_ALIGN, RF_NONE, 3, 1 },
    { "pagebb", RW_PARAGRAPH, RP_PAGE_BREAK_BEFORE, 1, 1 },
    { "keep", RW_PARAGRAPH, RP_KEEP_TOGETHER, 1, 1 },
    { "keepn", RW_PARAGRAPH, RP_KEEP_WITH_NEXT, 1, 1 },
    { "widctlpar", RW_PARAGRAPH, RP_WIDOW_CONTROL, 1, 1 },
    { "nowidctlpar", RW_PARAGRAPH, RP_WIDOW_CONTROL, 2, 1 },
    { "par", RW_BREAK, RF_NONE, 0, 1 },
    { "sect", RW_BREAK, RF_NONE, 0, 0 },
    { "row", RW_BREAK, RF_NONE, 0, 0 },
    { "brdrs", RW_BORDER, RF_NONE, 1, 1 },
    { "brdrth", RW_BORDER, RF_NONE, 2, 1 },
    { "brdrdb", RW_BORDER, RF_NONE, 3, 1 },
    { "brdrdot", RW_BORDER, RF_NONE, 4, 1 },
    { "brdrdash", RW_BORDER, RF_NONE, 5, 1 },
    { "brdrdashd", RW_BORDER, RF_NONE, 6, 1 },
    { "brdrthtnsg", RW_BORDER, RF_NONE, 7, 1 },
    { "brdrtnthsg", RW_BORDER, RF_NONE, 8, 1 },
    { "brdrwavy", RW_BORDER, RF_NONE, 9, 1 },
    { "brdremboss", RW_BORDER, RF_NONE, 10, 1 },
    { "brdrengrave", RW_BORDER, RF_NONE, 11, 1 },

    /* Characters: a cell's end is at least a tab, in nested tables too. */
    { "tab", RW_CHARACTER, RF_NONE, '\t', 1 },
    { "cell", RW_CHARACTER, RF_NONE, '\t', 0 },
    { "nestcell", RW_CHARACTER, RF_NONE, '\t', 0 },
    { "line", RW_CHARACTER, RF_NONE, DOC_LINE_BREAK, 1 },
    { "page", RW_CHARACTER, RF_NONE, DOC_PAGE_BREAK, 1 },
    { "emdash", RW_CHARACTER, RF_NONE, 0x2014, 0 },
    { "endash", RW_CHARACTER, RF_NONE, 0x2013, 0 },
    { "lquote", RW_CHARACTER, RF_NONE, 0x2018, 0 },
    { "rquote", RW_CHARACTER, RF_NONE, 0x2019, 0 },
    { "ldblquote", RW_CHARACTER, RF_NONE, 0x201c, 0 },
    { "rdblquote", RW_CHARACTER, RF_NONE, 0x201d, 0 },
    { "bullet", RW_CHARACTER, RF_NONE, 0x2022, 0 },
    { "emspace", RW_CHARACTER, RF_NONE, 0x2003, 0 },
    { "enspace", RW_CHARACTER, RF_NONE, 0x2002, 0 },
    { "qmspace", RW_CHARACTER, RF_NONE, 0x2005, 0 },
    { "zwj", RW_CHARACTER, RF_NONE, 0x200d, 0 },
    { "zwnj", RW_CHARACTER, RF_NONE, 0x200c, 0 },
    { "ltrmark", RW_CHARACTER, RF_NONE, 0x200e, 0 },
    { "rtlmark", RW_CHARACTER, RF_NONE, 0x200f, 0 },

    /* Groups. */
    { "fonttbl", RW_DESTINATION, RF_NONE, RD_FONTTBL, 1 },
    { "colortbl", RW_DESTINATION, RF_NONE, RD_COLORTBL, 1 },
    { "field", RW_DESTINATION, RF_NONE, RD_FIELD, 1 },
    { "fldinst", RW_DESTINATION, RF_NONE, RD_FLDINST, 1 },
    { "fldrslt", RW_DESTINATION, RF_NONE, RD_FLDRSLT, 1 },
    { "pict", RW_DESTINATION, RF_NONE, RD_PICT, 0 },
    { "shppict", RW_DESTINATION, RF_NONE, RD_SHPPICT, 0 },     /* a picture's group, read as its parent */
    { "nonshppict", RW_DESTINATION, RF_NONE, RD_NONSHPPICT, 0 },   /* the fallback of the picture before */
    { "pngblip", RW_OTHER, RF_NONE, RO_PNG, 0 },
    { "jpegblip", RW_OTHER, RF_NONE, RO_JPEG, 0 },
    { "wmetafile", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "emfblip", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "dibitmap", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "wbitmap", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "macpict", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "pmmetafile", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "svgblip", RW_OTHER, RF_NONE, RO_KEPT_PICTURE, 0 },
    { "picwgoal", RW_OTHER, RF_NONE, RO_PICTURE_WIDTH, 0 },
    { "pichgoal", RW_OTHER, RF_NONE, RO_PICTURE_HEIGHT, 0 },
    { "shp", RW_KEPT, RF_NONE, 0, 0 },
    { "object", RW_KEPT, RF_NONE, 0, 0 },
    { "do", RW_KEPT, RF_NONE, 0, 0 },
    { "shpgrp", RW_KEPT, RF_NONE, 0, 0 },
    { "nonesttables", RW_SKIPPED, RF_NONE, 0, 0 },  /* the text of nested tables for readers without */
    { "stylesheet", RW_SKIPPED, RF_NONE, 0, 0 },
    { "info", RW_SKIPPED, RF_NONE, 0, 0 },
    { "header", RW_SKIPPED, RF_NONE, 0, 0 },
    { "headerl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "headerr", RW_SKIPPED, RF_NONE, 0, 0 },
    { "headerf", RW_SKIPPED, RF_NONE, 0, 0 },
    { "footer", RW_SKIPPED, RF_NONE, 0, 0 },
    { "footerl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "footerr", RW_SKIPPED, RF_NONE, 0, 0 },
    { "footerf", RW_SKIPPED, RF_NONE, 0, 0 },
    { "footnote", RW_SKIPPED, RF_NONE, 0, 0 },
    { "annotation", RW_SKIPPED, RF_NONE, 0, 0 },
    { "pn", RW_SKIPPED, RF_NONE, 0, 0 },
    { "pntext", RW_SKIPPED, RF_NONE, 0, 0 },
    { "pntxta", RW_SKIPPED, RF_NONE, 0, 0 },
    { "pntxtb", RW_SKIPPED, RF_NONE, 0, 0 },
    { "listtable", RW_SKIPPED, RF_NONE, 0, 0 },
    { "listoverridetable", RW_SKIPPED, RF_NONE, 0, 0 },
    { "revtbl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "rsidtbl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "filetbl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "xmlnstbl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "themedata", RW_SKIPPED, RF_NONE, 0, 0 },
    { "colorschememapping", RW_SKIPPED, RF_NONE, 0, 0 },
    { "latentstyles", RW_SKIPPED, RF_NONE, 0, 0 },
    { "datastore", RW_SKIPPED, RF_NONE, 0, 0 },
    { "pgdsctbl", RW_SKIPPED, RF_NONE, 0, 0 },
    { "generator", RW_SKIPPED, RF_NONE, 0, 0 },
    { "ftnsep", RW_SKIPPED, RF_NONE, 0, 0 },
    { "ftnsepc", RW_SKIPPED, RF_NONE, 0, 0 },
    { "aftnsep", RW_SKIPPED, RF_NONE, 0, 0 },
    { "aftnsepc", RW_SKIPPED, RF_NONE, 0, 0 },
    { "userprops", RW_SKIPPED, RF_NONE, 0, 0 },
    { "listtext", RW_SKIPPED, RF_NONE, 0, 0 },
    { "shprslt", RW_SKIPPED, RF_NONE, 0, 0 },
    { "falt", RW_SKIPPED, RF_NONE, 0, 0 },
    { "panose", RW_SKIPPED, RF_NONE, 0, 0 },
    { "fname", RW_SKIPPED, RF_NONE, 0, 0 },
    { "bkmkstart", RW_SKIPPED, RF_NONE, 0, 0 },
    { "bkmkend", RW_SKIPPED, RF_NONE, 0, 0 },
    { "xe", RW_SKIPPED, RF_NONE, 0, 0 },
    { "tc", RW_SKIPPED, RF_NONE, 0, 0 },

    /* Read for themselves. */
    { "plain", RW_OTHER, RF_NONE, RO_PLAIN, 1 },
    { "pard", RW_OTHER, RF_NONE, RO_PARD, 1 },
    { "u", RW_OTHER, RF_NONE, RO_UNICODE, 1 },
    { "uc", RW_OTHER, RF_NONE, RO_UNICODE_SKIP, 1 },
    { "ansicpg", RW_OTHER, RF_NONE, RO_ANSICPG, 1 },
    { "ansi", RW_OTHER, RF_NONE, RO_ANSI, 1 },
    { "mac", RW_OTHER, RF_NONE, RO_MAC, 0 },
    { "pc", RW_OTHER, RF_NONE, RO_PC, 0 },
    { "pca", RW_OTHER, RF_NONE, RO_PCA, 0 },
    { "deff", RW_OTHER, RF_NONE, RO_DEFF, 1 },
    { "fcharset", RW_OTHER, RF_NONE, RO_FCHARSET, 1 },
    { "red", RW_OTHER, RF_NONE, RO_RED, 1 },
    { "green", RW_OTHER, RF_NONE, RO_GREEN, 1 },
    { "blue", RW_OTHER, RF_NONE, RO_BLUE, 1 },
};

#define C_WORDS (sizeof aWords / sizeof aWords[0])

// The slot arithmetic masks with C_WORD_SLOTS - 1, which wraps correctly only for a power of two.
#define C_WORD_SLOTS 512     /* a power of two, a few times the words */
// Keeps the index at most a third full: 170 words pass (510), a 171st (513) stops the build. The
// free slots are also what ends the probing loops, both when a word is placed and when an unknown
// one is looked up.
static_assert(C_WORDS * 3 <= C_WORD_SLOTS, "room for the words");

// Gives the slot where probing for a word starts, from 0 to 511. For "b" the low nine bits are
// 0x1a7 after the xor, and 423 * 403 = 170469 leaves 485. Placing and finding must both use this
// function, or words are no longer found.
static unsigned WordHash(const char *sz)
{
    unsigned n = 2166136261u;   /* FNV-1a */
    // The cast keeps a byte above 127 from being sign-extended into the upper bits; the product is
    // meant to wrap, as unsigned arithmetic does.
    for (; *sz != '\0'; sz++)
        n = (n ^ (unsigned char)*sz) * 16777619u;
    return n & (C_WORD_SLOTS - 1);
}

/* A slot holds its word itself when it fits, so that a word is found in
   the slot's cache line rather than through the table's pointer. */
struct WordSlot {
    // Holds up to 13 characters and the terminator; together with a two-byte index a slot takes 16
    // bytes.
    char szWord[14];            /* "" for a longer word: the table's */
    // Stored one higher than the index so that row 0 ("b", stored as 1) differs from an empty
    // slot.
    unsigned short iWord;       /* index + 1, 0 when empty */
};

/* Each word where its hash says, or the next free slot after: a file has
   a control word every few bytes, so each is found with a compare or two. */
static const struct WordSlot *WordSlots(void)
{
    // Static storage starts out zeroed, so each slot begins empty and with "" as its word.
    static struct WordSlot aSlots[C_WORD_SLOTS];
    static int bMade;
    if (!bMade) {
        // Rows are placed in table order. Were a word listed twice, the earlier row would sit
        // nearer the start of the probe and be the one found, leaving the later one unreachable by
        // name.
        for (size_t i = 0; i < C_WORDS; i++) {
            unsigned iSlot = WordHash(aWords[i].szWord);
            // Steps past taken slots and wraps from 511 to 0; the lookup has to step the same way.
            while (aSlots[iSlot].iWord != 0)
                iSlot = (iSlot + 1) & (C_WORD_SLOTS - 1);
            // Strictly less, to leave room for the terminator. "nonesttables" (12 characters) is
            // copied, while "listoverridetable" (17) leaves the slot's word empty and is compared
            // through the table.
            if (strlen(aWords[i].szWord) < sizeof aSlots[iSlot].szWord)
                strcpy(aSlots[iSlot].szWord, aWords[i].szWord);
            aSlots[iSlot].iWord = (unsigned short)(i + 1);
        }
        bMade = 1;
    }
    return aSlots;
}

/* strcmp's answer to whether they are equal, without the platform's call:
   the words are short. */
static int SameWord(const char *sz1, const char *sz2)
{
    // Testing one string for its end is enough: if the other ends first, the characters differ and
    // the loop stops there.
    while (*sz1 != '\0' && *sz1 == *sz2) {
        sz1++;
        sz2++;
    }
    // Equal here only when both strings have ended. "ul" against "uld" stops at the terminator
    // against 'd' and gives 0.
    return *sz1 == *sz2;
}

// Finds a row by its exact, case-sensitive name, given as the table spells it: no backslash and no
// parameter. Returns NULL for a word the table lacks, which the first empty slot on the probe path
// proves, since slots are never emptied again.
const struct RtfWord *RtfFindWord(const char *szWord)
{
    const struct WordSlot *aSlots = WordSlots();
    for (unsigned iSlot = WordHash(szWord); aSlots[iSlot].iWord != 0; iSlot = (iSlot + 1) & (C_WORD_SLOTS - 1)) {
        const struct RtfWord *pWord = &aWords[aSlots[iSlot].iWord - 1];
        // An empty word in a used slot means the name was too long to copy, so the row's own
        // string is compared instead.
        if (SameWord(aSlots[iSlot].szWord[0] != '\0' ? aSlots[iSlot].szWord : pWord->szWord, szWord))
            return pWord;
    }
    return NULL;
}

// The reverse of RtfFindWord: picks the word to write for a meaning, or NULL when no written row
// has it. Rows not marked as written are passed over, so script value 1 gives "super" and not
// "up", and UL_NONE gives NULL although "ulnone" is read. It scans the table from the top, and the
// first match wins.
const struct RtfWord *RtfWordFor(enum RtfWordKind kind, int nField, int nValue)
{
    // For numbers and flags the value travels as the word's parameter, so the row's nValue is
    // ignored: any font size gives "fs". For other kinds the value selects the word, as alignment
    // 2 selects "qr" among rows that share RF_NONE.
    for (size_t i = 0; i < C_WORDS; i++)
        if (aWords[i].bWritten && aWords[i].kind == kind && aWords[i].nField == nField
            && (kind == RW_NUMBER || kind == RW_FLAG || aWords[i].nValue == nValue))
            return &aWords[i];
    return NULL;
}

/* The character format's flag and value fields, each where the format
   holds it, with the attribute of WFONT_SetOnOff that turns it on to
   nValue (0: none does) and the word that names it on (NULL: the
   underline's kinds, which are named by kind); a field two attributes set
   stands once for each. */
static const struct {
    int nField;
    // A byte offset, through which the member is accessed as an int; a member of another type must
    // not be listed here.
    size_t ofsField;
    int nAttribute, nValue;
    const char *szWord;
} aFormatFields[] = {
    { RF_BOLD, offsetof(struct CharFormat, bBold), 1, 1, "bold" },
    { RF_ITALIC, offsetof(struct CharFormat, bItalic), 2, 1, "italic" },
    { RF_UNDERLINE, offsetof(struct CharFormat, nUnderline), 3, UL_SINGLE, NULL },
    { RF_UNDERLINE, offsetof(struct CharFormat, nUnderline), 4, UL_DOUBLE, NULL },
    { RF_STRIKE, offsetof(struct CharFormat, bStrike), 5, 1, "strikethrough" },
    { RF_SHADOW, offsetof(struct CharFormat, bShadow), 6, 1, "shadow" },
    { RF_OUTLINE, offsetof(struct CharFormat, bOutline), 7, 1, "outline" },
    { RF_SMALL_CAPS, offsetof(struct CharFormat, bSmallCaps), 8, 1, "small capitals" },
    { RF_CAPS, offsetof(struct CharFormat, bCaps), 9, 1, "capitals" },
    { RF_SCRIPT, offsetof(struct CharFormat, nScript), 10, 1, "superscript" },
    { RF_SCRIPT, offsetof(struct CharFormat, nScript), 11, 2, "subscript" },
    { RF_HIDDEN, offsetof(struct CharFormat, bHidden), 12, 1, "hidden" },
    { RF_KERNING, offsetof(struct CharFormat, bKerning), 0, 1, "kerning" },
    { RF_NO_PROOF, offsetof(struct CharFormat, bNoProof), 0, 1, "no proof" },
};

#define C_FORMAT_FIELDS (sizeof aFormatFields / sizeof aFormatFields[0])

// Points at the member that entry i describes, inside the caller's structure, so a write through
// the result changes that format. The index is not checked and must be below C_FORMAT_FIELDS.
static int *FieldOf(struct CharFormat *pcf, size_t i)
{
    return (int *)((char *)pcf + aFormatFields[i].ofsField);
}

/* Each flag or value field's entry in aFormatFields (its first), found
   once: the reader asks for one at each word that formats. */
int *RtfFormatField(struct CharFormat *pcf, int nField)
{
    // Indexed by field number, with -1 for a field that has no entry. Each nField in aFormatFields
    // must lie between 0 and RF_UNDERLINE_COLOUR, or the fill below writes outside the array.
    static signed char aiEntry[RF_UNDERLINE_COLOUR + 1];
    static int bMade;
    if (!bMade) {
        memset(aiEntry, -1, sizeof aiEntry);
        // Runs backwards so that the first of two entries for one field is stored last and stays:
        // underline has entries 2 and 3 and ends up with 2. Both carry the same offset.
        for (size_t i = C_FORMAT_FIELDS; i-- > 0;)
            aiEntry[aFormatFields[i].nField] = (signed char)i;
        bMade = 1;
    }
    // The range test must come before the array is read. Fields kept out of aFormatFields, such as
    // RF_FONT, RF_SIZE and RF_COLOUR, also give NULL, so callers must check the result.
    if (nField < 0 || nField > RF_UNDERLINE_COLOUR || aiEntry[nField] < 0)
        return NULL;
    return FieldOf(pcf, (size_t)aiEntry[nField]);
}

// Finds the member an attribute number turns on and, through pnValue, the value that means on:
// attribute 11 gives nScript with 2, attribute 4 gives nUnderline with UL_DOUBLE. It changes
// nothing in the format itself. With an unknown number it returns NULL and leaves *pnValue
// untouched.
int *RtfAttributeField(struct CharFormat *pcf, int nAttribute, int *pnValue)
{
    for (size_t i = 0; i < C_FORMAT_FIELDS; i++) {
        // Zero marks entries that no attribute sets; without this test, attribute 0 would match
        // kerning.
        if (nAttribute != 0 && aFormatFields[i].nAttribute == nAttribute) {
            *pnValue = aFormatFields[i].nValue;
            return FieldOf(pcf, i);
        }
    }
    return NULL;
}

// The paragraph counterpart of RtfFormatField, for the fields that RW_PARAGRAPH rows name. Widow
// control is more than a flag: the table pairs "widctlpar" with 1 and "nowidctlpar" with 2. Any
// other field gives NULL.
int *RtfParagraphField(struct ParaFormat *ppf, int nField)
{
    switch (nField) {
    case RP_PAGE_BREAK_BEFORE: return &ppf->bPageBreakBefore;
    case RP_KEEP_TOGETHER: return &ppf->bKeepTogether;
    case RP_KEEP_WITH_NEXT: return &ppf->bKeepWithNext;
    case RP_WIDOW_CONTROL: return &ppf->nWidowControl;
    default: return NULL;
    }
}

// Fills apszWords with the names of the formats that are on, in table order, and returns how many
// were stored. It stops without notice at cMax; 11 entries hold the longest possible list, as
// superscript and subscript exclude each other. The strings are literals and must not be freed.
int RtfFormatWords(const struct CharFormat *pcf, const char **apszWords, int cMax)
{
    int cWords = 0;
    for (size_t i = 0; i < C_FORMAT_FIELDS && cWords < cMax; i++) {
        // The cast drops const only because FieldOf takes a writable pointer; the value is just
        // read.
        int nValue = *FieldOf((struct CharFormat *)pcf, i);
        // Script has two entries on one member, so its value must match exactly: 2 skips
        // "superscript" and stores "subscript". Other fields count as on at any nonzero value.
        // Underline has no word here and is left to the caller.
        if (aFormatFields[i].szWord != NULL && nValue != 0
            && (nValue == aFormatFields[i].nValue || aFormatFields[i].nField != RF_SCRIPT))
            apszWords[cWords++] = aFormatFields[i].szWord;
    }
    return cWords;
}
