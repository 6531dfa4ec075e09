#include "processing/faces/facestamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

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

bool FaceStamp::matches(const QString &faceFolder, bool preview, const QString &imagePath)
{
    // Without a stamp the faces may be a build that never finished: never trusted.
    QFile file(fileName(faceFolder, preview));
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxStampBytes)
        return false;
    const QByteArray stamp = file.readAll();
    const QByteArray expected = describe(imagePath);
    if (!expected.isEmpty())
        return stamp == expected;
    // With the source gone (moved away to save space, say) the faces are all there
    // is; a finished build for an image of that name is used as it is.
    const QList<QByteArray> lines = stamp.split('\n');
    return lines.size() == 4 && lines.at(0) == "source=" + QFileInfo(imagePath).fileName().toUtf8()
        && lines.at(1).startsWith("size=") && lines.at(2).startsWith("modified=") && lines.at(3).isEmpty();
}

bool FaceStamp::write(const QString &faceFolder, bool preview, const QByteArray &stamp)
{
    if (stamp.isEmpty())
        return false;
    const QString path = fileName(faceFolder, preview);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(stamp) != stamp.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        return false;
    // The commit can report success after a failed final write; read it back.
    QFile check(path);
    if (check.open(QIODevice::ReadOnly) && check.readAll() == stamp)
        return true;
    check.close();
    QFile::remove(path);
    return false;
}

bool FaceStamp::remove(const QString &faceFolder, bool preview)
{
    const QString path = fileName(faceFolder, preview);
    return !QFileInfo::exists(path) || QFile::remove(path);
}
