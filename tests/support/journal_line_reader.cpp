/*
 * journal_line_reader.cpp - one journal line read back, independently of the
 * code that wrote it.  Plain C++ with no system calls, so the tests under
 * Wine and the native fuzz target of the journal's line read it alike.
 */
#include <stdint.h>
#include <stdlib.h>
#include <string.h>

#include "journal.h"

// strtoll clamps huge input to the long long limits, which lie outside int as well, so the range
// test catches that too: 2147483648 is refused. pch and *pn change only on success.
static bool ParseNumber(const char *&pch, int *pn)
{
    char *pchEnd;
    long long n = strtoll(pch, &pchEnd, 10);
    if (pchEnd == pch || n < INT32_MIN || n > INT32_MAX)
        return false;
    pch = pchEnd;
    *pn = (int)n;
    return true;
}

// Lower-case digits only; an upper-case one gives -1 and makes the text unreadable.
static int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// Expects pch on the opening quote and leaves it just past the closing one. After a failure pch
// may stand anywhere, so the caller must give up on the line.
static bool ParseText(const char *&pch, std::string *pstr)
{
    if (*pch++ != '"')
        return false;
    for (;;) {
        char c = *pch++;
        if (c == '\0')
            return false;
        if (c == '"')
            return true;
        if (c != '\\') {
            if ((unsigned char)c < 0x20 || (unsigned char)c > 0x7e)
                return false;   /* the journal escapes every such byte */
            pstr->push_back(c);
            continue;
        }
        c = *pch++;
        switch (c) {
        case '\\': pstr->push_back('\\'); break;
        case '"': pstr->push_back('"'); break;
        case 'n': pstr->push_back('\n'); break;
        case 'r': pstr->push_back('\r'); break;
        case 't': pstr->push_back('\t'); break;
        case 'x': {
            int nHigh = HexValue(pch[0]);
            // The second digit is looked at only if the first is valid, which keeps the read from
            // going past the terminator when the line ends after \x. For \xe9 the byte is 14 * 16
            // + 9 = 233.
            int nLow = nHigh < 0 ? -1 : HexValue(pch[1]);
            if (nLow < 0)
                return false;
            pstr->push_back((char)(nHigh * 16 + nLow));
            pch += 2;
            break;
        }
        default:
            return false;
        }
    }
}

// Each early return leaves bReadable false but may leave a name and some arguments filled in, so
// callers must test the flag first. A note also comes back with bReadable false.
JournalEntry ParseJournalLine(const std::string &strLine)
{
    JournalEntry entry;
    entry.strLine = strLine;
    entry.bNote = strLine.compare(0, 2, "# ") == 0;
    entry.bReadable = false;
    entry.nResult = 0;
    if (entry.bNote)
        return entry;

    const char *pch = strLine.c_str();
    const char *pchParen = strchr(pch, '(');
    if (pchParen == NULL)
        return entry;
    entry.strFunction.assign(pch, (size_t)(pchParen - pch));
    pch = pchParen + 1;
    // A line that stops before the closing parenthesis still ends the loop, since the terminator
    // is neither a separator nor a number.
    while (*pch != ')') {
        if (!entry.kinds.empty()) {
            if (pch[0] != ',' || pch[1] != ' ')
                return entry;
            pch += 2;
        }
        std::string strText;
        int n = 0;
        if (*pch == '"') {
            if (!ParseText(pch, &strText))
                return entry;
            entry.kinds.push_back('T');
        } else if (strncmp(pch, "NULL", 4) == 0) {
            pch += 4;
            entry.kinds.push_back('Z');
        } else {
            if (!ParseNumber(pch, &n))
                return entry;
            entry.kinds.push_back('N');
        }
        // Both are pushed for each kind, with 0 or an empty text as filler, so that one index
        // serves kinds, numbers and texts alike in Matches.
        entry.numbers.push_back(n);
        entry.texts.push_back(strText);
    }
    pch++;
    if (strncmp(pch, " = ", 3) != 0)
        return entry;
    pch += 3;
    // The number has to end the line: f() = 3x stays unreadable, though nResult is already 3 by
    // then.
    if (!ParseNumber(pch, &entry.nResult) || *pch != '\0')
        return entry;
    entry.bReadable = true;
    return entry;
}


// A final line feed opens no further line, but an empty line in the middle is kept: "a\r\n\nb\n"
// gives "a", "" and "b".
std::vector<std::string> TextLines(const std::string &strText)
{
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < strText.size()) {
        size_t iEnd = strText.find('\n', i);
        if (iEnd == std::string::npos)
            iEnd = strText.size();
        lines.push_back(strText.substr(i, iEnd - i));
        if (!lines.back().empty() && lines.back().back() == '\r')
            lines.back().pop_back();
        i = iEnd + 1;
    }
    return lines;
}
