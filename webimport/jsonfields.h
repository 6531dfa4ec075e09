#ifndef JSONFIELDS_H
#define JSONFIELDS_H

#include <QJsonObject>
#include <QString>

// Small readers for the values of a tour's configuration, which may be missing or
// of the wrong kind in a hand-written file.
namespace JsonFields {

// The number under key, or fallback when it is absent or not a finite number.
double number(const QJsonObject &object, const QString &key, double fallback = 0);
bool hasNumber(const QJsonObject &object, const QString &key);
// Text under key; numbers are written out, anything else gives an empty text.
QString text(const QJsonObject &object, const QString &key);
// Line breaks written as HTML become line ends.
QString plainLines(const QString &html);
// The editor's node type a hotspot names: by its icon file (such as
// "vticons/wexit.png"), else by its "kind" ("media" or "music"); -1 when it names none.
int nodeTypeOfHotspot(const QJsonObject &hotspot);
// An angle in degrees brought into [-180, 180).
double wrappedDegrees(double degrees);

} // namespace JsonFields

#endif
