#ifndef TRANSLATIONMAPSTEP_H
#define TRANSLATIONMAPSTEP_H

#include "processing/maps/mappairlock.h"
#include "processing/resultcode.h"

#include <QStringList>

#include <atomic>

class SceneImage;
class SceneProgress;

// The translation map files a build of whole faces reads: found in the cache, or
// built once (by one process at a time), and kept from being trimmed away while
// the object lives, that is until the faces are built.
class TranslationMapStep
{
public:
    TranslationMapStep(int upWidth, int upHeight, int faceSize);
    TranslationMapStep(const TranslationMapStep &) = delete;
    TranslationMapStep &operator=(const TranslationMapStep &) = delete;

    // Makes sure the maps are there. While they are built their progress goes to
    // `scene`'s handlePercentUpdate(int) slot and its abort() signal stops them.
    // Shrunk faces compute their map entries themselves: `needed` false skips it all.
    ResultCode prepare(bool needed, SceneImage *scene, const std::atomic<bool> &abort, SceneProgress &progress);

private:
    int m_upWidth;
    int m_upHeight;
    int m_faceSize;
    QStringList m_mapsInUse;
    MapPairLock m_pairLock;
};

#endif
