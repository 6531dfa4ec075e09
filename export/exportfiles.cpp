/*
 * Turns configuration and page text into bytes and passes them to writeWhole(), the one place
 * where a write's status becomes a result code and a message. writePage() hands its substitutions
 * on without calling htmlEscaped().
 */
#include "export/exportfiles.h"

#include "export/libraryfiles.h"
#include "export/pagetemplate.h"
#include "processing/files/wholefile.h"

#include <QFile>
#include <QJsonDocument>

namespace {

ResultCode writeWhole(const QString &path, const QByteArray &bytes, QString *failure)
{
    const WholeFile::Status status = WholeFile::write(path, bytes);
    // Failures other than a full disk leave *failure as it was.
    if (status == WholeFile::DiskFull && failure)
        *failure = diskFullMessage(path);
    return status == WholeFile::Written ? ResultCode(Success) : ResultCode(WriteFailed);
}

} // namespace

ResultCode writeConfigurationFile(const QString &path, const QByteArray &prefix, const QJsonObject &configuration,
                                  QString *failure)
{
    return writeWhole(path, prefix + QJsonDocument(configuration).toJson(QJsonDocument::Indented), failure);
}

ResultCode writeConfigurationFile(const QString &path, const QByteArray &prefix, const QByteArray &json,
                                  QString *failure)
{
    return writeWhole(path, prefix + json, failure);
}

QString htmlEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    // Each source character is looked at once, so the "&" of an inserted entity is not escaped
    // again: "a<b" becomes "a&lt;b", not "a&amp;lt;b".
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

ResultCode writePage(const QString &templatePath, const QString &pagePath,
                     const QList<QPair<QString, QString>> &substitutions, QString *failure)
{
    QFile source(templatePath);
    // A template that cannot be opened counts as empty text and is reported at the end.
    QString text = source.open(QIODevice::ReadOnly) ? QString::fromUtf8(source.readAll()) : QString();
    text = fillTemplate(text, substitutions);

    const QByteArray bytes = text.toUtf8();
    if (writeWhole(pagePath, bytes, failure) != Success)
        return WriteFailed;
    // An empty page has been written by now, but it still counts as a failure. A failed write is
    // reported ahead of this.
    return bytes.isEmpty() ? ResultCode(ResourceTransferFailed) : ResultCode(Success);
}
