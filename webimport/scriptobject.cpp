/*
 * Reads a JavaScript object literal as data, without evaluating it, and blanks out scripts and
 * pages so that searches find only code or tags. Reader does the parsing by recursive descent over
 * one shared cursor: readValue picks the object, array, string or number reader, and whatever
 * turns out to be an expression is skipped by skipExpression and recorded by noteLeftOut. The
 * first failure is kept and travels up as false to readTop, which adds the line number. The
 * masking functions keep every offset and line end, so a position found in masked text is also
 * valid in the original.
 */
#include "webimport/scriptobject.h"

#include <QJsonArray>
#include <QSet>
#include <QVector>

#include <algorithm>
#include <cmath>

namespace {

// Bounds the recursion through readValue, readObject and readArray. The top object has depth 0 and
// each container adds one, so depth 201 fails the whole read instead of leaving a value out.
const int MaxNesting = 200;
const int MaxSourceShown = 60;
// Joins a path into one keyOrder key. A control character is used because keys may well contain
// dots or slashes: the path a, b stays distinct from a single key "a.b". Reader::readObject and
// Literal::keysInOrder must join with the same character.
const QChar PathSeparator(0x1f);

// The backslash counts because scripts may write identifier characters as Unicode escapes. readKey
// excludes it again, so a key written that way is handled as script.
bool isIdentifierStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('$') || c == QLatin1Char('_') || c == QLatin1Char('\\');
}

// The two code points are the zero-width non-joiner and joiner, which JavaScript allows in an
// identifier after its first character.
bool isIdentifierPart(QChar c)
{
    return isIdentifierStart(c) || c.isDigit() || c.unicode() == 0x200c || c.unicode() == 0x200d;
}

// Gives -1 for anything that is no hex digit. readNumber also uses it for octal and binary,
// comparing the result with the base.
int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// These are the four line terminators of JavaScript. Line numbers, by contrast, count '\n' alone,
// so "\r\n" counts as one line.
bool isLineEnd(QChar c)
{
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c.unicode() == 0x2028 || c.unicode() == 0x2029;
}

// Index just after the comment that starts at i ("//" or "/*"), or -1 when a block
// comment never ends.
int skipComment(const QString &text, int i, int limit)
{
    // Reading i + 1 relies on the caller having checked startsComment first, which guarantees that
    // a second character exists.
    if (text.at(i + 1) == QLatin1Char('/')) {
        while (i < limit && !isLineEnd(text.at(i)))
            ++i;
        return i;
    }
    for (i += 2; i + 1 < limit; ++i)
        if (text.at(i) == QLatin1Char('*') && text.at(i + 1) == QLatin1Char('/'))
            return i + 2;
    return -1;
}

int skipComment(const QString &text, int i)
{
    return skipComment(text, i, text.size());
}

bool startsComment(const QString &text, int i)
{
    return i + 1 < text.size() && text.at(i) == QLatin1Char('/')
        && (text.at(i + 1) == QLatin1Char('/') || text.at(i + 1) == QLatin1Char('*'));
}

// A '/' after one of these (or at the start) begins a regular expression, not a division.
bool regexMayFollow(QChar previous)
{
    // previous is the last character that was neither space nor comment, and null at the start.
    // After a letter, digit, quote or closing bracket the slash is a division, as in "a / b";
    // after "=" it opens a regular expression.
    return previous.isNull() || QStringLiteral("(,=:[!&|?{};+-*%<>~^").contains(previous);
}

// Index just after the regular expression literal at i, or the end of its line.
int skipRegex(const QString &text, int i, int limit)
{
    // Inside square brackets a slash does not end the expression, so /[/]/ is read as one literal.
    bool inClass = false;
    for (++i; i < limit && !isLineEnd(text.at(i)); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == QLatin1Char('['))
            inClass = true;
        else if (c == QLatin1Char(']'))
            inClass = false;
        else if (c == QLatin1Char('/') && !inClass)
            return i + 1;
    }
    // An escape at the very end can carry i one past limit. Flags after the closing slash are not
    // consumed here; callers step over them as ordinary characters.
    return qMin(i, limit);
}

// Index just after the quoted string at i, or the end of the text when it never ends.
// Plain strings also end at a line end that is not escaped.
int skipQuoted(const QString &text, int i, int limit)
{
    const QChar quote = text.at(i);
    for (++i; i < limit; ++i) {
        const QChar c = text.at(i);
        // Skipping the character after a backslash keeps an escaped quote from ending the string
        // and lets an escaped line end continue it.
        if (c == QLatin1Char('\\'))
            ++i;
        else if (c == quote)
            return i + 1;
        else if (quote != QLatin1Char('`') && isLineEnd(c))
            return i;
    }
    return limit;
}

