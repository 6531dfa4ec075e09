#ifndef FACEFILE_H
#define FACEFILE_H

#include <QImage>
#include <QString>

// Face image files on disk. A face is never written in place: it goes to a hidden
// temporary file in the same folder, is flushed, synced, read back and compared,
// and only then renamed over the face file, so a full disk or a crash leaves
// either the old face or the new one, never a part of one.
class FaceFile
{
public:
    // Writes `image` as PNG to `path`. False, with nothing left behind, when any
    // step fails.
    static bool save(const QImage &image, const QString &path);
    // A cheap check made before a face is trusted: a PNG signature, a square image
    // (of `side` pixels unless side is 0) and the closing chunk at the very end, which
    // a file cut short lacks. The side found is stored in *foundSide.
    static bool looksComplete(const QString &path, int side, int *foundSide = nullptr);
    // The prefix of the temporary files, so tests can look for leftovers.
    static QString temporaryPrefix();
};

#endif
