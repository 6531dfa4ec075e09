/*
 * Adds up the map files of one folder as pairs and removes pairs, least recently used first, until
 * the rest fit a byte limit. The record of use is each file's modification time: touch() sets it
 * and trim() sorts by it, so the order outlives the process without an index file.
 */
#include "processing/maps/mapcache.h"

#include "model/settingsstore.h"
#include "processing/maps/mappairlock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

#include <algorithm>
#include <vector>

namespace {

const char *const LimitKey = "mapcachelimit";

struct MapPair {
    QStringList files;
    qint64 bytes = 0;
    QDateTime lastUse;
    bool inUse = false;
};

} // namespace

qint64 MapCache::limitBytes()
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, SettingsStore::organisation,
                             SettingsStore::application);
    bool ok = false;
    const qint64 mib = settings.value(QString::fromLatin1(LimitKey)).toLongLong(&ok);
    // A missing, non-numeric, zero or negative setting gives the default, 4096 MiB or 4294967296
    // bytes.
    return (ok && mib > 0 ? mib : DefaultLimitMiB) * 1024 * 1024;
}

void MapCache::touch(const QString &mapFile)
{
    // Opened for writing only to set its time; no byte of it changes.
    QFile file(mapFile);
    if (file.open(QIODevice::ReadWrite))
        file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
}

int MapCache::trim(const QString &folder, qint64 limit, const QStringList &inUse)
{
    if (folder.isEmpty())
        return 0;
    QStringList keep;
    for (const QString &path : inUse)
        keep << QFileInfo(path).fileName();
    // A pair shares its name up to the kind: translationmatrix_WxH_S_face.map / _axis.map.
    QMap<QString, MapPair> pairs;
    const QFileInfoList files = QDir(folder).entryInfoList({QStringLiteral("translationmatrix_*.map")}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo &info : files) {
        const QString name = info.fileName();
        // translationmatrix_400x200_100_face.map is filed under translationmatrix_400x200_100, and
        // so is its _axis.map.
        MapPair &pair = pairs[name.left(name.lastIndexOf(QLatin1Char('_')))];
        pair.files << info.absoluteFilePath();
        pair.bytes += info.size();
        // The later time of the two counts, so touching either file keeps both.
        pair.lastUse = qMax(pair.lastUse, info.lastModified());
        pair.inUse = pair.inUse || keep.contains(name);
        total += info.size();
    }
    std::vector<MapPair> order(pairs.cbegin(), pairs.cend());
    std::sort(order.begin(), order.end(), [](const MapPair &a, const MapPair &b) { return a.lastUse < b.lastUse; });
    int removed = 0;
    for (const MapPair &pair : order) {
        // Checked before each pair: three pairs of 3 MB under a 7 MB limit lose one, since 6 MB
        // then fit.
        if (total <= limit)
            break;
        if (pair.inUse)
            continue;
        // A pair another process builds or reads stays, whatever its age.
        MapPairLock lock(pair.files.first());
        if (!lock.tryLockForRemoval())
            continue;
        for (const QString &file : pair.files) {
            if (QFile::remove(file))
                ++removed;
        }
        // The use lock is still held here; it goes with the lock object at the end of this pass.
        lock.removeLockFiles();
        total -= pair.bytes;
    }
    return removed;
}
