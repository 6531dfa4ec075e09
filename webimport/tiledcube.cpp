/*
 * Rebuilds cube faces from tile files and fills gaps from coarser data. chooseLevel must succeed
 * first: it checks the claimed sizes that later divisions and allocations rely on, and sets
 * m_level. face then runs levelFace, which paints the tiles readTile delivers and, at the first
 * missing one, calls itself for the level below or takes stripFace at the bottom. The tile cache
 * and the decoded strip are kept between faces.
 */
#include "webimport/tiledcube.h"

#include "processing/resultcode.h"
#include "webimport/tourfolder.h"

#include <QPainter>

namespace {

const char *const faceLetters[6] = {"f", "r", "b", "l", "u", "d"};
// Place of each face (f r b l u d) in a preview strip stacked b, d, f, l, r, u.
const int stripPlace[6] = {2, 4, 0, 3, 5, 1};
const int MinTileSize = 16;

// Tiles along one edge of a face, rounded up so a cut-off last tile counts: 1000 pixels in tiles
// of 512 give (1000 + 511) / 512 = 2. Sizes must have passed chooseLevel, or this could divide by
// zero.
int tileCount(const TileLevel &level)
{
    const int tileSize = qMin(level.tileSize, level.size);
    return (level.size + tileSize - 1) / tileSize;
}

} // namespace

// Only references are kept, so the folder and the scene must outlive this object.
TiledCube::TiledCube(const TourFolder &folder, const WebScene &scene)
    : m_folder(folder)
    , m_scene(scene)
{
}

QString TiledCube::tilePath(const TileLevel &level, int face, int row, int column)
{
    // The folder is joined on after the replacements, so a "%s" in it stays as it is. Letters and
    // numbers hold no "%", so one replacement cannot make a placeholder for the next.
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
        // Tiles need at least 16 pixels, or the level's own size if that is smaller: a level of 8
        // pixels passes with tiles of 8, not of 4. This also keeps tileSize above zero.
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
    // Every level is larger than the one before: a level repeated would be read (and
    // held) once more for nothing. Only the copy of the smallest level that the viewer
    // draws from the preview strip may have the size of the next.
    for (int i = 1; i < levels.size(); ++i) {
        // Sizes 512, 512, 1024 pass only if the first is fallbackOnly; 512, 1024, 1024 are refused
        // either way.
        const bool stripCopy = i == 1 && levels.at(0).fallbackOnly;
        if (levels.at(i).size < levels.at(i - 1).size || (levels.at(i).size == levels.at(i - 1).size && !stripCopy)) {
            error = QStringLiteral("scene \"%1\": the tile levels are not listed from the smallest up, each larger "
                                   "than the one before")
                        .arg(m_scene.id);
            return false;
        }
    }
    // Sizes rise, so the first fit from the end is the largest: of 512, 1024 and 2048 with a
    // maxFaceSize of 1500, index 1 is chosen.
    m_level = -1;
    for (int i = levels.size() - 1; i >= 0 && m_level < 0; --i)
        if (!levels.at(i).fallbackOnly && levels.at(i).size <= maxFaceSize)
            m_level = i;
    if (m_level < 0) {
        if (levels.isEmpty())
            error = QStringLiteral("scene \"%1\" lists no tile levels").arg(m_scene.id);
        else
            error =
                QStringLiteral("scene \"%1\" has no tile level of at most %2 pixels").arg(m_scene.id).arg(maxFaceSize);
        return false;
    }
    const TileLevel &chosen = levels.at(m_level);
    // One tile is enough, since levelFace fills the others from below.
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
        // A strip finer than the faces it fills adds nothing but memory.
        if (stripSize.width() > qMax(faceSize(), 1)) {
            error = QStringLiteral("\"%1\" is %2 pixels wide, wider than the faces it stands for (%3)")
                        .arg(m_folder.shown(m_scene.previewStrip))
                        .arg(stripSize.width())
                        .arg(faceSize());
            return false;
        }
        // The limit is the strip's own longer side, so its height is not refused; only the width
        // was worth checking above.
        if (!m_folder.readImage(m_scene.previewStrip, qMax(stripSize.width(), stripSize.height()), m_strip, error))
            return false;
        if (m_strip.height() < 6 * m_strip.width()) {
            error =
                QStringLiteral("\"%1\" is not a preview strip of six faces").arg(m_folder.shown(m_scene.previewStrip));
            // Without this the next call would find m_strip set and skip the check.
            m_strip = QImage();
            return false;
        }
    }
    // In a strip 256 wide, face 4 (u) has place 5, so its square starts at row 5 * 256 = 1280.
    const int side = m_strip.width();
    image = m_strip.copy(0, stripPlace[face] * side, side, side)
                .scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_RGB32);
    return true;
}

