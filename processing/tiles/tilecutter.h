#ifndef TILECUTTER_H
#define TILECUTTER_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

// Cuts one level image into square tiles of tileSize pixels (the last row and
// column narrower where the size does not divide) and saves each under
// folder/pattern, where %x and %y in the pattern stand for the tile's column and
// row. Each tile is written whole or not at all, and the folders the pattern names
// below `folder` are made real folders, replacing links left there. Rows are
// independent, so different rows (and different cutters) may be cut on different
// threads at the same time.
class TileCutter
{
public:
    TileCutter(const QImage &level, int tileSize, const QString &folder, const QString &pattern);

    int rowCount() const;
    // Writes the row's tiles from left to right, stopping at the first that fails.
    ResultCode cutRow(int row) const;

    // Rows of tiles a level of levelSize pixels has.
    static int rowsFor(int levelSize, int tileSize);

private:
    QImage tile(int x, int y, int width, int height) const;

    QImage m_level;
    int m_tileSize;
    QString m_folder;
    QString m_pattern;
};

#endif
