#ifndef SCENEIMAGE_H
#define SCENEIMAGE_H

#include "processing/resultcode.h"
#include "processing/faces/face.h"
#include "processing/faces/facelogo.h"
#include "processing/faces/scenefacebuild.h"
#include "processing/faces/sceneprogress.h"
#include "processing/faces/streamedfaces.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>

// Turns one scene's equirectangular image into six cube faces (full size and
// 512-pixel previews), saves them in a face folder (see FaceFolder) and loads them back.
// It decides what a call needs and hands the work to the classes that do it:
// SceneFaceBuild builds, StoredFaceLoader loads, StreamedFaces streams.
class FaceStream;

class SceneImage : public QObject
{
    Q_OBJECT
public:
    SceneImage();
    ~SceneImage() override;

    void reset();
    ResultCode loadScene(const QString &imagePath, bool loadPreviews, bool buildPreviews, bool shrinkFullFaces,
                         bool buildOnly);
    // The logo painted over the tripod on the down face of every build from now on;
    // faces with another logo, or none, count as missing. Kept through reset().
    void setLogo(const FaceLogo &logo) { m_logo = logo; }
    const FaceLogo &logo() const { return m_logo; }
    bool hasFullFaces(const QString &imagePath) const;
    bool hasPreviewFaces(const QString &imagePath) const;
    Face &face(int i) { return *faces[i]; }
    // The preview strip: six images, each scaled to size by size, stacked in `order`.
    static ResultCode writeCubeStrip(const QImage faces[6], int size, const int order[6], const QString &path);

    // What loadScene(imagePath, false, false, false, false) does, building the
    // full-size faces first when they are missing, but each face is handed to `stream`
    // as soon as it is built or decoded, and released once taken: no more than two
    // faces are held at a time, and the faces of this object stay empty. Succeeds only
    // when the stream took all six.
    ResultCode streamScene(const QString &imagePath, FaceStream &stream);

    // Where the image's full-size faces are, or would be built (FaceFolder::locate).
    static QString faceFolderFor(const QString &imagePath);
    // The factor n by which a build enlarges a width x height source.
    static int upscaleFactor(int width, int height);
    // Face i's file in a face folder: "face00" i ".png", or "_preview.png".
    static QString faceFileName(const QString &folder, int i, bool preview);
    QString imagePath() const { return m_imagePath; }
    QString faceFolder() const { return m_faceFolder; }
    // Why the source image was refused or could not be read, naming it; empty
    // unless the last call ended with ReadEquirectangularFailed.
    QString sourceProblem() const { return m_messages.sourceProblem; }
    // The last loadScene's failure told in full, naming the files and folders
    // concerned; empty when the code's fixed message says all there is.
    QString failureDetail() const { return m_messages.failureDetail; }
    // Worth telling after a successful build: why the faces were not put beside the
    // image (a link stood there, or the image is a link). Empty otherwise.
    QString note() const { return m_messages.note; }

signals:
    void progressUpdate(QString message);
    void abort();
    void percentUpdate(int percent);

public slots:
    void handleProgressUpdate(QString message);
    void handleAbort();
    void handlePercentUpdate(int percent);

    // Whether faces of that kind can be built from a width x height source; a scene
    // whose image fails this cannot be shown or exported.
    static bool buildSizesFit(qint64 width, qint64 height, bool preview);

private:
    bool hasFaceFiles(const QString &imagePath, bool preview) const;
    ResultCode buildAndLoad(const QString &imagePath, bool loadPreviews, bool buildPreviews, bool shrinkFullFaces,
                            bool buildOnly);
    // The image path and face folder are fixed when the work starts and passed down,
    // never read back from the members, which a reset() may change meanwhile.
    // Builds in the first face folder that can be written and sets `folder` to it.
    ResultCode build(const QString &imagePath, QString &folder, bool preview);
    ResultCode load(const QString &folder, bool preview, bool shrink);

    // Set by handleAbort, on any thread; polled by the work.
    std::atomic<bool> m_abort{false};
    bool m_busy = false;
    QString m_imagePath;
    QString m_faceFolder;
    SceneMessages m_messages;
    FaceLogo m_logo;
    SceneProgress m_progress;
    Face *faces[6];
    // Full-size faces of the last build, kept for the load that follows it.
    QImage m_builtFaces[6];
    bool m_keepBuiltFaces = false;
    // Active while streamScene runs.
    StreamedFaces m_stream;
};

#endif
