#ifndef FACE_H
#define FACE_H

#include "processing/resultcode.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>

class MapTranslation;
class UpscaledImage;

// One of the six square images of a scene's cube, and a signalling object so the
// long loop that fills it can report progress and be cancelled. A build processes no
// events: it may run on a worker thread, where its signals reach direct connections
// only, and handleAbort may be called from any thread.
// Face order: 0 front, 1 right, 2 back, 3 left, 4 up, 5 down.
class Face : public QObject, public QImage
{
    Q_OBJECT
public:
    Face();

    void clear();
    ResultCode build(MapTranslation &map, QImage source, int face, int faceSize);
    // The same for a source whose pixels are computed on demand; the face is
    // identical to a build from the fully scaled image.
    ResultCode buildFromUpscaled(MapTranslation &map, const UpscaledImage &source, int face, int faceSize);

signals:
    void progressUpdate(QString message);
    void percentUpdate(int percent);
    void abort();

public slots:
    void handleAbort();

private:
    template <typename Pixels> ResultCode fill(MapTranslation &map, const Pixels &pixels, int face, int faceSize);

    std::atomic<bool> m_abort{false};
};

#endif