// A cursor over the text in which each reading method starts at i and leaves i after what it
// consumed. False from a read method normally means that fail has set message. The exception is
// readNumber, which also returns false without a message to say that the text is no number.
class Reader
{
public:
    // Keeps references to both arguments, so the text and the literal must outlive the Reader.
    Reader(const QString &text, ScriptObject::Literal &literal)
        : t(text)
        , out(literal)
    {
    }

    // Reads the object at start and fills object, start and end only on success; after a failure
    // the literal may already hold notes and key orders. Text after the closing brace is not
    // looked at.
    bool readTop(int start, QString &error)
    {
        i = start;
        QJsonValue value;
        const bool ok = at(i) == QLatin1Char('{') && readObject(QStringList(), value, 0);
        if (!ok) {
            // message is still empty when the character at start is no opening brace, since
            // readObject was then never called.
            if (message.isEmpty())
                fail(QStringLiteral("an object was expected"));
            error = QStringLiteral("%1 (line %2)").arg(message).arg(ScriptObject::lineAt(t, qMin(failedAt, t.size())));
            return false;
        }
        out.object = value.toObject();
        out.start = start;
        out.end = i;
        return true;
    }

    int i = 0;

private:
    // Gives a null character outside the text, so looking ahead needs no bounds check. Where the
    // end must be told apart, as for "never ends" messages, the code compares i with the size.
    QChar at(int k) const { return k >= 0 && k < t.size() ? t.at(k) : QChar(); }

    // Keeps the first message and its position, which come from the innermost reader and are the
    // most exact. It returns false so that callers can fail and return in one statement.
    bool fail(const QString &what)
    {
        if (message.isEmpty()) {
            message = what;
            failedAt = i;
        }
        return false;
    }

    // Fails only on a block comment without an end. The byte order mark is tested apart because
    // isSpace does not include it, while scripts treat it as white space.
    bool skipSpace()
    {
        while (i < t.size()) {
            if (t.at(i).isSpace() || t.at(i).unicode() == 0xfeff) {
                ++i;
            } else if (startsComment(t, i)) {
                const int end = skipComment(t, i);
                if (end < 0)
                    return fail(QStringLiteral("a comment never ends"));
                i = end;
            } else {
                break;
            }
        }
        return true;
    }

    // Moves past an expression up to the ',' or closing bracket that ends it at this
    // level (not consumed), balancing brackets and skipping strings, templates,
    // comments and regular expressions. Always ends: every step moves forward.
    void skipExpression()
    {
        QVector<QChar> open; // brackets, and 'T' for a substitution inside a template
        // The last character that is neither space nor comment, by which regexMayFollow tells a
        // division from a regular expression.
        QChar previous;
        while (i < t.size()) {
            const QChar c = t.at(i);
            if (c.isSpace()) {
                ++i;
                continue;
            }
            if (startsComment(t, i)) {
                const int end = skipComment(t, i);
                // A comment without an end takes the rest of the text; the container around the
                // expression then reports that it never ends.
                i = end < 0 ? t.size() : end;
                continue;
            }
            if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                i = skipQuoted(t, i, t.size());
            } else if (c == QLatin1Char('`')) {
                if (!skipTemplatePart(open))
                    return;
            } else if (c == QLatin1Char('/') && regexMayFollow(previous)) {
                i = skipRegex(t, i, t.size());
            } else if (c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{')) {
                open.append(c);
                ++i;
            } else if (c == QLatin1Char(')') || c == QLatin1Char(']') || c == QLatin1Char('}')) {
                // With nothing open, this bracket closes the container around the expression, so
                // it is left for that container's reader.
                if (open.isEmpty())
                    return;
                // Only depth is balanced: the kind of closing bracket is not compared with its
                // opener.
                const QChar top = open.takeLast();
                ++i;
                // Closing a 'T' returns the scan to template text. In `a${f(1)}b` the stack gets T
                // and then "(", the ")" removes "(", the "}" removes T, and the template is
                // followed to its backquote.
                if (top == QLatin1Char('T') && !skipTemplatePart(open, true))
                    return;
            } else if (c == QLatin1Char(',') && open.isEmpty()) {
                // A comma ends the expression only outside all brackets: in "f(a, b), next" the
                // first comma is passed and the second stops the skip.
                return;
            } else {
                ++i;
            }
            // After a string or a regular expression this is its opening delimiter, which
            // regexMayFollow does not list, so a slash that comes next is a division.
            previous = c;
        }
    }

