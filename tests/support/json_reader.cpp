/* json_reader.cpp - a small, strict JSON reader, and a JSON journal line read
   back with it (json_reader.h). */
#include <errno.h>
#include <stdlib.h>
#include <string.h>

#include "json_reader.h"

// The cursor pch moves from pchStart towards pchEnd; pchStart is kept only to work out the offset
// in a message. pstrWhy belongs to the caller of ParseJson.
struct JsonInput {
    const char *pch, *pchEnd, *pchStart;
    std::string *pstrWhy;
};

static bool Fail(JsonInput *pIn, const char *szWhy)
{
    if (pIn->pstrWhy->empty())
        *pIn->pstrWhy = std::string(szWhy) + " at byte " + std::to_string(pIn->pch - pIn->pchStart);
    return false;
}

static void SkipSpace(JsonInput *pIn)
{
    while (pIn->pch < pIn->pchEnd && (*pIn->pch == ' ' || *pIn->pch == '\t' || *pIn->pch == '\n' || *pIn->pch == '\r'))
        pIn->pch++;
}

// The caller must pass a code point up to 0x10ffff that is no surrogate; neither is checked here.
// U+00E9 takes the second branch: 0xc0 | 3 and 0x80 | 0x29 give the bytes c3 a9.
static void AppendUtf8(std::string *pstr, uint32_t n)
{
    if (n < 0x80) {
        pstr->push_back((char)n);
    } else if (n < 0x800) {
        pstr->push_back((char)(0xc0 | n >> 6));
        pstr->push_back((char)(0x80 | (n & 0x3f)));
    } else if (n < 0x10000) {
        pstr->push_back((char)(0xe0 | n >> 12));
        pstr->push_back((char)(0x80 | (n >> 6 & 0x3f)));
        pstr->push_back((char)(0x80 | (n & 0x3f)));
    } else {
        pstr->push_back((char)(0xf0 | n >> 18));
        pstr->push_back((char)(0x80 | (n >> 12 & 0x3f)));
        pstr->push_back((char)(0x80 | (n >> 6 & 0x3f)));
        pstr->push_back((char)(0x80 | (n & 0x3f)));
    }
}

/* The code point at *ppch, strict UTF-8; -1 for none. */
static long NextUtf8(const char **ppch, const char *pchEnd)
{
    // At least one byte must be left, since only the trailing bytes are checked against pchEnd.
    // *ppch moves only on success, so a failure in ReadString is reported at the start of the bad
    // character.
    const unsigned char *pb = (const unsigned char *)*ppch;
    unsigned b = *pb++;
    int cTrail = b < 0x80 ? 0 : b >= 0xf0 ? 3 : b >= 0xe0 ? 2 : b >= 0xc0 ? 1 : -1;
    if (cTrail < 0 || b > 0xf4 || (const char *)pb + cTrail > pchEnd)
        return -1;
    // The mask drops the length bits of the lead byte: 0x1f, 0x0f and 0x07 for one, two and three
    // trailing bytes. For e2 82 ac that leaves 2, then 0x82, then 0x20ac.
    uint32_t n = cTrail == 0 ? b : b & (0x3f >> cTrail);
    for (int i = 0; i < cTrail; i++) {
        if ((pb[i] & 0xc0) != 0x80)
            return -1;
        n = n << 6 | (pb[i] & 0x3f);
    }
    // The least code point that needs each length, by number of trailing bytes. It refuses longer
    // spellings than necessary, such as c0 80 for zero.
    static const uint32_t anLeast[] = { 0, 0x80, 0x800, 0x10000 };
    if (n < anLeast[cTrail] || n > 0x10ffff || (n >= 0xd800 && n <= 0xdfff))
        return -1;
    *ppch = (const char *)pb + cTrail;
    return (long)n;
}

