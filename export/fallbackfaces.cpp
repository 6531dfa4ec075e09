/*
 * Builds six whole cube faces out of tiles already on disk. level() picks the level folder,
 * write() paints that level's tiles onto one image per face and hands it to TileCutter as a single
 * large tile. The tiles must therefore be written before write() is called.
 */
#include "export/fallbackfaces.h"

#include "export/exportsettings.h"
#include "processing/tiles/tilecutter.h"

#include <QImage>
#include <QPainter>

namespace {

// Same order as tilePathPatterns(), since one index picks both the tiles and the file name.
const char faceLetters[] = "frblud";

} // namespace

QString FallbackFaces::path()
{
    // Pannellum puts the face letter in place of %s.
    return QStringLiteral("/fallback/%s");
}

int FallbackFaces::level(const SceneTiles &tiles)
{
    if (tiles.levelCount <= 0 || tiles.tileSize <= 0)
        return 0;
    int level = 1;
    // Level n is tileSize << (n - 1) wide, so the shift by level tests the next one. With
    // 256-pixel tiles and 5 levels, 512 and 1024 fit and 2048 does not, which gives level 3. The
    // 64-bit type keeps the shift from overflowing.
    while (level < tiles.levelCount && (qint64(tiles.tileSize) << level) <= maxSize)
        ++level;
    return level;
}

ResultCode FallbackFaces::write(const QString &sceneFolder, const SceneTiles &tiles)
{
    const int number = level(tiles);
    if (number == 0)
        return WriteFailed;
    // For level 3 of 256-pixel tiles: 256 << 2 = 1024 pixels, so 4 rows of 4 tiles.
    const int size = tiles.tileSize << (number - 1);
    const int count = size / tiles.tileSize;
    const QString levelFolder = sceneFolder + QLatin1Char('/') + QString::number(number) + QLatin1Char('/');
    const QStringList patterns = ExportSettings::tilePathPatterns();
    for (int k = 0; k < 6; ++k) {
        QImage face(size, size, QImage::Format_RGB32);
        face.fill(Qt::black);
        QPainter painter(&face);
        for (int row = 0; row < count; ++row) {
            for (int column = 0; column < count; ++column) {
                QString name = patterns.at(k);
                name.replace(QStringLiteral("%y"), QString::number(row));
                name.replace(QStringLiteral("%x"), QString::number(column));
                const QImage tile(levelFolder + name);
                // A missing or unreadable tile ends the work; faces finished before it stay on
                // disk.
                if (tile.isNull())
                    return WriteFailed;
                painter.drawImage(column * tiles.tileSize, row * tiles.tileSize, tile);
            }
        }
        painter.end();
        // One tile as large as the face: the face written the way every tile is.
        const ResultCode result = TileCutter(face, size, sceneFolder + QStringLiteral("/fallback"),
                                             QLatin1Char(faceLetters[k]) + QStringLiteral(".jpg"))
                                      .cutRow(0);
        if (result != Success)
            return result;
    }
    return Success;
}
