#ifndef EXPORTSETTINGS_H
#define EXPORTSETTINGS_H

#include <QString>
#include <QStringList>

// Values both viewers share: the tile size and layout of every scene folder and the
// preview strip the viewers show while tiles load.
namespace ExportSettings {

constexpr int maxTileSize = 256;
constexpr int previewFaceSize = 256;
// Top to bottom in preview.jpg: b, d, f, l, r, u (face order is f r b l u d).
constexpr int previewFaceOrder[6] = {2, 5, 0, 3, 1, 4};

// Tile files of one level folder, per face in face order; %y row, %x column.
inline QStringList tilePathPatterns()
{
    return {QStringLiteral("f/%y/%x.jpg"), QStringLiteral("r/%y/%x.jpg"), QStringLiteral("b/%y/%x.jpg"),
            QStringLiteral("l/%y/%x.jpg"), QStringLiteral("u/%y/%x.jpg"), QStringLiteral("d/%y/%x.jpg")};
}

} // namespace ExportSettings

#endif
