#ifndef EXPORTFILES_H
#define EXPORTFILES_H

#include "processing/resultcode.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>

// The text files of an exported tour: the viewer configuration and the page. Each is
// written whole under a temporary name and renamed into place, replacing a link that
// stood at the path. On a full disk *failure (if given) is set to a message saying so.

// Writes prefix followed by the configuration as indented JSON. WriteFailed when the
// file cannot be written whole.
ResultCode writeConfigurationFile(const QString &path, const QByteArray &prefix, const QJsonObject &configuration,
                                  QString *failure = nullptr);
// The same with the JSON text already made.
ResultCode writeConfigurationFile(const QString &path, const QByteArray &prefix, const QByteArray &json,
                                  QString *failure = nullptr);

// Text made safe for HTML element content and for attribute values in single or
// double quotes.
QString htmlEscaped(const QString &text);

// Fills the template's placeholders in one pass (fillTemplate) and writes it as UTF-8.
// ResourceTransferFailed when the template is missing or empty, WriteFailed when the
// page cannot be written whole.
ResultCode writePage(const QString &templatePath, const QString &pagePath,
                     const QList<QPair<QString, QString>> &substitutions, QString *failure = nullptr);

#endif
