#ifndef SCRIPTOBJECT_H
#define SCRIPTOBJECT_H

#include <QJsonObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The configuration object of a tour's script or page, found without running
// anything: the text of the object literal that follows a marker such as
// "var APP_DATA =" is cut out by matching its braces and must then be JSON.
namespace ScriptObject {

// The object literal whose opening brace ends the first match of marker. False
// when the marker is absent (error empty) or the literal never closes (error set).
bool literalAfter(const QString &text, const QRegularExpression &marker, QString &literal, QString &error);

// Parses JSON text that must be an object; the error names the file and the place.
bool parse(const QString &json, const QString &fileShown, QJsonObject &object, QString &error);

// The keys of the object reached from the top through path, in the order the text
// writes them (JSON objects as parsed keep only a sorted order). The text must be
// valid JSON.
QStringList keysInOrder(const QString &json, const QStringList &path);

} // namespace ScriptObject

#endif
