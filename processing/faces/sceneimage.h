#ifndef SCENEIMAGE_H
#define SCENEIMAGE_H

#include "processing/resultcode.h"
#include "processing/faces/face.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>

// Turns one scene's equirectangular image into six cube faces (full size and
// 512-pixel previews), saves them in a face folder (see FaceFolder) and loads them back.
class FaceStream;
class MapTranslation;
class UpscaledImage;

class SceneImage : public QObject
{
    Q_OBJECT
public:
    SceneImage();
    ~SceneImage() override;

    void reset();
    ResultCode loadScene(const QString &imagePath, bool loadPreviews, bool buildPreviews, bool shrinkFullFaces,
                         bool buildOnly);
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
    QString sourceProblem() const { return m_sourceProblem; }
    // The last loadScene's failure told in full, naming the files and folders
    // concerned; empty when the code's fixed message says all there is.
    QString failureDetail() const { return m_failureDetail; }
    // Worth telling after a successful build: why the faces were not put beside the
    // image (a link stood there, or the image is a link). Empty otherwise.
    QString note() const { return m_note; }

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
    static bool hasFaceFiles(const QString &imagePath, bool preview);
    int overallPercent(int units) const;
    // The image path and face folder are fixed when the work starts and passed down,
    // never read back from the members, which a reset() may change meanwhile.
    // Builds in the first face folder that can be written and sets `folder` to it.
    ResultCode build(const QString &imagePath, QString &folder, bool preview);
    QString nextWritableFolder(const QStringList &places, int &next, bool preview, QStringList &problems) const;
    // `sampled` or `upscaled` is the faces' source; a streamed build releases it once
    // the last face is built.
    ResultCode writeFaces(UpscaledImage &sampled, QImage &upscaled, const QString &folder, bool preview, int faceSize,
                          int savedSize, const QByteArray &stamp);
    ResultCode load(const QString &folder, bool preview, bool shrink);
    ResultCode decodeSource(const QString &imagePath, bool preview, QImage &image);
    // The image as the faces read it: sampled on demand, or upscaled whole when the
    // faces read more pixels than that holds. False when memory runs out.
    static bool makeFaceSource(const QImage &image, int upWidth, int upHeight, int builtSize, UpscaledImage &sampled,
                               QImage &upscaled);
    // The six faces on all processors, saved and handed on as they are built
    // (sceneimagekept.cpp): full-size faces at their saved size by KeptFaceBuilder,
    // previews from the translation map files by Face.
    ResultCode buildFacesInPipeline(UpscaledImage &sampled, QImage &upscaled, const QString &folder, bool preview,
                                    int faceSize, int savedSize);
    // The stream's side of the faces, told once (sceneimagestream.cpp).
    ResultCode startStream(int side);
    // Hands face i on, unless it was handed on before; on any thread.
    ResultCode streamFace(int i, const QImage &face, const std::atomic<bool> &stop);
    // Faces a streamed build may hold at once (see the definition).
    static int streamedFacesHeld(const UpscaledImage &sampled, const QImage &upscaled, int side);
    // The load of the faces in `folder` for a stream: decoded and handed on one by one.
    ResultCode streamFiles(const QString &folder);
    ResultCode buildAndLoad(const QString &imagePath, bool loadPreviews, bool buildPreviews, bool shrinkFullFaces,
                            bool buildOnly);

    // Set by handleAbort, on any thread; polled by the work.
    std::atomic<bool> m_abort{false};
    bool m_busy = false;
    QString m_imagePath;
    QString m_faceFolder;
    QString m_sourceProblem;
    QString m_failureDetail;
    QString m_note;
    Face *faces[6];
    // Full-size faces of the last build, kept for the load that follows it.
    QImage m_builtFaces[6];
    bool m_keepBuiltFaces = false;
    // Set while streamScene runs.
    FaceStream *m_stream = nullptr;
    int m_streamSide = 0;
    std::atomic<bool> m_streamed[6];
    // The first failure of the stream itself, which no other face folder would mend.
    std::atomic<int> m_streamFailure{Success};
    int total = 0;
    int base = 0;
    int steps = 0;
    int stepsDone = 0;
};

#endif
