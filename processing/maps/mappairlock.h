#ifndef MAPPAIRLOCK_H
#define MAPPAIRLOCK_H

#include <QString>

#include <functional>

// Advisory file locks that let several processes share one translation map cache.
// A process that builds or reads a pair of map files holds the pair's use lock
// (shared) until its faces are built; trimming the cache removes only pairs whose
// use lock it can take exclusively, so no export loses the maps it is working with.
// Building a pair also takes the pair's build lock (exclusive): a second process
// that wants the same pair waits for the first to finish instead of writing the
// same files at the same time.
//
// The locks are flock() locks on "translationmatrix_WxH_S.lock" and ".build" beside
// the maps; the system drops them when a process dies, so nothing stays locked.
class MapPairLock
{
public:
    // The pair that mapFile (either of its two files) belongs to.
    explicit MapPairLock(const QString &mapFile);
    ~MapPairLock();
    MapPairLock(const MapPairLock &) = delete;
    MapPairLock &operator=(const MapPairLock &) = delete;

    // Takes the use lock shared; waits only while a trim removes the pair.
    bool lockUse();
    // Takes the use lock exclusively if no one holds it, for removing the pair.
    bool tryLockForRemoval();
    // Removes the lock files; only while locked for removal.
    void removeLockFiles();
    // Takes the build lock, processing events while another process holds it;
    // false when stopWanted answers true first. Where no lock file can be made the
    // answer is true at once.
    bool waitForBuildTurn(const std::function<bool()> &stopWanted);
    void endBuildTurn();

private:
    // Opens path and locks it; retried when the file was replaced meanwhile (a trim
    // removed it), so the lock held is always on the file that has the name.
    static int openLocked(const QString &path, int operation);

    QString m_usePath;
    QString m_buildPath;
    int m_useFd = -1;
    int m_buildFd = -1;
};

#endif
