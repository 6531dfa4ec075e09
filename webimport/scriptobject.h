#ifndef SCRIPTOBJECT_H
#define SCRIPTOBJECT_H

#include <QHash>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVector>

// The configuration object of a tour's script or page, read as data and never run.
// People write these by hand, so the object is read as a JavaScript object literal:
// quoted or bare keys, single- or double-quoted strings, template strings without
// substitutions, comments, trailing commas, numbers as scripts write them (".5",
// "1e3", "0x1f", "+2"), true, false and null. A value that is an expression (a
// variable, a call, a sum, a condition) is left out as if it were absent, and noted.
// Repeated keys: the last one counts, as in a script.
namespace ScriptObject {

// A value that was left out because it is script.
struct LeftOut {
    int line = 0; // in the file the object came from, from 1
    QStringList path; // keys from the top down to the value; array entries as "[n]"
    QString source; // the expression, on one line and shortened
};

struct Literal {
    QJsonObject object;
    QVector<LeftOut> leftOut;
    int leftOutCount = 0; // including those not kept in leftOut
    int start = 0; // offsets of the object in the text
    int end = 0; // just after its closing brace
    // Keys of every object, in the order the text first writes them, by path.
    QHash<QString, QStringList> keyOrder;

    // The keys of the object reached from the top through path, in text order.
    QStringList keysInOrder(const QStringList &path) const;
};

// At most this many left-out values are described; the rest are only counted.
constexpr int MaxLeftOutNoted = 200;

// Reads the object literal whose opening brace is at text[start]. On failure the
// error says what is wrong and on which line of the text.
bool readObject(const QString &text, int start, Literal &literal, QString &error);

// Reads a whole file that must hold one object (a ".json" configuration), where a
// script's comments and trailing commas are tolerated as well.
bool readWhole(const QString &text, const QString &fileShown, Literal &literal, QString &error);

// The script's text with its comments and the contents of its strings blanked out
// (line ends stay), so that a search in it finds code only. Same length as text.
QString codeOnly(const QString &script);

// A page split the same way: `code` keeps only what its script elements hold (with
// the script's comments and strings blanked), `markup` only the page's tags outside
// comments and scripts. Both are as long as the page.
struct PageParts {
    QString code;
    QString markup;
};
PageParts pageParts(const QString &html);

// The line (from 1) of the offset in text.
int lineAt(const QString &text, int offset);

// A left-out value as messages show it: file:line: "key" is script (source), left out
QString describe(const LeftOut &leftOut, const QString &fileShown);

// The keys of the object at path, in text order; empty when the text cannot be read.
// Kept for callers that only have the text.
QStringList keysInOrder(const QString &text, const QStringList &path);

} // namespace ScriptObject

#endif