    // Skips template text from the backquote at i (or, with resume, from just after
    // a substitution's closing brace) to its end, or into a substitution, which is
    // then marked open. False when the text ends first.
    bool skipTemplatePart(QVector<QChar> &open, bool resume = false)
    {
        if (!resume)
            ++i;
        for (; i < t.size(); ++i) {
            const QChar c = t.at(i);
            if (c == QLatin1Char('\\')) {
                // An escaped backquote or dollar sign neither ends the template nor opens a
                // substitution.
                ++i;
            } else if (c == QLatin1Char('`')) {
                ++i;
                return true;
            } else if (c == QLatin1Char('$') && at(i + 1) == QLatin1Char('{')) {
                i += 2;
                open.append(QLatin1Char('T'));
                return true;
            }
        }
        // An escape as the last character can leave i beyond the end, so it is set back.
        i = t.size();
        return false;
    }

    // Records the text between from and i as left out, so it must be called after the cursor has
    // moved past the expression. Values beyond MaxLeftOutNoted still raise leftOutCount.
    void noteLeftOut(const QStringList &path, int from)
    {
        ++out.leftOutCount;
        if (out.leftOut.size() >= ScriptObject::MaxLeftOutNoted)
            return;
        // The table of line starts is built once, so that each note costs a binary search instead
        // of a count from the top of the text.
        if (lineStarts.isEmpty()) {
            lineStarts.append(0);
            for (int k = 0; k < t.size(); ++k)
                if (t.at(k) == QLatin1Char('\n'))
                    lineStarts.append(k + 1);
        }
        ScriptObject::LeftOut leftOut;
        leftOut.line = int(std::upper_bound(lineStarts.cbegin(), lineStarts.cend(), from) - lineStarts.cbegin());
        leftOut.path = path;
        // Only the first 240 characters are copied, so a huge function stays cheap, yet enough is
        // left to show after white space has been collapsed.
        QString source = t.mid(from, qMin(i - from, 4 * MaxSourceShown)).simplified();
        // The second condition marks text cut at 240 characters even when collapsing its spaces
        // made it short.
        if (source.size() > MaxSourceShown || i - from > 4 * MaxSourceShown)
            source = source.left(MaxSourceShown) + QStringLiteral("…");
        leftOut.source = source;
        out.leftOut.append(leftOut);
    }

    // Appends the character or characters an escape stands for and leaves i after the escape. A
    // continued line appends nothing.
    bool readEscape(QString &value)
    {
        // i is on the backslash.
        ++i;
        if (i >= t.size())
            return fail(QStringLiteral("a text never ends"));
        const QChar c = t.at(i++);
        switch (c.unicode()) {
        case 'n':
            value += QLatin1Char('\n');
            return true;
        case 't':
            value += QLatin1Char('\t');
            return true;
        case 'r':
            value += QLatin1Char('\r');
            return true;
        case 'b':
            value += QLatin1Char('\b');
            return true;
        case 'f':
            value += QLatin1Char('\f');
            return true;
        case 'v':
            value += QLatin1Char('\v');
            return true;
        case '0':
            // "\0" is the null character only when no digit follows; with a digit it would be an
            // octal escape, which is refused.
            if (!at(i).isDigit()) {
                value += QChar(0);
                return true;
            }
            return fail(QStringLiteral("an octal escape in a text"));
        case '\r':
            // "\r\n" after a backslash is a single line end, so both characters are consumed.
            if (at(i) == QLatin1Char('\n'))
                ++i;
            return true; // a line continued
        case '\n':
        case 0x2028:
        case 0x2029:
            return true;
        case 'x':
        case 'u': {
            uint code = 0;
            int digits = c == QLatin1Char('x') ? 2 : 4;
            const bool braced = c == QLatin1Char('u') && at(i) == QLatin1Char('{');
            if (braced) {
                ++i;
                // Seven hex digits take at most 28 bits, so code cannot overflow before the range
                // check below. An eighth digit fails the test for the closing brace.
                digits = 7;
            }
            int read = 0;
            for (; read < digits && i < t.size(); ++read, ++i) {
                const int digit = hexValue(t.at(i));
                if (digit < 0)
                    break;
                code = code * 16 + uint(digit);
            }
            if (braced) {
                if (at(i) != QLatin1Char('}') || read == 0 || code > 0x10ffff)
                    return fail(QStringLiteral("a bad escape in a text"));
                ++i;
            } else if (read != digits) {
                return fail(QStringLiteral("a bad escape in a text"));
            }
            if (code > 0xffff) {
                value += QChar(QChar::highSurrogate(code));
                value += QChar(QChar::lowSurrogate(code));
            } else {
                value += QChar(ushort(code));
            }
            return true;
        }
        default:
            // Any other escaped character stands for itself, which covers quotes, the backslash
            // and the slash.
            value += c;
            return true;
        }
    }

