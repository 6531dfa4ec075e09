#include "model/initextcheck.h"

#include <QIODevice>

namespace {

bool isBinaryByte(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r';
}

bool isBlankByte(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// Follows the lines of the text byte by byte, so lines may span read blocks.
class LineChecker
{
public:
    bool feed(unsigned char c)
    {
        if (isBinaryByte(c))
            return false;
        if (c == '\n' && afterCarriageReturn) {
            afterCarriageReturn = false;
            return true;
        }
        afterCarriageReturn = (c == '\r');
        if (c == '\n' || c == '\r')
            return endLine();
        if (isBlankByte(c))
            return true;
        if (first == 0)
            first = c;
        if (c == '=')
            hasEquals = true;
        last = c;
        return true;
    }

    bool endLine()
    {
        bool ok = true;
        if (first == 0) {
            continues = false;
        } else if (continues) {
            continues = (last == '\\');
        } else if (first == ';' || first == '#' || first == '[') {
            continues = false;
        } else if (hasEquals) {
            continues = (last == '\\');
        } else {
            ok = false;
        }
        first = 0;
        last = 0;
        hasEquals = false;
        return ok;
    }

private:
    unsigned char first = 0;   // first non-blank byte of the line, 0 while blank
    unsigned char last = 0;    // last non-blank byte so far
    bool hasEquals = false;
    bool continues = false;    // the previous line ended in a backslash
    bool afterCarriageReturn = false;
};

} // namespace

bool checkIniText(QIODevice &in, QIODevice *out)
{
    LineChecker checker;
    char buffer[16384];
    bool atStart = true;
    for (;;) {
        const qint64 count = in.read(buffer, sizeof buffer);
        if (count < 0)
            return false;
        if (count == 0)
            break;
        if (out && out->write(buffer, count) != count)
            return false;
        qint64 begin = 0;
        // Editors on some systems put a UTF-8 byte order mark in front of the text.
        if (atStart && count >= 3 && static_cast<unsigned char>(buffer[0]) == 0xEF
            && static_cast<unsigned char>(buffer[1]) == 0xBB
            && static_cast<unsigned char>(buffer[2]) == 0xBF)
            begin = 3;
        atStart = false;
        for (qint64 i = begin; i < count; ++i) {
            if (!checker.feed(static_cast<unsigned char>(buffer[i])))
                return false;
        }
    }
    return checker.endLine();
}
