#include "export/exportfiles.h"

#include "export/pagetemplate.h"

#include <QFile>
#include <QJsonDocument>

namespace {

bool writeWhole(QFile &file, const QByteArray &bytes)
{
    return file.write(bytes) == bytes.size();
}

} // namespace

ResultCode writeConfigurationFile(const QString &path, const QByteArray &prefix, const QJsonObject &configuration)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text | QIODevice::Truncate))
        return WriteFailed;
    bool ok = writeWhole(file, prefix);
    ok = ok && writeWhole(file, QJsonDocument(configuration).toJson(QJsonDocument::Indented));
    ok = ok && file.flush();
    file.close();
    return ok && file.error() == QFileDevice::NoError ? ResultCode(Success) : ResultCode(WriteFailed);
}

QString htmlEscaped(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': escaped += QLatin1String("&amp;"); break;
        case '<': escaped += QLatin1String("&lt;"); break;
        case '>': escaped += QLatin1String("&gt;"); break;
        case '"': escaped += QLatin1String("&quot;"); break;
        case '\'': escaped += QLatin1String("&#39;"); break;
        default: escaped += c;
        }
    }
    return escaped;
}

ResultCode writePage(const QString &templatePath, const QString &pagePath,
                     const QList<QPair<QString, QString>> &substitutions)
{
    QFile source(templatePath);
    QString text = source.open(QIODevice::ReadOnly) ? QString::fromUtf8(source.readAll()) : QString();
    text = fillTemplate(text, substitutions);

    QFile page(pagePath);
    if (!page.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return WriteFailed;
    const QByteArray bytes = text.toUtf8();
    bool ok = bytes.isEmpty() || writeWhole(page, bytes);
    ok = ok && page.flush();
    page.close();
    if (!ok || page.error() != QFileDevice::NoError)
        return WriteFailed;
    return bytes.isEmpty() ? ResultCode(ResourceTransferFailed) : ResultCode(Success);
}
