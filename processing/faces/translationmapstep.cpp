#include "processing/faces/translationmapstep.h"

#include "processing/faces/sceneimage.h"
#include "processing/faces/sceneprogress.h"
#include "processing/maps/mapcache.h"
#include "processing/maps/maptranslation.h"

namespace {

QStringList mapsFor(int upWidth, int upHeight, int faceSize)
{
    MapTranslation map;
    return {map.fileName(0, upWidth, upHeight, faceSize), map.fileName(4, upWidth, upHeight, faceSize)};
}

} // namespace

TranslationMapStep::TranslationMapStep(int upWidth, int upHeight, int faceSize)
    : m_upWidth(upWidth)
    , m_upHeight(upHeight)
    , m_faceSize(faceSize)
    , m_mapsInUse(mapsFor(upWidth, upHeight, faceSize))
    // Held until the faces are built, so no other process trims the pair away; a
    // pair another process is building is waited for rather than written twice.
    , m_pairLock(m_mapsInUse.first())
{
}

ResultCode TranslationMapStep::prepare(bool needed, SceneImage *scene, const std::atomic<bool> &abort,
                                       SceneProgress &progress)
{
    // Shrunk faces compute the few map entries they keep as they go; only whole
    // faces read map files, which stay in the cache for the next build.
    if (!needed)
        return Success;
    MapTranslation map;
    m_pairLock.lockUse();
    if (!map.exists(m_upWidth, m_upHeight, m_faceSize)
        && !m_pairLock.waitForBuildTurn([&abort] { return abort.load(); }))
        return OperationCancelled;
    if (map.exists(m_upWidth, m_upHeight, m_faceSize)) {
        for (const QString &file : m_mapsInUse)
            MapCache::touch(file);
        return Success;
    }
    progress.tell(QStringLiteral("Building Translation Maps"));
    progress.steps = 7;
    const QMetaObject::Connection percent =
        QObject::connect(&map, &MapTranslation::percentUpdate, scene, &SceneImage::handlePercentUpdate);
    const QMetaObject::Connection stop = QObject::connect(scene, &SceneImage::abort, &map, &MapTranslation::handleAbort);
    // A Cancel heard before the map listened is not lost.
    const ResultCode result = abort ? ResultCode(OperationCancelled) : map.build(m_upWidth, m_upHeight, m_faceSize);
    QObject::disconnect(percent);
    QObject::disconnect(stop);
    progress.stepsDone = 1;
    m_pairLock.endBuildTurn();
    if (result != Success)
        return result;
    // Room for the new pair is made by dropping the least recently used others.
    MapCache::trim(map.cacheFolder(), MapCache::limitBytes(), m_mapsInUse);
    return Success;
}