    // A quoted string or a template without substitutions at i. substituted is set
    // (and i left after the template) when the template holds "${".
    bool readString(QString &value, bool &substituted)
    {
        substituted = false;
        const QChar quote = t.at(i++);
        while (i < t.size()) {
            const QChar c = t.at(i);
            if (c == quote) {
                ++i;
                return true;
            }
            if (c == QLatin1Char('\\')) {
                if (!readEscape(value))
                    return false;
                continue;
            }
            if (quote == QLatin1Char('`') && c == QLatin1Char('$') && at(i + 1) == QLatin1Char('{')) {
                // The caller goes back and skips the whole template as script.
                substituted = true;
                // i is still on the "$" and value holds only the text before it, so callers must
                // return to the position they saved before the string.
                return true;
            }
            // Plain strings may not span lines, so this leads to the failure below; templates may.
            if (quote != QLatin1Char('`') && isLineEnd(c))
                break;
            // Inside a template a bare "\r" and the pair "\r\n" are both read as one '\n', as
            // scripts do. Plain strings never get here with a '\r', because the check above stops
            // them.
            value += c == QLatin1Char('\r') && quote == QLatin1Char('`') ? QChar(QLatin1Char('\n')) : c;
            if (c == QLatin1Char('\r') && at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++i;
        }
        return fail(QStringLiteral("a text never ends"));
    }

    // Reads a signed decimal, hex, octal or binary number. False without a message means that no
    // number is here, with i back at the start so that readValue can treat the text as an
    // expression, for example "-width" or "...more". False with a message means a comment after
    // the sign never ends.
    bool readNumber(double &value)
    {
        const int from = i;
        double sign = 1;
        if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-')) {
            sign = at(i) == QLatin1Char('-') ? -1 : 1;
            ++i;
            if (!skipSpace())
                return false;
        }
        const QChar first = at(i);
        const QChar second = at(i + 1).toLower();
        if (first == QLatin1Char('0')
            && (second == QLatin1Char('x') || second == QLatin1Char('o') || second == QLatin1Char('b'))) {
            const int base = second == QLatin1Char('x') ? 16 : second == QLatin1Char('o') ? 8 : 2;
            i += 2;
            double result = 0;
            int digits = 0;
            for (; i < t.size(); ++i) {
                if (t.at(i) == QLatin1Char('_'))
                    continue;
                const int digit = hexValue(t.at(i));
                if (digit < 0 || digit >= base)
                    break;
                // Summing in a double lets long literals lose precision, as in a script, where an
                // integer would overflow. For "0x1f" the steps are 1 and then 1 * 16 + 15 = 31.
                result = result * base + digit;
                ++digits;
            }
            if (digits == 0) {
                i = from;
                return false;
            }
            // The suffix of a BigInt literal is accepted and dropped; the value is kept as a
            // double.
            if (at(i) == QLatin1Char('n'))
                ++i;
            value = sign * result;
            return true;
        }
        QString digits;
        const auto takeDigits = [&]() {
            int count = 0;
            for (; i < t.size() && (t.at(i).isDigit() || (t.at(i) == QLatin1Char('_') && count > 0)); ++i) {
                if (t.at(i) != QLatin1Char('_')) {
                    digits += QChar(QLatin1Char(char('0' + t.at(i).digitValue())));
                    ++count;
                }
            }
            return count;
        };
        int count = takeDigits();
        if (at(i) == QLatin1Char('.')) {
            digits += QLatin1Char('.');
            ++i;
            count += takeDigits();
        }
        if (count == 0) {
            i = from;
            return false;
        }
        if (at(i) == QLatin1Char('e') || at(i) == QLatin1Char('E')) {
            // If no digit follows the "e", the cursor returns to it and the number ends before it.
            // readValue then finds text after the number and treats the whole as an expression.
            const int mark = i;
            QString exponent = QStringLiteral("e");
            ++i;
            if (at(i) == QLatin1Char('+') || at(i) == QLatin1Char('-'))
                exponent += t.at(i++);
            const QString before = digits;
            // takeDigits appends to digits, so the mantissa is put aside first. "1.5e-3" is
            // assembled from "1.5", "e-" and "3".
            digits.clear();
            if (takeDigits() == 0) {
                i = mark;
                digits = before;
            } else {
                digits = before + exponent + digits;
            }
        }
        if (at(i) == QLatin1Char('n'))
            ++i;
        // Scripts allow a number to end or begin with its point. "5." is converted as "5.0", and
        // ".5" below as "0.5".
        if (digits.endsWith(QLatin1Char('.')))
            digits += QLatin1Char('0');
        bool ok = false;
        const double number =
            digits.startsWith(QLatin1Char('.')) ? (QLatin1Char('0') + digits).toDouble(&ok) : digits.toDouble(&ok);
        value = sign * (ok ? number : (digits.contains(QLatin1Char('e')) ? HUGE_VAL : 0.0));
        return true;
    }

