#ifndef SCENEFIXTURES_H
#define SCENEFIXTURES_H

#include "processing/faces/facefile.h"
#include "processing/faces/sceneimage.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

// A small panorama; `seed` changes every pixel, so two sources never share a face.
inline bool writePanorama(const QString &path, int width, int height, int seed = 0)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgb((x * 255 / width + seed * 67) & 0xff, (y * 255 / height) ^ (seed * 29 & 0xff),
                                (x ^ y ^ seed) & 0xff));
    return image.save(path);
}

inline QStringList spokenTexts(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toString();
    return list;
}

// The faces a clean build of `image` gives, built from a copy in a folder of its own.
inline QVector<QImage> referenceFaces(const QString &image, bool preview)
{
    QTemporaryDir dir;
    const QString copy = dir.path() + QStringLiteral("/reference.") + QFileInfo(image).suffix();
    QVector<QImage> faces;
    if (!QFile::copy(image, copy))
        return faces;
    SceneImage scene;
    if (scene.loadScene(copy, preview, preview, preview, false) != Success)
        return faces;
    for (int i = 0; i < 6; ++i)
        faces << QImage(scene.face(i)).convertToFormat(QImage::Format_ARGB32);
    return faces;
}

inline QVector<QImage> loadedFaces(SceneImage &scene)
{
    QVector<QImage> faces;
    for (int i = 0; i < 6; ++i)
        faces << QImage(scene.face(i)).convertToFormat(QImage::Format_ARGB32);
    return faces;
}

// Whether all six face files of that kind are in the folder (whole or not).
inline bool faceFilesIn(const QString &folder, bool preview)
{
    for (int i = 0; i < 6; ++i) {
        if (!QFileInfo::exists(SceneImage::faceFileName(folder, i, preview)))
            return false;
    }
    return true;
}

// Files a face write left behind under a temporary name.
inline QStringList leftoverFiles(const QString &folder)
{
    return QDir(folder).entryList({FaceFile::temporaryPrefix() + QLatin1Char('*')}, QDir::Files | QDir::Hidden);
}

#endif