// Takes exactly four digits in either case and leaves the cursor after them. Surrogates pass
// through here; ReadString pairs or refuses them.
static bool ReadHex4(JsonInput *pIn, uint32_t *pn)
{
    if (pIn->pchEnd - pIn->pch < 4)
        return Fail(pIn, "a \\u cut short");
    *pn = 0;
    for (int i = 0; i < 4; i++) {
        char c = *pIn->pch++;
        int n = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (n < 0)
            return Fail(pIn, "a \\u with a digit that is not hex");
        *pn = *pn << 4 | (uint32_t)n;
    }
    return true;
}

// Appends to *pstr, so the caller hands in an empty string. The cursor must be on the opening
// quote and ends up past the closing one.
static bool ReadString(JsonInput *pIn, std::string *pstr)
{
    if (pIn->pch >= pIn->pchEnd || *pIn->pch != '"')
        return Fail(pIn, "not a string");
    pIn->pch++;
    for (;;) {
        if (pIn->pch >= pIn->pchEnd)
            return Fail(pIn, "a string not ended");
        unsigned char c = (unsigned char)*pIn->pch;
        if (c == '"') {
            pIn->pch++;
            return true;
        }
        if (c < 0x20)
            return Fail(pIn, "a control character unescaped in a string");
        if (c != '\\') {
            long n = NextUtf8(&pIn->pch, pIn->pchEnd);
            if (n < 0)
                return Fail(pIn, "not UTF-8");
            // Since NextUtf8 lets only the shortest form through, encoding again gives back the
            // same bytes.
            AppendUtf8(pstr, (uint32_t)n);
            continue;
        }
        if (++pIn->pch >= pIn->pchEnd)
            return Fail(pIn, "an escape cut short");
        char cEscape = *pIn->pch++;
        static const char szFrom[] = "\"\\/bfnrt", szTo[] = "\"\\/\b\f\n\r\t";
        // strchr would find the terminator for a zero byte and so take it for a known escape; the
        // test beforehand prevents that. The two tables must stay in step, as the index into one
        // is used in the other.
        const char *pchFound = cEscape != '\0' ? strchr(szFrom, cEscape) : NULL;
        if (pchFound != NULL) {
            pstr->push_back(szTo[pchFound - szFrom]);
            continue;
        }
        if (cEscape != 'u')
            return Fail(pIn, "an unknown escape");
        uint32_t n;
        if (!ReadHex4(pIn, &n))
            return false;
        if (n >= 0xdc00 && n <= 0xdfff)
            return Fail(pIn, "a low surrogate alone");
        if (n >= 0xd800 && n <= 0xdbff) {
            uint32_t nLow;
            if (pIn->pchEnd - pIn->pch < 2 || pIn->pch[0] != '\\' || pIn->pch[1] != 'u')
                return Fail(pIn, "a high surrogate alone");
            pIn->pch += 2;
            if (!ReadHex4(pIn, &nLow))
                return false;
            if (nLow < 0xdc00 || nLow > 0xdfff)
                return Fail(pIn, "a high surrogate alone");
            n = 0x10000 + ((n - 0xd800) << 10) + (nLow - 0xdc00);
        }
        AppendUtf8(pstr, n);
    }
}

static bool ReadValue(JsonInput *pIn, JsonValue *pValue, int nDepth);

// What follows the word is left to the caller: in "nullx" the null is accepted and the x then
// fails as more after the value.
static bool ReadWord(JsonInput *pIn, const char *szWord)
{
    size_t cch = strlen(szWord);
    if ((size_t)(pIn->pchEnd - pIn->pch) < cch || memcmp(pIn->pch, szWord, cch) != 0)
        return Fail(pIn, "not a value");
    pIn->pch += cch;
    return true;
}

