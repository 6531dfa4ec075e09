#ifndef TOURFOLDER_H
#define TOURFOLDER_H

#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

// The folder of a published tour, the only place an import reads from. Every name a
// tour's files give is taken relative to it; a name that leaves it (an absolute path,
// "..", a web address, a link pointing outside) is refused, and so is a file or
// image too large to be plausible. Failures leave a message that names the file.
class TourFolder
{
public:
    static constexpr qint64 MaxTextBytes = 32 * 1024 * 1024;
    static constexpr qint64 MaxImageBytes = 256 * 1024 * 1024;
    static constexpr qint64 MaxImagePixels = qint64(1) << 28;

    explicit TourFolder(const QString &root);

    QString root() const { return m_root; }
    // The absolute path of a name given by the tour, or an empty string (and error set)
    // when the name may not be read. The file itself need not exist.
    QString resolve(const QString &name, QString &error) const;
    // True when the name is safe and names an existing regular file.
    bool exists(const QString &name) const;
    bool readText(const QString &name, QByteArray &bytes, QString &error) const;
    // The image's size from its header, without decoding it.
    bool imageSize(const QString &name, QSize &size, QString &error) const;
    // Decodes the image; its side must not exceed maxSide.
    bool readImage(const QString &name, int maxSide, QImage &image, QString &error) const;
    // The name as messages show it: relative to the tour folder.
    QString shown(const QString &name) const;

private:
    bool regularFile(const QString &name, qint64 maxBytes, QString &path, QString &error) const;

    QString m_root;
    QString m_canonicalRoot;
};

#endif
