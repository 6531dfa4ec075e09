#ifndef NODEICON_H
#define NODEICON_H

#include <QByteArray>
#include <QString>

// A node's own icon file as the editor, the viewer and the exports read it: a PNG or
// an SVG picture of sensible size. The file's content decides its format, not its
// name, so a picture renamed by mistake is still told apart from one that is not a
// picture at all.
namespace NodeIcon {

enum Format { Unreadable, Png, Svg };

// Icons are small pictures; anything larger is refused unread.
constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
// A PNG icon wider or higher than this is refused before it is decoded.
constexpr int MaxPixelSide = 4096;

// The format of the bytes, or Unreadable when they are neither a PNG picture of at
// most MaxPixelSide pixels a side nor an SVG document.
Format formatOf(const QByteArray &bytes);

// Reads the file (a regular file of at most MaxFileBytes) into *bytes and answers its
// format. Unreadable, with *why (if given) saying what is wrong, when it is missing,
// too large or not an icon picture.
Format read(const QString &path, QByteArray *bytes, QString *why = nullptr);

// "png" or "svg".
QString suffixOf(Format format);

} // namespace NodeIcon

#endif
