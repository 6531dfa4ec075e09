/*
 * Walks a raw INI value once, undoing quotes and escapes on the way, and hands each resulting
 * character to an ItemStart, which remembers the first eight. An unquoted comma has that record
 * judged and cleared for the next item; the end of the value has the last item judged. The first
 * typed item ends the scan.
 */
#include "model/initypedvalue.h"

#include <QByteArray>

namespace {

// The first characters of one unescaped item are all that decide. "@String(" is the
// one typed form allowed: it only holds text (the saver writes text containing a NUL
// character that way) and is decoded without any deserialising.
class ItemStart
{
public:
    void add(unsigned value)
    {
        if (count < Kept)
            chars[count] = value & 0xFFFFu;
        ++count;
    }
    bool isTyped() const
    {
        if (count == 0 || chars[0] != '@')
            return false;
        // "@@home" is plain text, while "@Rect(" and even a lone "@" count as typed.
        if (count >= 2 && chars[1] == '@')
            return false;
        return !startsWithTextForm();
    }
    // The old characters stay in the array, so count must be checked before one is read.
    void clear() { count = 0; }

private:
    static constexpr int Kept = 8;
    bool startsWithTextForm() const
    {
        static const char textForm[Kept + 1] = "@String(";
        // An item cut short, such as "@String" without the bracket, does not match and so counts
        // as typed.
        if (count < Kept)
            return false;
        for (int k = 0; k < Kept; ++k) {
            if (chars[k] != unsigned(textForm[k]))
                return false;
        }
        return true;
    }

    unsigned chars[Kept] = {};
    int count = 0;
};

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

// The character a one-letter escape stands for, or -1.
int simpleEscape(char c)
{
    switch (c) {
    case 'a':
        return '\a';
    case 'b':
        return '\b';
    case 'f':
        return '\f';
    case 'n':
        return '\n';
    case 'r':
        return '\r';
    case 't':
        return '\t';
    case 'v':
        return '\v';
    case '"':
        return '"';
    case '?':
        return '?';
    case '\'':
        return '\'';
    case '\\':
        return '\\';
    default:
        return -1;
    }
}

} // namespace

bool iniValueIsTyped(const QByteArray &text, int from, int to)
{
    ItemStart item;
    bool inQuotes = false;
    bool skipBlanks = true;
    int i = from;
    for (;;) {
        if (skipBlanks) {
            while (i < to && (text.at(i) == ' ' || text.at(i) == '\t'))
                ++i;
            skipBlanks = false;
        }
        if (i >= to)
            break;
        const char c = text.at(i++);
        if (c == '\\') {
            if (i >= to)
                break;
            const char e = text.at(i++);
            const int simple = simpleEscape(e);
            if (simple >= 0) {
                item.add(unsigned(simple));
            } else if (e == 'x') {
                if (i < to && hexDigit(text.at(i)) >= 0) {
                    unsigned value = 0;
                    // Takes as many hex digits as follow: \x40Rect( yields "@" and then "R", but
                    // \x40B is the single character 0x40B.
                    while (i < to && hexDigit(text.at(i)) >= 0)
                        value = (value << 4) + unsigned(hexDigit(text.at(i++)));
                    item.add(value);
                }
            } else if (isOctalDigit(e)) {
                // The first digit is already in e: \100 gives 1, 8, then 64, which is "@".
                unsigned value = unsigned(e - '0');
                while (i < to && isOctalDigit(text.at(i)))
                    value = (value << 3) + unsigned(text.at(i++) - '0');
                item.add(value);
            } else if (e == '\n' || e == '\r') {
                // A CR LF or LF CR pair counts as one line end. Nothing is added to the item, so
                // an "@" on the next line can still be its first character.
                if (i < to && (text.at(i) == '\n' || text.at(i) == '\r') && text.at(i) != e)
                    ++i;
            }
            // Any other escaped character is dropped.
        } else if (c == '"') {
            // Quotes add no character, so a quoted "@" still starts the item; blanks after a
            // closing quote are skipped for the same reason.
            inQuotes = !inQuotes;
            if (!inQuotes)
                skipBlanks = true;
        } else if (c == ',' && !inQuotes) {
            if (item.isTyped())
                return true;
            item.clear();
            skipBlanks = true;
        } else {
            item.add(static_cast<unsigned char>(c));
        }
    }
    // No comma follows the last item, so it is judged here; after a trailing comma it is empty and
    // not typed.
    return item.isTyped();
}
