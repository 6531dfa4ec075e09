#include "processing/faces/facestamp.h"

#include "processing/files/wholefile.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace {

// A stamp is a few short lines; anything larger is not one of ours.
const qint64 MaxStampBytes = 4096;

} // namespace

QString FaceStamp::fileName(const QString &faceFolder, bool preview)
{
    return faceFolder + (preview ? QStringLiteral("/source_preview.stamp") : QStringLiteral("/source.stamp"));
}

QByteArray FaceStamp::describe(const QString &imagePath)
{
    const QFileInfo info(imagePath);
    if (!info.isFile())
        return QByteArray();
    const qint64 modified = info.lastModified().toMSecsSinceEpoch();
    return "source=" + info.fileName().toUtf8() + "\nsize=" + QByteArray::number(info.size())
        + "\nmodified=" + QByteArray::number(modified) + '\n';
}

bool FaceStamp::matches(const QString &faceFolder, bool preview, const QString &imagePath, const QByteArray &painted)
{
    // Without a stamp the faces may be a build that never finished: never trusted.
    QFile file(fileName(faceFolder, preview));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxStampBytes)
        return false;
    const QByteArray stamp = file.readAll();
    const QByteArray source = describe(imagePath);
    if (!source.isEmpty())
        return stamp == source + painted;
    // With the source gone (moved away to save space, say) the faces are all there
    // is; a finished build for an image of that name is used as it is.
    const QList<QByteArray> lines = stamp.split('\n');
    // Whatever was painted over them stays with them then too.
    return lines.size() >= 4 && lines.last().isEmpty()
        && lines.at(0) == "source=" + QFileInfo(imagePath).fileName().toUtf8() && lines.at(1).startsWith("size=")
        && lines.at(2).startsWith("modified=") && (lines.size() == 4 || lines.at(3).startsWith("logo="));
}

bool FaceStamp::write(const QString &faceFolder, bool preview, const QByteArray &stamp)
{
    if (stamp.isEmpty())
        return false;
    // Written beside and renamed over: a link standing at the stamp's name is
    // replaced, never written through. Synced and read back before the rename.
    WholeFile::Options options;
    options.verify = true;
    return WholeFile::write(fileName(faceFolder, preview), stamp, options) == WholeFile::Written;
}

bool FaceStamp::remove(const QString &faceFolder, bool preview)
{
    const QString path = fileName(faceFolder, preview);
    const QFileInfo info(path);
    return (!info.exists() && !info.isSymLink()) || QFile::remove(path);
}
