#include "webimport/scriptobject.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

const int MaxNesting = 200;

// Index just after the string that starts at i (a quote), or -1.
int skipString(const QString &text, int i)
{
    const QChar quote = text.at(i);
    for (++i; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\\'))
            ++i;
        else if (text.at(i) == quote)
            return i + 1;
    }
    return -1;
}

int skipSpace(const QString &text, int i)
{
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// Index just after the JSON value at i.
int skipValue(const QString &text, int i, int depth);

int skipContainer(const QString &text, int i, int depth)
{
    const QChar close = text.at(i) == QLatin1Char('{') ? QLatin1Char('}') : QLatin1Char(']');
    if (depth > MaxNesting)
        return -1;
    i = skipSpace(text, i + 1);
    while (i >= 0 && i < text.size() && text.at(i) != close) {
        i = skipValue(text, i, depth + 1);
        i = i < 0 ? -1 : skipSpace(text, i);
        if (i >= 0 && i < text.size() && (text.at(i) == QLatin1Char(':') || text.at(i) == QLatin1Char(',')))
            i = skipSpace(text, i + 1);
    }
    return i < 0 || i >= text.size() ? -1 : i + 1;
}

int skipValue(const QString &text, int i, int depth)
{
    if (i < 0 || i >= text.size())
        return -1;
    const QChar c = text.at(i);
    if (c == QLatin1Char('"'))
        return skipString(text, i);
    if (c == QLatin1Char('{') || c == QLatin1Char('['))
        return skipContainer(text, i, depth);
    while (i < text.size() && !text.at(i).isSpace() && text.at(i) != QLatin1Char(',')
           && text.at(i) != QLatin1Char('}') && text.at(i) != QLatin1Char(']') && text.at(i) != QLatin1Char(':'))
        ++i;
    return i;
}

QString decodedString(const QString &literal)
{
    const QJsonDocument document = QJsonDocument::fromJson((QLatin1Char('[') + literal + QLatin1Char(']')).toUtf8());
    return document.array().at(0).toString();
}

// The start of the value stored under key in the object at i, or -1.
int valueOfKey(const QString &text, int i, const QString &key, QStringList *keys)
{
    if (i < 0 || i >= text.size() || text.at(i) != QLatin1Char('{'))
        return -1;
    i = skipSpace(text, i + 1);
    int found = -1;
    while (i >= 0 && i < text.size() && text.at(i) == QLatin1Char('"')) {
        const int end = skipString(text, i);
        if (end < 0)
            return -1;
        const QString name = decodedString(text.mid(i, end - i));
        i = skipSpace(text, end);
        if (i >= text.size() || text.at(i) != QLatin1Char(':'))
            return -1;
        i = skipSpace(text, i + 1);
        if (keys && !keys->contains(name))
            keys->append(name);
        if (name == key)
            found = i; // the last of repeated keys counts, as when parsed
        i = skipSpace(text, skipValue(text, i, 1));
        if (i >= 0 && i < text.size() && text.at(i) == QLatin1Char(','))
            i = skipSpace(text, i + 1);
    }
    return found;
}

} // namespace

bool ScriptObject::literalAfter(const QString &text, const QRegularExpression &marker, QString &literal,
                                QString &error)
{
    const QRegularExpressionMatch match = marker.match(text);
    if (!match.hasMatch())
        return false;
    const int open = match.capturedEnd() - 1;
    if (open < 0 || text.at(open) != QLatin1Char('{'))
        return false;
    // Braces inside strings and comments do not count.
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('`')) {
            const int end = skipString(text, i);
            if (end < 0)
                break;
            i = end - 1;
        } else if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('/')) {
            const int end = text.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                break;
            i = end;
        } else if (c == QLatin1Char('/') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('*')) {
            const int end = text.indexOf(QLatin1String("*/"), i + 2);
            if (end < 0)
                break;
            i = end + 1;
        } else if (c == QLatin1Char('{')) {
            ++depth;
        } else if (c == QLatin1Char('}') && --depth == 0) {
            literal = text.mid(open, i - open + 1);
            return true;
        }
    }
    error = QStringLiteral("the configuration object never ends");
    return false;
}

bool ScriptObject::parse(const QString &json, const QString &fileShown, QJsonObject &object, QString &error)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // The line makes the place findable in the file; the offset counts bytes.
        const QByteArray bytes = json.toUtf8();
        const int line = bytes.left(parseError.offset).count('\n') + 1;
        error = QStringLiteral("\"%1\": the configuration is not JSON (%2, line %3 of the object); "
                               "only plain JSON data is read, never script")
                    .arg(fileShown, parseError.errorString())
                    .arg(line);
        return false;
    }
    if (!document.isObject()) {
        error = QStringLiteral("\"%1\": the configuration is not a JSON object").arg(fileShown);
        return false;
    }
    object = document.object();
    return true;
}

QStringList ScriptObject::keysInOrder(const QString &json, const QStringList &path)
{
    int i = skipSpace(json, 0);
    for (const QString &key : path)
        i = valueOfKey(json, i, key, nullptr);
    QStringList keys;
    valueOfKey(json, i, QString(), &keys);
    return keys;
}