static bool ReadNumber(JsonInput *pIn, JsonValue *pValue)
{
    const char *pchStart = pIn->pch;
    if (pIn->pch < pIn->pchEnd && *pIn->pch == '-')
        pIn->pch++;
    const char *pchDigits = pIn->pch;
    while (pIn->pch < pIn->pchEnd && *pIn->pch >= '0' && *pIn->pch <= '9')
        pIn->pch++;
    size_t cDigits = (size_t)(pIn->pch - pchDigits);
    // A lone 0 is fine but 007 is not. Twenty digits are enough for 2^64 - 1; a twenty-digit
    // number that is still too large is caught by the ERANGE test below.
    if (cDigits == 0 || (cDigits > 1 && *pchDigits == '0') || cDigits > 20)
        return Fail(pIn, "not an integer");
    if (pIn->pch < pIn->pchEnd && (*pIn->pch == '.' || *pIn->pch == 'e' || *pIn->pch == 'E'))
        return Fail(pIn, "a number that is not an integer");
    std::string strNumber(pchStart, pIn->pch);
    char *pchEnd;
    // The conversions set errno on overflow but do not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    pValue->bNegative = *pchStart == '-';
    // Neither type covers the whole range, so the sign picks the field and the other stays 0.
    // Whoever reads the value must look at bNegative first, as Int32 does.
    if (pValue->bNegative)
        pValue->n = strtoll(strNumber.c_str(), &pchEnd, 10);
    else
        pValue->u = strtoull(strNumber.c_str(), &pchEnd, 10);
    if (errno == ERANGE)
        return Fail(pIn, "an integer beyond 64 bits");
    pValue->cKind = 'n';
    return true;
}

static bool ReadValue(JsonInput *pIn, JsonValue *pValue, int nDepth)
{
    // Bounds the recursion. The outermost value has depth 0, so 65 brackets may be nested and the
    // 66th is refused.
    if (nDepth > 64)
        return Fail(pIn, "nested too deep");
    SkipSpace(pIn);
    // Only the plain fields are reset; str, items and members are appended to, so the caller must
    // pass a fresh value.
    pValue->b = false;
    pValue->n = 0;
    pValue->u = 0;
    pValue->bNegative = false;
    if (pIn->pch >= pIn->pchEnd)
        return Fail(pIn, "no value");
    char c = *pIn->pch;
    if (c == '"') {
        pValue->cKind = 's';
        return ReadString(pIn, &pValue->str);
    }
    if (c == 'n') {
        pValue->cKind = 'z';
        return ReadWord(pIn, "null");
    }
    if (c == 't' || c == 'f') {
        pValue->cKind = 'b';
        pValue->b = c == 't';
        return ReadWord(pIn, c == 't' ? "true" : "false");
    }
    if (c == '-' || (c >= '0' && c <= '9'))
        return ReadNumber(pIn, pValue);
    if (c != '[' && c != '{')
        return Fail(pIn, "not a value");
    pValue->cKind = c == '[' ? 'a' : 'o';
    char cClose = c == '[' ? ']' : '}';
    pIn->pch++;
    SkipSpace(pIn);
    // The empty array or object has to be settled here, because the loop looks for the closing
    // bracket only after an element. For the same reason [1,] is refused: after the comma a value
    // must follow.
    if (pIn->pch < pIn->pchEnd && *pIn->pch == cClose) {
        pIn->pch++;
        return true;
    }
    for (;;) {
        if (pValue->cKind == 'a') {
            pValue->items.emplace_back();
            // The pointer into items stays good during the call, since the recursion adds to the
            // new element's own vectors and not to this one.
            if (!ReadValue(pIn, &pValue->items.back(), nDepth + 1))
                return false;
        } else {
            std::string strName;
            SkipSpace(pIn);
            if (!ReadString(pIn, &strName))
                return false;
            // Looked up before it is added, or the name would find itself.
            if (JsonMember(*pValue, strName.c_str()) != NULL)
                return Fail(pIn, "a member named twice");
            SkipSpace(pIn);
            if (pIn->pch >= pIn->pchEnd || *pIn->pch++ != ':')
                return Fail(pIn, "no colon after a member's name");
            pValue->members.emplace_back(strName, JsonValue());
            if (!ReadValue(pIn, &pValue->members.back().second, nDepth + 1))
                return false;
        }
        SkipSpace(pIn);
        if (pIn->pch >= pIn->pchEnd)
            return Fail(pIn, "not ended");
        char cNext = *pIn->pch++;
        if (cNext == cClose)
            return true;
        if (cNext != ',')
            return Fail(pIn, "neither a comma nor the end");
    }
}

