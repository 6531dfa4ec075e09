/*
 * Both functions strip braces and hyphens from UUID text: 38 characters with them, 32 without.
 */
#include "model/modelid.h"

#include <QUuid>

QString newModelId()
{
    return cleanModelId(QUuid::createUuid().toString());
}

QString cleanModelId(const QString &id)
{
    QString clean = id;
    clean.remove(QLatin1Char('{'));
    clean.remove(QLatin1Char('}'));
    clean.remove(QLatin1Char('-'));
    return clean;
}
