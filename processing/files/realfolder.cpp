#include "processing/files/realfolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The folder at path after the call, replacing a link that stood there.
bool makeOne(const QString &path)
{
    QFileInfo info(path);
    if (info.isSymLink()) {
        if (!QFile::remove(path))
            return false;
        info = QFileInfo(path);
    }
    if (info.isDir())
        return true;
    if (info.exists())
        return false;
    // Another thread may make the same folder meanwhile; what counts is that it is one.
    return QDir().mkdir(path) || QFileInfo(path).isDir();
}

} // namespace

bool RealFolder::make(const QString &root, const QString &relative)
{
    if (root.isEmpty())
        return false;
    if (!QFileInfo(root).isDir() && !QDir().mkpath(root))
        return false;
    QString path = root;
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        if (part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
        path += QLatin1Char('/') + part;
        if (!makeOne(path))
            return false;
    }
    return true;
}