// After a failure *pValue may hold the part read so far. The reason is cleared first because Fail
// does not overwrite one that is already there.
bool ParseJson(const std::string &strText, JsonValue *pValue, std::string *pstrWhy)
{
    JsonInput in = { strText.data(), strText.data() + strText.size(), strText.data(), pstrWhy };
    pstrWhy->clear();
    *pValue = JsonValue();
    if (!ReadValue(&in, pValue, 0))
        return false;
    SkipSpace(&in);
    return in.pch == in.pchEnd || Fail(&in, "more after the value");
}

// The pointer leads into the object and lasts only as long as that stays alive and unchanged. A
// value that is no object has no members and gives NULL, whereas a member written as null gives a
// value of kind 'z'.
const JsonValue *JsonMember(const JsonValue &object, const char *szName)
{
    for (const auto &member : object.members)
        if (member.first == szName)
            return &member.second;
    return NULL;
}

// Undoes the widening of bytes to characters: c3 a9 is U+00E9 and becomes the single byte e9,
// while U+0100 fails. On failure *pstrBytes keeps the bytes converted so far.
bool JsonBytes(const std::string &strUtf8, std::string *pstrBytes)
{
    const char *pch = strUtf8.data(), *pchEnd = pch + strUtf8.size();
    pstrBytes->clear();
    while (pch < pchEnd) {
        long n = NextUtf8(&pch, pchEnd);
        if (n < 0 || n > 0xff)
            return false;
        pstrBytes->push_back((char)n);
    }
    return true;
}

/* ---- A journal line ---- */

static bool Unsigned(const JsonValue &object, const char *szName, unsigned long long *pn, std::string *pstrWhy)
{
    const JsonValue *pValue = JsonMember(object, szName);
    if (pValue == NULL || pValue->cKind != 'n' || pValue->bNegative) {
        *pstrWhy = std::string("no whole number \"") + szName + "\"";
        return false;
    }
    *pn = pValue->u;
    return true;
}

// Accepts NULL so that a lookup can be passed straight in, and then fails like a wrong kind. The
// limits are those of int: -2147483648 passes, 2147483648 does not. It gives no reason; the caller
// writes its own.
static bool Int32(const JsonValue *pValue, int *pn)
{
    if (pValue == NULL || pValue->cKind != 'n' || (pValue->bNegative ? pValue->n < INT32_MIN : pValue->u > INT32_MAX))
        return false;
    *pn = pValue->bNegative ? (int)pValue->n : (int)pValue->u;
    return true;
}

