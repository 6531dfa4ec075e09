#include "model/initextcheck.h"

#include "model/initypedvalue.h"

#include <QByteArray>

namespace {

bool isBinaryByte(unsigned char c)
{
    return c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r';
}

// The bytes the settings store skips in front of a line.
bool isLineSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

struct IniLine {
    int start = 0;
    int length = 0;
    int equalsPos = -1; // first unquoted, unescaped '=', or -1
};

// Finds the next line from pos the way the settings store's INI reader does: a
// backslash takes the next byte with it (so an escaped line end continues the line),
// a line end inside quotes belongs to the line, an unquoted ';' ends the line and a
// ';' at the start of a line makes the rest of it a comment. Returns false at the
// end of the text.
bool nextIniLine(const QByteArray &data, int &pos, IniLine &line)
{
    const int size = data.size();
    bool inQuotes = false;
    line.equalsPos = -1;
    line.start = pos;
    while (line.start < size && isLineSpace(data.at(line.start)))
        ++line.start;

    int i = line.start;
    while (i < size) {
        const char c = data.at(i++);
        if (c == '=') {
            if (!inQuotes && line.equalsPos == -1)
                line.equalsPos = i - 1;
        } else if (c == '\n' || c == '\r') {
            if (i == line.start + 1) {
                ++line.start;
            } else if (!inQuotes) {
                --i;
                break;
            }
        } else if (c == '\\') {
            if (i < size) {
                const char escaped = data.at(i++);
                if (i < size) {
                    const char next = data.at(i);
                    if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n'))
                        ++i;
                }
            }
        } else if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == ';') {
            if (i == line.start + 1) {
                while (i < size && data.at(i) != '\n' && data.at(i) != '\r')
                    ++i;
                while (i < size && isLineSpace(data.at(i)))
                    ++i;
                line.start = i;
            } else if (!inQuotes) {
                --i;
                break;
            }
        }
    }
    pos = i;
    line.length = i - line.start;
    return line.length > 0;
}

bool sectionIsClosed(const QByteArray &data, const IniLine &line)
{
    const int close = data.indexOf(']', line.start);
    return close != -1 && close < line.start + line.length;
}

} // namespace

bool checkIniText(const QByteArray &text)
{
    int pos = 0;
    // Editors on some systems put a UTF-8 byte order mark in front of the text.
    if (text.startsWith("\xEF\xBB\xBF"))
        pos = 3;
    for (int i = pos; i < text.size(); ++i) {
        if (isBinaryByte(static_cast<unsigned char>(text.at(i))))
            return false;
    }

    IniLine line;
    while (nextIniLine(text, pos, line)) {
        const char first = text.at(line.start);
        if (first == '[') {
            if (!sectionIsClosed(text, line))
                return false;
        } else if (line.equalsPos == -1) {
            // Neither a pair nor a section: only a comment may stand alone.
            if (first != '#')
                return false;
        } else if (iniValueIsTyped(text, line.equalsPos + 1, line.start + line.length)) {
            return false;
        }
    }
    return true;
}
