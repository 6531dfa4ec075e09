#ifndef MAPCACHE_H
#define MAPCACHE_H

#include <QString>
#include <QStringList>

// Keeps the translation map cache within a size cap. Every size of source image
// whose previews are built adds a pair of map files (3 MB together), so without a cap
// the cache only grows; caches of earlier versions also hold full-size pairs of
// up to 1.8 GB (8192x4096), which age out the same way. Using a map marks it as recently used; when the cache is over
// the cap the pairs used least recently are removed first, never those in use.
class MapCache
{
public:
    static constexpr qint64 DefaultLimitMiB = 4096;

    // The cap in bytes: the settings store's "mapcachelimit" (MiB), else the default.
    static qint64 limitBytes();
    // Marks a map file as just used.
    static void touch(const QString &mapFile);
    // Removes least recently used pairs of `folder` until the maps there take at
    // most `limit` bytes; files listed in `inUse` and pairs another process holds
    // (see MapPairLock) stay whatever their age.
    // Returns the number of files removed.
    static int trim(const QString &folder, qint64 limit, const QStringList &inUse);
};

#endif