    // Asks endsHere about another position and puts the cursor back, so readValue can test a word
    // before consuming it.
    bool endsAfter(int end)
    {
        const int mark = i;
        i = end;
        const bool ends = endsHere();
        i = mark;
        return ends;
    }

    // After a value: true when it ends there, at a ',' or the container's close.
    bool endsHere()
    {
        // The cursor is restored because this is only a look ahead. The end of the text counts as
        // an end too, so that the container reports it as unfinished. An unclosed comment sets
        // message and gives false, which is why readValue checks message afterwards.
        const int mark = i;
        if (!skipSpace())
            return false;
        const QChar c = at(i);
        i = mark;
        return c == QLatin1Char(',') || c == QLatin1Char('}') || c == QLatin1Char(']') || c.isNull();
    }

    // Reads the value at i. script is set when it is an expression, which is then
    // skipped.
    bool readValue(const QStringList &path, QJsonValue &value, bool &script, int depth)
    {
        script = false;
        if (!skipSpace())
            return false;
        const int from = i;
        // Remembers how many notes exist, so that those made inside a literal can be dropped if
        // the literal proves to be part of an expression. In "{a: x}.b" the note for a gives way
        // to one note for the whole.
        const int leftOutBefore = out.leftOut.size();
        const int leftOutCountBefore = out.leftOutCount;
        const QChar c = at(i);
        bool literal = false;
        if (c == QLatin1Char('{')) {
            if (!readObject(path, value, depth + 1))
                return false;
            literal = true;
        } else if (c == QLatin1Char('[')) {
            if (!readArray(path, value, depth + 1))
                return false;
            literal = true;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            QString text;
            bool substituted = false;
            if (!readString(text, substituted))
                return false;
            literal = !substituted;
            value = text;
        } else if (c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('+') || c == QLatin1Char('-')) {
            double number = 0;
            if (!message.isEmpty())
                return false;
            literal = readNumber(number);
            if (!message.isEmpty())
                return false;
            value = number;
        } else if (isIdentifierStart(c)) {
            // The word is measured with a local index; i moves only once the word is recognised,
            // so any other name is still skipped from its start.
            int end = i;
            while (end < t.size() && isIdentifierPart(t.at(end)))
                ++end;
            const QStringRef word = t.midRef(i, end - i);
            if (word == QLatin1String("true") || word == QLatin1String("false")) {
                value = word == QLatin1String("true");
                literal = true;
            } else if (word == QLatin1String("null")) {
                value = QJsonValue::Null;
                // Only a lone undefined counts as absent. In "undefined || x" something follows
                // the word, so it falls through and is noted as an expression.
                literal = true;
            } else if (word == QLatin1String("undefined") && endsAfter(end)) {
                // Absent, and written so on purpose: nothing to say about it.
                i = end;
                script = true;
                return true;
            }
            if (literal)
                i = end;
        }
        // A literal counts only if nothing follows it: "2 * w" starts with a number but is an
        // expression.
        if (literal && endsHere())
            return true;
        if (!message.isEmpty())
            return false;
        // An expression: nothing of it is kept, not even what it held. A literal read
        // whole is balanced, so the skipping goes on after it rather than reading it
        // again (which, nested, would cost as much again at every level).
        out.leftOut.resize(leftOutBefore);
        out.leftOutCount = leftOutCountBefore;
        if (!literal || c == QLatin1Char('`'))
            i = from;
        skipExpression();
        // Nothing was skipped, so a comma or closing bracket stands where the value should be, as
        // in "{a: , b: 1}".
        if (i == from)
            return fail(QStringLiteral("a value was expected"));
        script = true;
        // The undefined value is only a placeholder: callers look at script and do not store it.
        value = QJsonValue::Undefined;
        noteLeftOut(path, from);
        return true;
    }