bool TiledCube::readTile(const QString &path, int maxSide, QImage &tile, QString &error)
{
    // A file named by many tiles (a pattern without "%s", "%x" or "%y") is decoded
    // once; the cache holds at most about one face of the chosen level.
    const auto cached = m_tiles.constFind(path);
    // A tile cached for a larger level may exceed a smaller level's limit. It then goes to
    // readImage, which refuses it just as it would without the cache.
    if (cached != m_tiles.constEnd() && qMax(cached->width(), cached->height()) <= maxSide) {
        tile = *cached;
        return true;
    }
    if (!m_folder.readImage(path, maxSide, tile, error))
        return false;
    const qint64 bytes = qint64(tile.bytesPerLine()) * tile.height();
    // The cache is emptied whole when the decoded tile does not fit; a tile above the entire
    // budget is returned but not kept.
    if (m_tileBytes + bytes > m_tileBudget) {
        m_tiles.clear();
        m_tileBytes = 0;
    }
    if (bytes <= m_tileBudget) {
        m_tiles.insert(path, tile);
        m_tileBytes += bytes;
    }
    return true;
}

// Builds one face of a level, calling itself with a smaller index for missing tiles. The recursion
// ends at index 0 or at a fallbackOnly level, where the strip takes over.
bool TiledCube::levelFace(int levelIndex, int face, QImage &image, QString &error)
{
    const TileLevel &level = m_scene.levels.at(levelIndex);
    if (level.fallbackOnly)
        return stripFace(face, level.size, image, error);
    // Smaller levels built as filler must not shrink the budget. A chosen level of 2048 allows
    // 2048 * 2048 * 4 bytes, which is 16 MiB.
    if (levelIndex == m_level)
        m_tileBudget = qMax<qint64>(qint64(level.size) * level.size * 4, 1);

    image = QImage(level.size, level.size, QImage::Format_RGB32);
    if (image.isNull()) {
        error = QStringLiteral("not enough memory for a face of %1 pixels").arg(level.size);
        return false;
    }
    image.fill(Qt::black);
    // A tile covers at most the level: a larger claim only costs memory.
    const int tileSize = qMin(level.tileSize, level.size);
    // The next level down, made when a tile is first missing and released with this
    // face, so no more than one face of each smaller level is held while it is built.
    QImage lower;
    const int count = (level.size + tileSize - 1) / tileSize;
    QPainter painter(&image);
    for (int row = 0; row < count; ++row) {
        for (int column = 0; column < count; ++column) {
            // The last column and row are cut to the face: at 1000 pixels in tiles of 512, column
            // 1 starts at 512 and is 488 wide.
            const QRect place(column * tileSize, row * tileSize, qMin(tileSize, level.size - column * tileSize),
                              qMin(tileSize, level.size - row * tileSize));
            const QString path = tilePath(level, face, row, column);
            if (m_folder.exists(path)) {
                QImage tile;
                // A tile may have up to twice its nominal side, but not exceed the face. One that
                // exists but cannot be read fails the face; it is not filled from below.
                if (!readTile(path, qMin(2 * tileSize, level.size), tile, error))
                    return false;
                if (tile.size() != place.size())
                    tile = tile.scaled(place.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                painter.drawImage(place.topLeft(), tile);
                continue;
            }
            if (lower.isNull()) {
                QString lowerError;
                // Level 0 has nothing below it, so the strip is stretched to this level's own size
                // and scale becomes 1.
                const bool found = levelIndex > 0 ? levelFace(levelIndex - 1, face, lower, lowerError)
                                                  : stripFace(face, level.size, lower, lowerError);
                if (!found) {
                    error = QStringLiteral("tile \"%1\" is missing and cannot be filled: %2")
                                .arg(m_folder.shown(path), lowerError);
                    return false;
                }
            }
            // Only the part under the missing tile is scaled up.
            const double scale = double(lower.width()) / level.size;
            // With a lower face of 512 for a level of 1024, scale is 0.5: a tile at x 512, 512
            // wide, is drawn from x 256, 256 wide.
            const QRectF source(place.x() * scale, place.y() * scale, place.width() * scale, place.height() * scale);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(place), lower, source);
            // Tiles filled while building a smaller level count too, and the sum runs on over all
            // faces.
            ++m_filled;
        }
        if (m_poll && m_poll()) {
            error = resultMessage(OperationCancelled);
            return false;
        }
    }
    painter.end();
    return true;
}
