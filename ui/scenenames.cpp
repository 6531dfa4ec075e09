/*
 * Orders names the way people read them and finds scene names that do not clash. For the order,
 * both names are cut into digit runs and text, the parts are compared pair by pair, and a plain
 * string comparison settles what is still equal. For clashes, names are reduced to a folder form
 * before they are compared, and a taken name is numbered upwards until that check finds it free.
 */
#include "ui/scenenames.h"

#include "model/tour.h"

#include <QRegularExpression>

namespace {

// Digit runs and the text between them.
QStringList chunks(const QString &text)
{
    QStringList parts;
    QString part;
    bool digits = false;
    for (const QChar c : text) {
        const bool digit = c.isDigit();
        // A part is stored only once it holds a character, so naturalCompare can read its first
        // one; "Room 10b" gives "Room ", "10" and "b".
        if (!part.isEmpty() && digit != digits) {
            parts << part;
            part.clear();
        }
        digits = digit;
        part += c;
    }
    if (!part.isEmpty())
        parts << part;
    return parts;
}

int compareNumbers(const QString &a, const QString &b)
{
    // Any length: compare without leading zeros, first by length, then digit by digit.
    const int zerosA = a.length() - QString(a).remove(QRegularExpression(QStringLiteral("^0+"))).length();
    const int zerosB = b.length() - QString(b).remove(QRegularExpression(QStringLiteral("^0+"))).length();
    // A run of nothing but zeros becomes empty here, so "0" equals "000"; "007" becomes "7",
    // shorter and so less than "12".
    const QStringRef x = a.midRef(zerosA);
    const QStringRef y = b.midRef(zerosB);
    if (x.length() != y.length())
        return x.length() < y.length() ? -1 : 1;
    // Equal values ("007" and "7") are equal here; the whole names decide later.
    return x.compare(y);
}

int naturalCompare(const QString &a, const QString &b)
{
    const QStringList x = chunks(a);
    const QStringList y = chunks(b);
    for (int i = 0; i < x.count() && i < y.count(); ++i) {
        // A digit run facing text is compared as text.
        const bool numbers = x.at(i).at(0).isDigit() && y.at(i).at(0).isDigit();
        const int order =
            numbers ? compareNumbers(x.at(i), y.at(i)) : QString::compare(x.at(i), y.at(i), Qt::CaseInsensitive);
        if (order != 0)
            return order;
    }
    // Every shared part is equal, so the name that ends first comes first: "room2" before
    // "room2b".
    if (x.count() != y.count())
        return x.count() < y.count() ? -1 : 1;
    return 0;
}

QString folderForm(const QString &name)
{
    static const QRegularExpression left(QStringLiteral("[ \\t\\\\/:]"));
    return QString(name).remove(left);
}

} // namespace

bool naturalLess(const QString &a, const QString &b)
{
    const int order = naturalCompare(a, b);
    if (order != 0)
        return order < 0;
    return a < b;
}

bool NaturalListItem::operator<(const QListWidgetItem &other) const
{
    return naturalLess(text(), other.text());
}

QString clashingSceneName(const Tour &tour, const QString &name, const QString &exceptId)
{
    const QString wanted = folderForm(name);
    for (const Scene &scene : tour.scenes()) {
        if (scene.id() != exceptId && QString::compare(folderForm(scene.sceneName()), wanted, Qt::CaseInsensitive) == 0)
            return scene.sceneName();
    }
    return QString();
}

QString freeSceneName(const Tour &tour, const QString &name, const QString &exceptId)
{
    if (clashingSceneName(tour, name, exceptId).isEmpty())
        return name;
    // Six digits at most, so adding one cannot overflow an int. "Hall 9" goes on to "Hall 10";
    // "Hall9" has no space before its number and becomes "Hall9 2".
    static const QRegularExpression numbered(QStringLiteral("^(.*\\S)\\s+(\\d{1,6})$"));
    const QRegularExpressionMatch match = numbered.match(name);
    const QString stem = match.hasMatch() ? match.captured(1) : name;
    int number = match.hasMatch() ? match.captured(2).toInt() + 1 : 2;
    // Each scene rules out one number at most, so this ends within sceneCount + 1 tries.
    for (;; ++number) {
        const QString candidate = QStringLiteral("%1 %2").arg(stem).arg(number);
        if (clashingSceneName(tour, candidate, exceptId).isEmpty())
            return candidate;
    }
}