    // Reads a key and leaves i after it. script is set for what cannot be known without running
    // the code; readObject then goes back to the key's start and skips the member.
    bool readKey(QString &key, bool &script)
    {
        script = false;
        const QChar c = at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            bool substituted = false;
            if (!readString(key, substituted))
                return false;
            script = substituted;
            return true;
        }
        if (isIdentifierStart(c) && c != QLatin1Char('\\')) {
            const int from = i;
            while (i < t.size() && isIdentifierPart(t.at(i)) && t.at(i) != QLatin1Char('\\'))
                ++i;
            key = t.mid(from, i - from);
            return true;
        }
        if (c.isDigit() || (c == QLatin1Char('.') && at(i + 1).isDigit())) {
            double number = 0;
            if (!readNumber(number))
                return fail(QStringLiteral("a key was expected"));
            // A numeric key becomes the text a script would use as the property name: 0x10 gives
            // "16" and 1e3 gives "1000". Below 1e15 a whole double is exact and fits qint64, so
            // the cast is sound.
            key = number == std::floor(number) && std::fabs(number) < 1e15 ? QString::number(qint64(number))
                                                                           : QString::number(number, 'g', 17);
            return true;
        }
        // A computed key, a spread or anything else: script.
        script = true;
        return true;
    }

    // Reads members from the opening brace to just after the closing one. For a repeated key the
    // last value counts, but the key keeps the place of its first appearance in the recorded
    // order.
    bool readObject(const QStringList &path, QJsonValue &value, int depth)
    {
        if (depth > MaxNesting)
            return fail(QStringLiteral("the object is nested too deeply"));
        ++i; // '{'
        // Members are gathered first and put into the object in sorted order, which
        // costs little; inserted as they come, a large object would cost the square.
        QHash<QString, QJsonValue> members;
        // order keeps the sequence of first appearance, which the hash does not, and seen saves a
        // search of the list for each key.
        QStringList order;
        QSet<QString> seen;
        for (;;) {
            if (!skipSpace())
                return false;
            if (at(i) == QLatin1Char('}')) {
                ++i;
                break;
            }
            // Must be tested before readKey, which would take the end of the text for a computed
            // key.
            if (i >= t.size())
                return fail(QStringLiteral("the object never ends"));
            const int keyStart = i;
            QString key;
            bool scriptKey = false;
            if (!readKey(key, scriptKey))
                return false;
            if (!skipSpace())
                return false;
            QStringList valuePath = path;
            if (!scriptKey && at(i) == QLatin1Char(':')) {
                ++i;
                valuePath << key;
                QJsonValue member;
                bool script = false;
                if (!readValue(valuePath, member, script, depth))
                    return false;
                if (script) {
                    // A later script value also cancels an earlier literal, since the last one
                    // counts. {a: 1, b: 2, a: f()} ends with b alone; a stays in order but is
                    // filtered out below.
                    members.remove(key);
                } else {
                    members.insert(key, member);
                    if (!seen.contains(key)) {
                        seen.insert(key);
                        order << key;
                    }
                }
            } else if (!scriptKey && (at(i) == QLatin1Char(',') || at(i) == QLatin1Char('}'))) {
                // { scenes } stands for the variable of that name.
                valuePath << key;
                noteLeftOut(valuePath, keyStart);
                members.remove(key);
            } else {
                // A method, a getter, a spread or a computed key.
                i = keyStart;
                skipExpression();
                // No movement means that no member begins here, as with the first comma in "{, a:
                // 1}". Going on would loop without progress.
                if (i == keyStart)
                    return fail(QStringLiteral("a key was expected"));
                // The bracketed mark stands for a member whose name is not known. describe
                // compares against the same text to tell it from an array index.
                valuePath << (scriptKey ? QStringLiteral("[…]") : key);
                noteLeftOut(valuePath, keyStart);
            }
            if (!skipSpace())
                return false;
            if (at(i) == QLatin1Char(',')) {
                // A trailing comma needs no special case: the next round finds the closing brace.
                ++i;
            } else if (at(i) != QLatin1Char('}')) {
                return fail(i >= t.size() ? QStringLiteral("the object never ends")
                                          : QStringLiteral("',' or '}' was expected"));
            }
        }
        QStringList present;
        for (const QString &key : qAsConst(order))
            if (members.contains(key))
                present << key;
        // Stored by the joined path, so when a key is repeated with another object, the order of
        // the later object replaces the earlier one.
        out.keyOrder.insert(path.join(PathSeparator), present);
        QStringList sorted = present;
        std::sort(sorted.begin(), sorted.end());
        QJsonObject object;
        for (const QString &key : qAsConst(sorted))
            object.insert(key, members.value(key));
        value = object;
        return true;
    }

    // Reads entries up to the closing bracket. Holes and script entries are not added, so
    // positions in the result can be lower than in the text.
    bool readArray(const QStringList &path, QJsonValue &value, int depth)
    {
        if (depth > MaxNesting)
            return fail(QStringLiteral("the object is nested too deeply"));
        ++i; // '['
        QJsonArray array;
        // index counts holes and left-out entries as well, so paths follow the text. In "[f(), {a:
        // 1}]" the object has the path "[1]" but is entry 0 of the resulting array.
        for (int index = 0;; ++index) {
            if (!skipSpace())
                return false;
            if (at(i) == QLatin1Char(']')) {
                ++i;
                break;
            }
            if (i >= t.size())
                return fail(QStringLiteral("a list never ends"));
            // The comma after an entry is consumed below, so a comma seen here means an empty
            // place. In "[1,,2]" the hole takes index 1 and the 2 gets index 2.
            if (at(i) == QLatin1Char(',')) { // a hole
                ++i;
                continue;
            }
            QJsonValue entry;
            bool script = false;
            if (!readValue(QStringList(path) << QStringLiteral("[%1]").arg(index), entry, script, depth))
                return false;
            if (!script)
                array.append(entry);
            if (!skipSpace())
                return false;
            if (at(i) == QLatin1Char(',')) {
                ++i;
            } else if (at(i) != QLatin1Char(']')) {
                return fail(i >= t.size() ? QStringLiteral("a list never ends")
                                          : QStringLiteral("',' or ']' was expected"));
            }
        }
        value = array;
        return true;
    }

    const QString &t;
    ScriptObject::Literal &out;
    QString message;
    int failedAt = 0;
    QVector<int> lineStarts; // made when the first value is left out
};

