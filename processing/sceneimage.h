#ifndef SCENEIMAGE_H
#define SCENEIMAGE_H

#include "processing/resultcode.h"
#include "processing/face.h"

#include <QObject>
#include <QString>

// Turns one scene's equirectangular image into six cube faces (full size and
// 512-pixel previews), saves them in a folder beside the image and loads them back.
class SceneImage : public QObject
{
    Q_OBJECT
public:
    SceneImage();
    ~SceneImage() override;

    void reset();
    ResultCode loadScene(const QString &imagePath, bool loadPreviews, bool buildPreviews,
                         bool shrinkFullFaces, bool buildOnly);
    ResultCode buildFaces(bool preview);
    ResultCode loadFaces(bool preview, bool shrink);
    bool hasFullFaces(const QString &imagePath) const;
    bool hasPreviewFaces(const QString &imagePath) const;
    Face &face(int i) { return *faces[i]; }
    ResultCode saveCubeStrip(int size, const int order[6], const QString &path);

    static QString faceFolderFor(const QString &imagePath);
    // The factor n by which buildFaces enlarges a width x height source.
    static int upscaleFactor(int width, int height);
    QString imagePath() const { return m_imagePath; }
    QString faceFolder() const { return m_faceFolder; }

signals:
    void progressUpdate(QString message);
    void abort();
    void percentUpdate(int percent);

public slots:
    void handleProgressUpdate(QString message);
    void handleAbort();
    void handlePercentUpdate(int percent);

private:
    static QString faceFileName(const QString &folder, int i, bool preview);
    static bool hasFaceFiles(const QString &imagePath, bool preview);
    static bool buildSizesFit(qint64 width, qint64 height, bool preview);
    int overallPercent(int units) const;

    bool m_abort = false;
    QString m_imagePath;
    QString m_faceFolder;
    Face *faces[6];
    int total = 0;
    int base = 0;
    int steps = 0;
    int stepsDone = 0;
};

#endif
