/*
 * Gives an import its only access to a tour's files, by names that the tour itself supplies.
 * resolve turns a name into a path or refuses it; regularFile adds the checks for existence, kind
 * and size, and readText and imageSize build on that. readImage runs imageSize before it decodes,
 * so limits are applied to the header's claim before memory is spent on pixels.
 */
#include "webimport/tourfolder.h"

#include "processing/checks/panoramacheck.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>

namespace {

QString quoted(const QString &name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace

// The first path is used to build file paths and messages, the second, with links resolved, to
// compare against. canonicalFilePath is empty for a folder that does not exist, and resolve then
// refuses every name.
TourFolder::TourFolder(const QString &root)
    : m_root(QDir::cleanPath(QFileInfo(root).absoluteFilePath()))
    , m_canonicalRoot(QFileInfo(root).canonicalFilePath())
{
}

QString TourFolder::shown(const QString &name) const
{
    QString path = name;
    while (path.startsWith(QLatin1String("./")))
        path.remove(0, 2);
    return path;
}

QString TourFolder::resolve(const QString &name, QString &error) const
{
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));
    const QString path = shown(name);
    if (path.isEmpty()) {
        error = QStringLiteral("a file name in the tour is empty");
        return QString();
    }
    // The scheme pattern catches "http:" and also a drive such as "C:". A backslash separates
    // folders on Windows, so it could hide a ".." from the split on "/" below.
    if (path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || scheme.match(path).hasMatch()) {
        error = QStringLiteral("%1 is not a file inside the tour's folder").arg(quoted(name));
        return QString();
    }
    // Whole path parts are compared, so "a..b.jpg" passes while "a/../b.jpg" is refused, although
    // it would stay inside.
    if (path.split(QLatin1Char('/')).contains(QStringLiteral(".."))) {
        error = QStringLiteral("%1 leads out of the tour's folder").arg(quoted(name));
        return QString();
    }
    if (m_canonicalRoot.isEmpty()) {
        error = QStringLiteral("the tour folder %1 cannot be read").arg(quoted(m_root));
        return QString();
    }
    const QString absolute = m_root + QLatin1Char('/') + path;
    // A link may stay inside the folder; one that points elsewhere is refused.
    const QFileInfo info(absolute);
    // exists() follows links and is false for one whose target is gone, hence the extra
    // isSymLink(). Such a link has an empty canonical path and is refused; a plain missing name
    // passes, and the callers report it.
    if (info.exists() || info.isSymLink()) {
        const QString canonical = info.canonicalFilePath();
        // The added slash matters: without it a root "/tours/a" would also accept
        // "/tours/ab/x.jpg".
        if (canonical.isEmpty() || !canonical.startsWith(m_canonicalRoot + QLatin1Char('/'))) {
            error = QStringLiteral("%1 points out of the tour's folder").arg(quoted(path));
            return QString();
        }
    }
    return absolute;
}

// Drops the reason, so a refused name looks the same as a missing file to the caller.
bool TourFolder::exists(const QString &name) const
{
    QString error;
    const QString path = resolve(name, error);
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// On a refused name, path is left empty and the error from resolve stands.
bool TourFolder::regularFile(const QString &name, qint64 maxBytes, QString &path, QString &error) const
{
    path = resolve(name, error);
    if (path.isEmpty())
        return false;
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("%1 is missing").arg(quoted(shown(name)));
        return false;
    }
    if (!info.isFile()) {
        error = QStringLiteral("%1 is not a file").arg(quoted(shown(name)));
        return false;
    }
    if (info.size() > maxBytes) {
        error = QStringLiteral("%1 is too large (%2 bytes; at most %3 are read)")
                    .arg(quoted(shown(name)))
                    .arg(info.size())
                    .arg(maxBytes);
        return false;
    }
    return true;
}

bool TourFolder::readText(const QString &name, QByteArray &bytes, QString &error) const
{
    QString path;
    if (!regularFile(name, MaxTextBytes, path, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("%1 cannot be read").arg(quoted(shown(name)));
        return false;
    }
    // The file may have grown since its size was checked; asking for one byte more than allowed
    // reveals that without reading it all.
    bytes = file.read(MaxTextBytes + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MaxTextBytes) {
        error = QStringLiteral("%1 cannot be read").arg(quoted(shown(name)));
        return false;
    }
    return true;
}

bool TourFolder::imageSize(const QString &name, QSize &size, QString &error) const
{
    QString path;
    if (!regularFile(name, MaxImageBytes, path, error))
        return false;
    QImageReader reader(path);
    size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty()) {
        error = QStringLiteral("%1 is not a readable image").arg(quoted(shown(name)));
        return false;
    }
    // Multiplied in 64 bits, because 65536 x 65536 does not fit an int. The limit of 2^28 still
    // admits 16384 x 16384.
    if (qint64(size.width()) * size.height() > MaxImagePixels) {
        error = QStringLiteral("%1 claims %2 x %3 pixels, more than an import accepts")
                    .arg(quoted(shown(name)))
                    .arg(size.width())
                    .arg(size.height());
        return false;
    }
    // The exporter's own check of a panorama's structure: a file cut short, damaged,
    // or far too small for the size its header claims is refused before it is
    // decoded. Tiles may be a pixel wide, so that alone is no fault here.
    const PanoramaCheck check = PanoramaCheck::inspect(path);
    if (!check.isUsable() && check.verdict() != PanoramaCheck::TooSmall) {
        error = QStringLiteral("%1 is not a readable image (%2)").arg(quoted(shown(name)), check.reason());
        return false;
    }
    return true;
}

bool TourFolder::readImage(const QString &name, int maxSide, QImage &image, QString &error) const
{
    QSize size;
    if (!imageSize(name, size, error))
        return false;
    // Either side alone can refuse the image: 600 x 10 fails with a maxSide of 512.
    if (size.width() > maxSide || size.height() > maxSide) {
        error = QStringLiteral("%1 is %2 x %3 pixels, larger than its place in the tour (%4)")
                    .arg(quoted(shown(name)))
                    .arg(size.width())
                    .arg(size.height())
                    .arg(maxSide);
        return false;
    }
    QString path;
    // imageSize has just passed these same checks; this call is only for the path.
    regularFile(name, MaxImageBytes, path, error);
    QImageReader reader(path);
    image = reader.read();
    if (image.isNull()) {
        error = QStringLiteral("%1 is not a readable image (%2)").arg(quoted(shown(name)), reader.errorString());
        return false;
    }
    return true;
}
