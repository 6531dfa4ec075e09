#ifndef FACEFILE_H
#define FACEFILE_H

#include "processing/files/pngencoder.h"

#include <QImage>
#include <QString>

#include <atomic>
#include <memory>

// Face image files on disk. A face is never written in place: it is encoded in
// memory, written to a hidden temporary file in the same folder, flushed, synced,
// read back and compared byte for byte, and only then renamed over the face file,
// so a full disk or a crash leaves either the old face or the new one, never a
// part of one.
class FaceFile
{
public:
    // Writes `image` as PNG to `path`. False, with nothing left behind, when any
    // step fails or `stop` is set meanwhile (encoding then ends at once).
    // `level` is zlib's compression level; -1 is zlib's default.
    static bool save(const QImage &image, const QString &path, std::shared_ptr<const std::atomic<bool>> stop = nullptr,
                     int level = -1);
    // zlib level 1: several times quicker to write than the default level, same pixels,
    // files about a quarter larger. Used for full-size faces.
    static constexpr int FastCompression = PngEncoder::FastestLevel;
    // A cheap check made before a face is trusted: a PNG signature, a square image
    // (of `side` pixels unless side is 0) and the closing chunk at the very end, which
    // a file cut short lacks. The side found is stored in *foundSide.
    static bool looksComplete(const QString &path, int side, int *foundSide = nullptr);
    // The prefix of the temporary files, so tests can look for leftovers.
    static QString temporaryPrefix();
};

#endif
