#ifndef FACEFOLDER_H
#define FACEFOLDER_H

#include <QByteArray>
#include <QString>
#include <QStringList>

// Where the cube faces of a panorama live. They are built in a folder beside the
// image, named after its base name. A photo on a read-only card or disc, in a
// shared folder or in another user's folder cannot have one there, so its faces go
// to a folder of its own under the user's data folder instead, named after the
// image's base name and a digest of its full path, so two images never share one.
// Faces are looked for in both places; a valid folder beside the image wins.
class FaceFolder
{
public:
    // The side of a preview face; full-size faces are as high as the image.
    static constexpr int PreviewSide = 512;

    // Every folder that may hold the image's faces, the one beside it first. A
    // folder that is a symbolic link is none of them: it is never read or written.
    static QStringList places(const QString &imagePath);
    // The folders a build may write faces into, in the order they are tried. The one
    // beside the image only when the image is a regular file (not a link); a place
    // left out for a link is added to *skipped as a problem line.
    static QStringList buildPlaces(const QString &imagePath, QStringList *skipped = nullptr);
    // The note telling that faces went to `folder` because of the skipped places.
    static QString movedNote(const QString &imagePath, const QString &folder, const QStringList &skipped);
    static QString besideImage(const QString &imagePath);
    static QString perUser(const QString &imagePath);
    // The folder under which every per-user face folder is made.
    static QString perUserRoot();

    // The folder whose faces of that kind are complete and stamped for the image as
    // it is now; empty when there is none.
    // `painted`: what the faces must have painted over them (FaceStamp::matches).
    static QString withFaces(const QString &imagePath, bool preview, const QByteArray &painted = QByteArray());
    // Where the faces of that kind are: the folder holding them, else the first
    // place that looks writable, else the per-user one.
    static QString locate(const QString &imagePath, bool preview, const QByteArray &painted = QByteArray());
    // Face i's file in a face folder: "face00" i ".png", or "_preview.png".
    static QString faceFile(const QString &folder, int i, bool preview);
    // Whether `folder` holds six complete faces of that kind stamped for the image.
    static bool holdsFaces(const QString &folder, const QString &imagePath, bool preview,
                           const QByteArray &painted = QByteArray());

    // Creates the folder when it is missing and writes and removes a small file in
    // it. Empty when that worked; otherwise why not: "read-only", "no space",
    // "no permission", "not a folder" or the system's own words.
    static QString writeProblem(const QString &folder);
    // After a write into `folder` failed: what the folder lacks now, or a plain
    // "a face could not be written" when nothing better is known.
    static QString failedWriteReason(const QString &folder);
    // One line of that message: "folder: reason".
    static QString problemLine(const QString &folder, const QString &reason);
    // The message naming the image and, for each folder, why it could not be written.
    static QString unwritableMessage(const QString &imagePath, const QStringList &problems);
};

#endif
