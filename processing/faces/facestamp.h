#ifndef FACESTAMP_H
#define FACESTAMP_H

#include <QByteArray>
#include <QString>

// Which source image a set of faces was built from: its file name, size and
// modification time, kept in a small file in the face folder beside the faces.
// Images that share a base name (beach.jpg, beach.png) share a face folder, and a
// photo can be replaced after its faces were built; faces whose stamp does not
// describe the image as it is now are rebuilt. Full-size faces and previews have a
// stamp each, as they are built at different times.
class FaceStamp
{
public:
    static QString fileName(const QString &faceFolder, bool preview);
    // The stamp text for the image as it is now; empty when it cannot be read.
    static QByteArray describe(const QString &imagePath);
    // Without a stamp, false. When the image no longer exists, true for a stamp
    // written for an image of its name: those faces cannot be rebuilt then.
    // `painted` names what was painted over the faces (see FaceLogo::stamp), empty
    // for nothing: faces with another logo, or none, do not match.
    static bool matches(const QString &faceFolder, bool preview, const QString &imagePath,
                        const QByteArray &painted = QByteArray());
    // Written after all faces of a build, through a checked temporary file.
    static bool write(const QString &faceFolder, bool preview, const QByteArray &stamp);
    // Dropped before a build touches any face, so an unfinished build is never trusted.
    static bool remove(const QString &faceFolder, bool preview);
};

#endif
