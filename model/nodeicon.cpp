#include "model/nodeicon.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QXmlStreamReader>

namespace NodeIcon {

namespace {

bool isPng(const QByteArray &bytes)
{
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n"))
        return false;
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    // The size comes from the header: nothing is decoded here.
    QImageReader reader(&buffer, "png");
    const QSize size = reader.size();
    return size.isValid() && !size.isEmpty() && size.width() <= MaxPixelSide && size.height() <= MaxPixelSide;
}

// An XML document whose first element is <svg>. Only the start of the document is
// looked at; entities are left to the XML reader, which limits their expansion.
bool isSvg(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement)
            return xml.name() == QLatin1String("svg");
        if (token == QXmlStreamReader::Invalid)
            return false;
    }
    return false;
}

} // namespace

Format formatOf(const QByteArray &bytes)
{
    if (isPng(bytes))
        return Png;
    if (isSvg(bytes))
        return Svg;
    return Unreadable;
}

Format read(const QString &path, QByteArray *bytes, QString *why)
{
    const auto fail = [why](const QString &reason) {
        if (why)
            *why = reason;
        return Unreadable;
    };
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return fail(QStringLiteral("the file does not exist"));
    if (!info.isFile())
        return fail(QStringLiteral("it is not a file"));
    if (info.size() > MaxFileBytes)
        return fail(QStringLiteral("it is larger than %1 MiB").arg(MaxFileBytes / (1024 * 1024)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("it cannot be read"));
    // Read no further than the limit, even if the file grows meanwhile.
    const QByteArray content = file.read(MaxFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("it cannot be read"));
    if (content.size() > MaxFileBytes)
        return fail(QStringLiteral("it is larger than %1 MiB").arg(MaxFileBytes / (1024 * 1024)));
    const Format format = formatOf(content);
    if (format == Unreadable)
        return fail(QStringLiteral("it is not a PNG or SVG picture"));
    if (bytes)
        *bytes = content;
    return format;
}

QString suffixOf(Format format)
{
    return format == Svg ? QStringLiteral("svg") : QStringLiteral("png");
}

} // namespace NodeIcon
