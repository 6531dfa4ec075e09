/*
 * Reads single values out of parsed JSON so that missing or mistyped entries give fallbacks
 * instead of errors, and converts texts, node types and angles for the tour readers.
 */
#include "webimport/jsonfields.h"

#include "model/nodetype.h"

#include <QFileInfo>
#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

double JsonFields::number(const QJsonObject &object, const QString &key, double fallback)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble() || !std::isfinite(value.toDouble()))
        return fallback;
    return value.toDouble();
}

bool JsonFields::hasNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() && std::isfinite(value.toDouble());
}

QString JsonFields::text(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isString())
        return value.toString();
    // An id written as the number 12 thus still matches a target written as the text "12".
    if (value.isDouble())
        return QString::number(value.toDouble());
    return QString();
}

QString JsonFields::plainLines(const QString &html)
{
    static const QRegularExpression lineBreak(QStringLiteral("<br\\s*/?>"), QRegularExpression::CaseInsensitiveOption);
    QString text = html;
    text.replace(lineBreak, QStringLiteral("\n"));
    return text;
}

int JsonFields::nodeTypeOfHotspot(const QJsonObject &hotspot)
{
    const QString icon = text(hotspot, QStringLiteral("icon"));
    const QString name = icon.isEmpty() ? QString() : QFileInfo(icon).completeBaseName();
    const QString kind = text(hotspot, QStringLiteral("kind"));
    int byKind = -1;
    for (int type = 1; type < NodeTypeOfferedCount; ++type) {
        if (!name.isEmpty() && name == QLatin1String(nodeTypeName(type)))
            return type;
        const int category = nodeTypeCategory(type);
        // Only the first type of the category is kept, and the loop goes on because a later match
        // by icon name still wins.
        if (byKind < 0
            && ((kind == QLatin1String("media") && category == Media)
                || (kind == QLatin1String("music") && category == Music)))
            byKind = type;
    }
    return byKind;
}

double JsonFields::wrappedDegrees(double degrees)
{
    // 190 gives fmod(370, 360) = 10 and so -170. For -190 fmod keeps the sign and gives -10, which
    // the added turn makes 350, so the result is 170.
    double wrapped = std::fmod(degrees + 180.0, 360.0);
    if (wrapped < 0)
        wrapped += 360.0;
    return wrapped - 180.0;
}