// Blanks the comments and the insides of strings of the script between from and
// to (exclusive) in masked; everything else is copied from text.
void maskScript(const QString &text, int from, int to, QString &masked)
{
    // Serves the same purpose as in skipExpression; comments and spaces do not change it.
    QChar previous;
    int i = from;
    // Clamps to the range being masked and keeps line ends, so that line numbers agree between
    // masked text and original.
    const auto blank = [&](int a, int b) {
        for (int k = qMax(a, from); k < qMin(b, to); ++k)
            masked[k] = isLineEnd(text.at(k)) ? text.at(k) : QChar(QLatin1Char(' '));
    };
    while (i < to) {
        const QChar c = text.at(i);
        if (i + 1 < to && startsComment(text, i)) {
            // Passing to as the limit keeps an unclosed comment from running past the end of the
            // script element.
            int end = skipComment(text, i, to);
            if (end < 0)
                end = to;
            blank(i, end);
            i = end;
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            const int end = skipQuoted(text, i, to);
            masked[i] = c;
            blank(i + 1, end - 1);
            // The closing quote is copied only if it is there, since a string may also stop at a
            // line end or at to. For "ab" with its quotes at 0 and 3, end is 4: offsets 1 and 2
            // are blanked and 3 is kept.
            if (end - 1 > i && end <= to && text.at(end - 1) == c)
                masked[end - 1] = c;
            // Always moves at least one character on, so the loop ends.
            i = qMax(end, i + 1);
            previous = c;
            continue;
        }
        if (c == QLatin1Char('/') && regexMayFollow(previous)) {
            const int end = skipRegex(text, i, to);
            blank(i, end);
            i = qMax(end, i + 1);
            // Stands for an operand, so that a slash after the blanked expression is read as a
            // division.
            previous = QLatin1Char('x');
            continue;
        }
        masked[i] = c;
        if (!c.isSpace())
            previous = c;
        ++i;
    }
}

} // namespace

// Array entries in path are written "[n]" with n counted in the text. A path that leads to no
// recorded object gives an empty list.
QStringList ScriptObject::Literal::keysInOrder(const QStringList &path) const
{
    return keyOrder.value(path.join(PathSeparator));
}

bool ScriptObject::readObject(const QString &text, int start, Literal &literal, QString &error)
{
    // Clears the results of an earlier read, because Reader only adds to the lists and the count.
    literal = Literal();
    Reader reader(text, literal);
    return reader.readTop(start, error);
}

// Steps over a byte order mark, spaces and leading comments, then reads from the brace with
// offsets into the full text, so reported lines are lines of the file. The literal is left
// untouched if no object is found.
bool ScriptObject::readWhole(const QString &text, const QString &fileShown, Literal &literal, QString &error)
{
    int start = 0;
    while (start < text.size() && (text.at(start).isSpace() || text.at(start).unicode() == 0xfeff))
        ++start;
    // Comments before the object.
    while (startsComment(text, start)) {
        start = skipComment(text, start);
        // A comment without an end gives -1, which the check below reports as not being an object.
        if (start < 0)
            break;
        while (start < text.size() && text.at(start).isSpace())
            ++start;
    }
    if (start < 0 || start >= text.size() || text.at(start) != QLatin1Char('{')) {
        error = QStringLiteral("\"%1\": the configuration is not an object").arg(fileShown);
        return false;
    }
    QString why;
    if (!readObject(text, start, literal, why)) {
        error = QStringLiteral("\"%1\": the configuration cannot be read: %2").arg(fileShown, why);
        return false;
    }
    return true;
}

