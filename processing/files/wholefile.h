#ifndef WHOLEFILE_H
#define WHOLEFILE_H

#include <QByteArray>
#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

// Files that are written whole or not at all: the program's one way of replacing a
// file (projects, faces, stamps, tiles, exported and library files). The bytes go to
// a hidden temporary file beside the target, every write and the flush are checked
// (Qt's own image saving ignores a failed flush and leaves an empty file on a full
// disk), and only a complete file is renamed onto the target. The rename replaces
// whatever the target name was, a link included, so nothing is ever written through
// a link planted there.
struct WholeFileOptions {
    // Encoding and writing fail at their next step once this is set.
    std::shared_ptr<const std::atomic<bool>> stop;
    // Sync the file to the disk and read it back before the rename: for files the
    // program itself relies on later, such as faces and projects.
    bool verify = false;
    // A replaced regular file's permission bits carry over to the new one (a project
    // the user made private stays private); otherwise it gets those of any new file.
    bool keepPermissions = false;
    // The start of the temporary file's name, in the target's folder; six random
    // letters and digits follow it. Empty: temporaryPrefix() + the target's name + ".".
    // For owners that recognise and clear their own leftovers by name.
    QString temporaryNameStart;
};

class WholeFile
{
public:
    enum Status { Written, Failed, DiskFull };
    using Options = WholeFileOptions;

    static Status write(const QString &path, const QByteArray &bytes, const Options &options = Options());

    // Encodes the image in memory in `format` (by default the one the path's suffix
    // names) at the writer's default quality, then writes it as above. PNG goes
    // through PngEncoder, at zlib level `pngLevel` (-1: zlib's default).
    static Status writeImage(const QImage &image, const QString &path, const QByteArray &format = QByteArray(),
                             const Options &options = Options(), int pngLevel = -1);

    // The start of the temporary names, so leftovers can be recognised.
    static QString temporaryPrefix();
};

#endif
