// The translation map cache keeps to its size cap: least recently used pairs go
// first, a pair goes whole, and maps in use stay.

#include "processing/maps/mapcache.h"
#include "processing/maps/mappairlock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A pair of map files of `kib` KiB each, last used `age` hours ago.
bool writePair(const QString &folder, const QString &sizes, int kib, int age)
{
    for (const char *kind : {"_face.map", "_axis.map"}) {
        QFile file(folder + "/translationmatrix_" + sizes + kind);
        // Flushed before the time is set, or the write would set it again.
        if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray(kib * 1024, 'm')) != kib * 1024 || !file.flush())
            return false;
        if (!file.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600 * age), QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

QStringList listing(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

class TestMapCache : public QObject
{
    Q_OBJECT

private slots:
    void trim_data();
    void trim();
    void touchedMapIsKept();
    void limitFromSettings();
    void pairHeldElsewhereStays();
    void buildTurnsAreTakenOneAtATime();
};

void TestMapCache::trim_data()
{
    QTest::addColumn<int>("limitKiB");
    QTest::addColumn<QString>("inUse");
    QTest::addColumn<QStringList>("left"); // sizes of the pairs left
    // Pairs: old 40 KiB, middle 20 KiB, new 10 KiB (each file of a pair), 140 KiB in all.
    QTest::newRow("under the cap") << 140 << "" << QStringList{"a", "b", "c"};
    QTest::newRow("oldest goes") << 100 << "" << QStringList{"b", "c"};
    QTest::newRow("two go") << 30 << "" << QStringList{"c"};
    QTest::newRow("all go") << 0 << "" << QStringList{};
    QTest::newRow("oldest in use stays") << 100 << "a" << QStringList{"a", "c"};
    QTest::newRow("in use stays over the cap") << 0 << "b" << QStringList{"b"};
}

void TestMapCache::trim()
{
    QFETCH(int, limitKiB);
    QFETCH(QString, inUse);
    QFETCH(QStringList, left);
    QTemporaryDir dir;
    const QMap<QString, QString> sizes{{"a", "100x50_150"}, {"b", "200x100_300"}, {"c", "300x150_450"}};
    QVERIFY(writePair(dir.path(), sizes["a"], 40, 30));
    QVERIFY(writePair(dir.path(), sizes["b"], 20, 20));
    QVERIFY(writePair(dir.path(), sizes["c"], 10, 10));
    QFile other(dir.path() + "/notes.txt");
    QVERIFY(other.open(QIODevice::WriteOnly));
    other.close();

    QStringList used;
    if (!inUse.isEmpty())
        used << dir.path() + "/translationmatrix_" + sizes[inUse] + "_face.map"
             << dir.path() + "/translationmatrix_" + sizes[inUse] + "_axis.map";
    MapCache::trim(dir.path(), qint64(limitKiB) * 1024, used);

    QStringList expected{"notes.txt"};
    for (const QString &pair : left)
        expected << "translationmatrix_" + sizes[pair] + "_axis.map"
                 << "translationmatrix_" + sizes[pair] + "_face.map";
    expected.sort();
    QCOMPARE(listing(dir.path()), expected);
}

void TestMapCache::touchedMapIsKept()
{
    QTemporaryDir dir;
    QVERIFY(writePair(dir.path(), "100x50_150", 10, 30));
    QVERIFY(writePair(dir.path(), "200x100_300", 10, 20));
    // Using the old pair makes it the most recent one.
    MapCache::touch(dir.path() + "/translationmatrix_100x50_150_face.map");
    MapCache::touch(dir.path() + "/translationmatrix_100x50_150_axis.map");
    QCOMPARE(MapCache::trim(dir.path(), 30 * 1024, {}), 2);
    QCOMPARE(listing(dir.path()),
             (QStringList{"translationmatrix_100x50_150_axis.map", "translationmatrix_100x50_150_face.map"}));
}

void TestMapCache::limitFromSettings()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    settings.remove("mapcachelimit");
    settings.sync();
    QCOMPARE(MapCache::limitBytes(), MapCache::DefaultLimitMiB * 1024 * 1024);
    settings.setValue("mapcachelimit", 512);
    settings.sync();
    QCOMPARE(MapCache::limitBytes(), qint64(512) * 1024 * 1024);
    settings.setValue("mapcachelimit", "nonsense");
    settings.sync();
    QCOMPARE(MapCache::limitBytes(), MapCache::DefaultLimitMiB * 1024 * 1024);
    settings.remove("mapcachelimit");
}

void TestMapCache::pairHeldElsewhereStays()
{
    QTemporaryDir dir;
    QVERIFY(writePair(dir.path(), "100x50_150", 10, 30));
    QVERIFY(writePair(dir.path(), "200x100_300", 10, 20));
    const QStringList oldPair{"translationmatrix_100x50_150.lock", "translationmatrix_100x50_150_axis.map",
                              "translationmatrix_100x50_150_face.map"};
    {
        // As another process reading the oldest pair holds it (a lock of its own
        // open file conflicts even inside one process).
        MapPairLock reader(dir.path() + "/translationmatrix_100x50_150_face.map");
        QVERIFY(reader.lockUse());
        QCOMPARE(MapCache::trim(dir.path(), 0, {}), 2);
        QCOMPARE(listing(dir.path()), oldPair);
    }
    // Once let go it is trimmed like any other, its lock file with it.
    QCOMPARE(MapCache::trim(dir.path(), 0, {}), 2);
    QCOMPARE(listing(dir.path()), QStringList());
}

void TestMapCache::buildTurnsAreTakenOneAtATime()
{
    QTemporaryDir dir;
    const QString map = dir.path() + "/translationmatrix_100x50_150_face.map";
    MapPairLock first(map);
    MapPairLock second(map);
    QVERIFY(first.lockUse());
    QVERIFY(second.lockUse());
    QVERIFY(first.waitForBuildTurn([] { return false; }));
    // The second waits, processing events, until it is told to stop...
    int asked = 0;
    QVERIFY(!second.waitForBuildTurn([&asked] { return ++asked == 3; }));
    QCOMPARE(asked, 3);
    // ...or until the first has built.
    QTimer::singleShot(100, [&first] { first.endBuildTurn(); });
    QVERIFY(second.waitForBuildTurn([] { return false; }));
    // Neither can be trimmed away while both use the pair.
    MapPairLock trimmer(map);
    QVERIFY(!trimmer.tryLockForRemoval());
}

QTEST_GUILESS_MAIN(TestMapCache)
#include "tst_mapcache.moc"
