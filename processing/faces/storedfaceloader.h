#ifndef STOREDFACELOADER_H
#define STOREDFACELOADER_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

#include <atomic>

class Face;
class SceneProgress;

// Loads a face folder's six faces into a scene's faces: taken over from the build
// that just wrote them, or decoded on all processors, installed in face order and
// shrunk to previews when asked.
class StoredFaceLoader
{
public:
    // `built` holds the faces of a build just made (or nulls) and is emptied.
    static ResultCode load(const QString &folder, bool preview, bool shrink, Face *const faces[6], QImage built[6],
                           const std::atomic<bool> &abort, SceneProgress &progress);
};

#endif