// The mask starts as spaces and has the script's length, so an offset found in it can be used in
// the script itself.
QString ScriptObject::codeOnly(const QString &script)
{
    QString masked(script.size(), QLatin1Char(' '));
    maskScript(script, 0, script.size(), masked);
    return masked;
}

ScriptObject::PageParts ScriptObject::pageParts(const QString &html)
{
    PageParts parts;
    parts.code = QString(html.size(), QLatin1Char(' '));
    parts.markup = QString(html.size(), QLatin1Char(' '));
    // Line ends are copied to both parts first, including those in plain text and comments, so
    // lineAt gives the same answer for all three strings.
    for (int k = 0; k < html.size(); ++k)
        if (isLineEnd(html.at(k)))
            parts.code[k] = parts.markup[k] = html.at(k);
    int i = 0;
    while (i < html.size()) {
        if (html.midRef(i, 4) == QLatin1String("<!--")) {
            const int end = html.indexOf(QLatin1String("-->"), i + 4);
            // Markup in a comment reaches neither part, and a comment without an end takes the
            // rest of the page.
            i = end < 0 ? html.size() : end + 3;
            continue;
        }
        if (html.at(i) != QLatin1Char('<')) {
            ++i;
            continue;
        }
        int tagEnd = html.indexOf(QLatin1Char('>'), i);
        if (tagEnd < 0)
            tagEnd = html.size() - 1;
        for (int k = i; k <= tagEnd; ++k)
            parts.markup[k] = html.at(k);
        // The character after the name is checked so that a longer tag name such as "<scripts" is
        // not taken for a script element.
        const bool script = html.midRef(i, 7).compare(QLatin1String("<script"), Qt::CaseInsensitive) == 0
            && (i + 7 >= html.size() || !isIdentifierPart(html.at(i + 7)));
        i = tagEnd + 1;
        if (script) {
            // The script ends at the first closing tag, even inside a string, as browsers do it.
            // Leaving i on that tag lets the next round copy it into markup.
            int close = html.indexOf(QLatin1String("</script"), i, Qt::CaseInsensitive);
            if (close < 0)
                close = html.size();
            maskScript(html, i, close, parts.code);
            i = close;
        }
    }
    return parts;
}

// Offsets outside the text are clamped. An offset on a '\n' belongs to the line which that
// character ends.
int ScriptObject::lineAt(const QString &text, int offset)
{
    return text.leftRef(qBound(0, offset, text.size())).count(QLatin1Char('\n')) + 1;
}

QString ScriptObject::describe(const LeftOut &leftOut, const QString &fileShown)
{
    QString key;
    // Walks from the value outwards to the nearest named key, passing over array indexes. The path
    // scenes, [2] gives "scenes", and the entry test below turns it into "scenes" entry.
    for (int k = leftOut.path.size() - 1; k >= 0 && key.isEmpty(); --k)
        if (!leftOut.path.at(k).startsWith(QLatin1Char('[')) || leftOut.path.at(k) == QStringLiteral("[…]"))
            key = leftOut.path.at(k);
    const QString shown = key.isEmpty() ? QStringLiteral("a value") : QLatin1Char('"') + key + QLatin1Char('"');
    const bool entry = !leftOut.path.isEmpty() && leftOut.path.last().startsWith(QLatin1Char('['))
        && leftOut.path.last() != QStringLiteral("[…]");
    // The last three texts go in with one arg call, so that a "%1" inside the script source is not
    // taken for a place marker.
    return QStringLiteral("%1:%2: %3%4 is script (%5), left out")
        .arg(fileShown)
        .arg(leftOut.line)
        .arg(shown, entry ? QStringLiteral(" entry") : QString(), leftOut.source);
}

// Parses the whole text on each call, so a caller that already holds a Literal should ask that
// instead. An empty list can mean unreadable text, an unknown path or an object without kept keys.
QStringList ScriptObject::keysInOrder(const QString &text, const QStringList &path)
{
    Literal literal;
    QString error;
    if (!readWhole(text, QString(), literal, error))
        return QStringList();
    return literal.keysInOrder(path);
}