// Reads the members common to all lines first, then splits into note and call. It stops at the
// first thing wrong and leaves what it has stored up to then in *p.
static bool ReadEntry(const std::string &strLine, JsonJournalEntry *p)
{
    JsonValue line;
    if (!ParseJson(strLine, &line, &p->strWhy))
        return false;
    // The comma operator stores the reason and then yields false as the result; the returns below
    // use the same form.
    if (line.cKind != 'o')
        return p->strWhy = "not an object", false;
    unsigned long long nDepth;
    if (!Unsigned(line, "seq", &p->nSeq, &p->strWhy) || !Unsigned(line, "thread", &p->nThread, &p->strWhy) ||
        !Unsigned(line, "depth", &nDepth, &p->strWhy) || !Unsigned(line, "us", &p->cMicroseconds, &p->strWhy))
        return false;
    if (nDepth > INT32_MAX)
        return p->strWhy = "a depth beyond 32 bits", false;
    p->nDepth = (int)nDepth;

    const JsonValue *pRead = JsonMember(line, "read");
    p->bCodePage = JsonMember(line, "cp") != NULL;
    if (p->bCodePage != (pRead != NULL))
        return p->strWhy = "cp without read or read without cp", false;
    if (p->bCodePage && !Unsigned(line, "cp", &p->nCodePage, &p->strWhy))
        return false;

    const JsonValue *pNote = JsonMember(line, "note");
    if (pNote != NULL) {
        // entry.bReadable stays false for a note, as in ParseJournalLine, though the line as a
        // whole is reported readable.
        p->entry.bNote = true;
        if (pNote->cKind != 's' || !JsonBytes(pNote->str, &p->strNote))
            return p->strWhy = "a note that is not bytes", false;
        if (pRead != NULL && pRead->cKind != 's')
            return p->strWhy = "a note's reading that is not a string", false;
        if (pRead != NULL)
            p->readings.emplace_back("", pRead->str);
        // The members looked up so far are seq, thread, depth, us and note, five in all, or seven
        // with cp and read. As each is known to be present, a higher count means a member that
        // does not belong.
        return line.members.size() == (pRead != NULL ? 7u : 5u) || (p->strWhy = "a member too many", false);
    }

    const JsonValue *pCall = JsonMember(line, "call");
    const JsonValue *pArgs = JsonMember(line, "args");
    const JsonValue *pScripted = JsonMember(line, "scripted");
    if (pCall == NULL || pCall->cKind != 's' || pArgs == NULL || pArgs->cKind != 'o' || pScripted == NULL ||
        pScripted->cKind != 'b' || !Int32(JsonMember(line, "result"), &p->entry.nResult))
        return p->strWhy = "neither a note nor a call", false;
    // Eight are the four common ones plus call, args, scripted and result; cp and read make ten.
    if (line.members.size() != (pRead != NULL ? 10u : 8u))
        return p->strWhy = "a member too many", false;
    p->entry.strFunction = pCall->str;
    p->bScripted = pScripted->b;
    // Members keep the order they were written in, so names lines up by index with the kinds,
    // numbers and texts pushed below.
    for (const auto &arg : pArgs->members) {
        p->names.push_back(arg.first);
        int n = 0;
        std::string strBytes;
        if (arg.second.cKind == 'z') {
            p->entry.kinds.push_back('Z');
        } else if (arg.second.cKind == 's') {
            if (!JsonBytes(arg.second.str, &strBytes))
                return p->strWhy = "a text \"" + arg.first + "\" that is not bytes", false;
            p->entry.kinds.push_back('T');
        } else if (Int32(&arg.second, &n)) {
            p->entry.kinds.push_back('N');
        } else {
            return p->strWhy = "an argument \"" + arg.first + "\" neither a 32-bit number nor a text", false;
        }
        p->entry.numbers.push_back(n);
        p->entry.texts.push_back(strBytes);
    }
    if (pRead != NULL) {
        if (pRead->cKind != 'o' || pRead->members.empty())
            return p->strWhy = "a reading that is not an object of texts", false;
        for (const auto &read : pRead->members) {
            // A reading must belong to an argument that is a text; one for a number, a null or an
            // unknown name is refused.
            const JsonValue *pArg = JsonMember(*pArgs, read.first.c_str());
            if (read.second.cKind != 's' || pArg == NULL || pArg->cKind != 's')
                return p->strWhy = "a reading \"" + read.first + "\" of no text", false;
            p->readings.emplace_back(read.first, read.second.str);
        }
    }
    p->entry.bReadable = true;
    return true;
}

JsonJournalEntry ParseJsonJournalLine(const std::string &strLine)
{
    JsonJournalEntry e;
    e.entry.strLine = strLine;
    e.entry.bNote = false;
    e.entry.bReadable = false;
    e.entry.nResult = 0;
    // These fields have no initialisers in the struct, and a line that fails early would otherwise
    // hand them back unset.
    e.nSeq = e.nThread = e.cMicroseconds = e.nCodePage = 0;
    e.nDepth = 0;
    e.bScripted = false;
    e.bCodePage = false;
    e.bReadable = ReadEntry(strLine, &e);
    if (!e.bReadable)
        e.entry.bReadable = false;
    return e;
}
