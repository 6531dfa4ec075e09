#include "webimport/tiledcube.h"

#include "processing/resultcode.h"
#include "webimport/tourfolder.h"

#include <QPainter>

namespace {

const char *const faceLetters[6] = {"f", "r", "b", "l", "u", "d"};
// Place of each face (f r b l u d) in a preview strip stacked b, d, f, l, r, u.
const int stripPlace[6] = {2, 4, 0, 3, 5, 1};
const int MinTileSize = 16;

int tileCount(const TileLevel &level)
{
    return (level.size + level.tileSize - 1) / level.tileSize;
}

} // namespace

TiledCube::TiledCube(const TourFolder &folder, const WebScene &scene)
    : m_folder(folder)
    , m_scene(scene)
{
}

QString TiledCube::tilePath(const TileLevel &level, int face, int row, int column)
{
    QString path = level.pattern;
    path.replace(QLatin1String("%s"), QLatin1String(faceLetters[face]));
    path.replace(QLatin1String("%y"), QString::number(row));
    path.replace(QLatin1String("%x"), QString::number(column));
    return level.folder + path;
}

bool TiledCube::hasAnyTile(const TileLevel &level) const
{
    const int count = tileCount(level);
    for (int face = 0; face < 6; ++face)
        for (int row = 0; row < count; ++row)
            for (int column = 0; column < count; ++column)
                if (m_folder.exists(tilePath(level, face, row, column)))
                    return true;
    return false;
}

bool TiledCube::chooseLevel(int maxFaceSize, QString &error)
{
    const QVector<TileLevel> &levels = m_scene.levels;
    if (levels.size() > MaxLevels) {
        error = QStringLiteral("scene \"%1\" claims %2 tile levels; at most %3 are read")
                    .arg(m_scene.id)
                    .arg(levels.size())
                    .arg(MaxLevels);
        return false;
    }
    for (const TileLevel &level : levels) {
        if (level.size <= 0 || level.size > MaxClaimedSize || level.tileSize < qMin(MinTileSize, level.size)
            || level.tileSize > MaxClaimedSize) {
            error = QStringLiteral("scene \"%1\" claims a level of %2 pixels in tiles of %3; that is not a "
                                   "plausible tile level")
                        .arg(m_scene.id)
                        .arg(level.size)
                        .arg(level.tileSize);
            return false;
        }
    }
    for (int i = 1; i < levels.size(); ++i) {
        if (levels.at(i).size < levels.at(i - 1).size) {
            error = QStringLiteral("scene \"%1\": the tile levels are not listed from the smallest up").arg(m_scene.id);
            return false;
        }
    }
    m_level = -1;
    for (int i = levels.size() - 1; i >= 0 && m_level < 0; --i)
        if (!levels.at(i).fallbackOnly && levels.at(i).size <= maxFaceSize)
            m_level = i;
    if (m_level < 0) {
        if (levels.isEmpty())
            error = QStringLiteral("scene \"%1\" lists no tile levels").arg(m_scene.id);
        else
            error = QStringLiteral("scene \"%1\" has no tile level of at most %2 pixels").arg(m_scene.id).arg(maxFaceSize);
        return false;
    }
    const TileLevel &chosen = levels.at(m_level);
    if (!hasAnyTile(chosen)) {
        error = QStringLiteral("tile level of %1 pixels is missing: \"%2\" not found")
                    .arg(chosen.size)
                    .arg(m_folder.shown(tilePath(chosen, 0, 0, 0)));
        return false;
    }
    return true;
}

int TiledCube::faceSize() const
{
    return m_level >= 0 ? m_scene.levels.at(m_level).size : 0;
}

bool TiledCube::face(int index, QImage &image, QString &error)
{
    if (m_level < 0 || index < 0 || index > 5) {
        error = QStringLiteral("no tile level chosen");
        return false;
    }
    return levelFace(m_level, index, image, error);
}

bool TiledCube::stripFace(int face, int size, QImage &image, QString &error)
{
    if (m_scene.previewStrip.isEmpty()) {
        error = QStringLiteral("scene \"%1\" has no smaller level to fill missing tiles from").arg(m_scene.id);
        return false;
    }
    if (m_strip.isNull()) {
        QSize stripSize;
        if (!m_folder.imageSize(m_scene.previewStrip, stripSize, error))
            return false;
        if (!m_folder.readImage(m_scene.previewStrip, qMax(stripSize.width(), stripSize.height()), m_strip, error))
            return false;
        if (m_strip.height() < 6 * m_strip.width()) {
            error = QStringLiteral("\"%1\" is not a preview strip of six faces").arg(m_folder.shown(m_scene.previewStrip));
            m_strip = QImage();
            return false;
        }
    }
    const int side = m_strip.width();
    image = m_strip.copy(0, stripPlace[face] * side, side, side)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
    return true;
}

bool TiledCube::levelFace(int levelIndex, int face, QImage &image, QString &error)
{
    const TileLevel &level = m_scene.levels.at(levelIndex);
    if (level.fallbackOnly)
        return stripFace(face, level.size, image, error);
    const int key = levelIndex * 6 + face;
    if (m_lowerFaces.contains(key)) {
        image = m_lowerFaces.value(key);
        return true;
    }

    image = QImage(level.size, level.size, QImage::Format_RGB32);
    if (image.isNull()) {
        error = QStringLiteral("not enough memory for a face of %1 pixels").arg(level.size);
        return false;
    }
    image.fill(Qt::black);
    QImage lower; // the next level down at this level's size, made when first needed
    const int count = tileCount(level);
    QPainter painter(&image);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < count; ++column) {
            const QRect place(column * level.tileSize, row * level.tileSize,
                              qMin(level.tileSize, level.size - column * level.tileSize),
                              qMin(level.tileSize, level.size - row * level.tileSize));
            const QString path = tilePath(level, face, row, column);
            if (m_folder.exists(path)) {
                QImage tile;
                if (!m_folder.readImage(path, 2 * level.tileSize, tile, error))
                    return false;
                if (tile.size() != place.size())
                    tile = tile.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                painter.drawImage(place.topLeft(), tile);
                continue;
            }
            if (lower.isNull()) {
                QImage smaller;
                QString lowerError;
                const bool found = levelIndex > 0 ? levelFace(levelIndex - 1, face, smaller, lowerError)
                                                  : stripFace(face, level.size, smaller, lowerError);
                if (!found) {
                    error = QStringLiteral("tile \"%1\" is missing and cannot be filled: %2")
                                .arg(m_folder.shown(path), lowerError);
                    return false;
                }
                lower = smaller.scaled(level.size, level.size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
            painter.drawImage(place.topLeft(), lower, place);
            ++m_filled;
        }
        if (m_poll && m_poll()) {
            error = resultMessage(OperationCancelled);
            return false;
        }
    }
    painter.end();
    if (levelIndex != m_level)
        m_lowerFaces.insert(key, image);
    return true;
}
