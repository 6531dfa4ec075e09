#include "processing/faces/facelogo.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

bool looksLikeSvg(const QString &path, const QByteArray &data)
{
    if (QFileInfo(path).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray head = data.left(512).trimmed();
    return head.startsWith("<svg") || (head.startsWith("<?xml") && head.contains("<svg"));
}

QString named(const QString &path, const QString &reason)
{
    return QStringLiteral("The logo ") + QDir::toNativeSeparators(path) + QStringLiteral(" was left out: ") + reason;
}

} // namespace

FaceLogo FaceLogo::fromFile(const QString &path, int sizeDegrees, int turnMillidegrees)
{
    FaceLogo logo;
    logo.m_path = path;
    logo.m_size = qBound(1, sizeDegrees, 90);
    // Whole turns are the same turn, so they name the same faces.
    logo.m_turn = ((turnMillidegrees % 360000) + 360000) % 360000;
    if (path.isEmpty())
        return logo;
    QFile file(path);
    const QFileInfo info(path);
    if (!info.isFile()) {
        logo.m_problem = named(path, QStringLiteral("the file is missing."));
        return logo;
    }
    if (info.size() > MaxFileBytes) {
        logo.m_problem = named(path, QStringLiteral("the file is too large for a logo."));
        return logo;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        logo.m_problem = named(path, QStringLiteral("the file cannot be read."));
        return logo;
    }
    // Read no more than a logo may hold, however large the file has grown meanwhile.
    const QByteArray data = file.read(MaxFileBytes + 1);
    if (data.isEmpty() || data.size() > MaxFileBytes) {
        logo.m_problem = named(path, QStringLiteral("the file cannot be read."));
        return logo;
    }
    const bool svg = looksLikeSvg(path, data);
    if (svg) {
        QSvgRenderer renderer(data);
        if (!renderer.isValid() || renderer.defaultSize().isEmpty()) {
            logo.m_problem = named(path, QStringLiteral("it is no picture that can be read."));
            return logo;
        }
    } else {
        QBuffer buffer;
        buffer.setData(data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        const QSize size = reader.size();
        if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
            logo.m_problem = named(path, QStringLiteral("it is no picture that can be read."));
            return logo;
        }
        if (qint64(size.width()) * size.height() > MaxPixels) {
            logo.m_problem = named(path, QStringLiteral("the picture has too many pixels for a logo."));
            return logo;
        }
    }
    logo.m_data = data;
    // Hashed once: every look for faces that hold this logo compares stamps.
    logo.m_hash = QCryptographicHash::hash(data, QCryptographicHash::Sha256).toHex();
    logo.m_svg = svg;
    return logo;
}

QByteArray FaceLogo::stamp() const
{
    if (!isSet())
        return QByteArray();
    return "logo=" + m_path.toUtf8()
        + "\nlogohash=" + m_hash
        + "\nlogosize=" + QByteArray::number(m_size) + "\nlogoturn=" + QByteArray::number(m_turn) + '\n';
}

double FaceLogo::sidePixels(int faceSide, int sizeDegrees)
{
    // Seen from the camera at the cube's centre, a point the angle a away from
    // straight down lies tan(a) half-faces from the down face's centre.
    const double half = qBound(1, sizeDegrees, 90) * 3.14159265358979323846 / 360.0;
    return faceSide * std::tan(half);
}

QImage FaceLogo::render(int faceSide) const
{
    if (!isSet() || faceSide <= 0)
        return QImage();
    const double longer = qMin(double(faceSide), sidePixels(faceSide, m_size));
    QImage picture;
    QSize natural;
    QSvgRenderer svg;
    if (m_svg) {
        if (!svg.load(m_data))
            return QImage();
        natural = svg.defaultSize();
    } else {
        QBuffer buffer;
        buffer.setData(m_data);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer);
        reader.setAutoTransform(true);
        if (!reader.read(&picture) || picture.isNull())
            return QImage();
        natural = picture.size();
    }
    if (natural.isEmpty())
        return QImage();
    const QSize target =
        QSizeF(natural).scaled(QSizeF(longer, longer), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage out(target, QImage::Format_ARGB32_Premultiplied);
    if (out.isNull())
        return QImage();
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    if (m_svg) {
        svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(target)));
    } else {
        painter.end();
        // Scaled in one smooth step from the decoded pixels.
        out = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                  .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return out;
}

void FaceLogo::paint(QImage &downFace, const QImage &rendered) const
{
    if (rendered.isNull() || downFace.isNull())
        return;
    // The down face as stored shows what a visitor sees looking straight down while
    // facing longitude 0: longitude 0 at the top, longitudes growing clockwise. The
    // logo's top is turned to north's longitude.
    QPainter painter(&downFace);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.translate(downFace.width() / 2.0, downFace.height() / 2.0);
    painter.rotate(m_turn / 1000.0);
    const QSizeF size = rendered.size();
    painter.drawImage(QRectF(QPointF(-size.width() / 2.0, -size.height() / 2.0), size), rendered);
}
