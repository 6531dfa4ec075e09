// Saving a project on a file system that runs out of space: at every fill level the
// save either writes the whole project or reports failure, keeps the unsaved changes
// and leaves the old project file byte for byte as it was. A small tmpfs gives the
// full disk; mounting one needs root, so other users skip the test.

#include "model/tour.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/mount.h>
#include <unistd.h>

namespace {

const int PageSize = 4096;
const int FileSystemPages = 40;

// A tour whose project file takes about textBytes bytes.
Tour tourOfSize(int textBytes, const QString &title)
{
    Tour tour;
    tour.setTitle(title);
    Scene scene;
    scene.setSceneName(QStringLiteral("Hall"));
    for (int written = 0; written < textBytes; written += 700) {
        Node node;
        node.setDescription(QString(500, QLatin1Char('d')));
        scene.nodes() << node;
    }
    tour.scenes() << scene;
    return tour;
}

// Fills the file system until at most freeBytes remain; tmpfs hands out whole pages.
bool fillLeaving(const QString &fileName, qint64 freeBytes)
{
    QFile filler(fileName);
    if (!filler.open(QIODevice::WriteOnly))
        return false;
    const QByteArray block(PageSize, 'f');
    for (int page = 0; page < FileSystemPages; ++page) {
        if (QStorageInfo(QFileInfo(fileName).absolutePath()).bytesAvailable() <= freeBytes)
            break;
        if (filler.write(block) != block.size() || !filler.flush())
            break;
    }
    filler.close();
    return true;
}

} // namespace

class TestProjectFileFull : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void fullDiskNeverCostsTheOldFile();

private:
    QTemporaryDir mountPoint;
    bool mounted = false;
};

void TestProjectFileFull::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(mountPoint.isValid());
}

void TestProjectFileFull::init()
{
    if (::geteuid() != 0)
        QSKIP("Mounting a small tmpfs to fill needs root; run this test as root to check full-disk saves.");
    const QByteArray options = "size=" + QByteArray::number(FileSystemPages * PageSize);
    if (::mount("tmpfs", QFile::encodeName(mountPoint.path()).constData(), "tmpfs", 0, options.constData()) != 0)
        QSKIP("No small tmpfs could be mounted here; full-disk saves are not checked.");
    mounted = true;
}

void TestProjectFileFull::cleanup()
{
    if (mounted)
        QCOMPARE(::umount2(QFile::encodeName(mountPoint.path()).constData(), MNT_DETACH), 0);
    mounted = false;
}

void TestProjectFileFull::fullDiskNeverCostsTheOldFile()
{
    const QString folder = mountPoint.path();
    const QString project = folder + QStringLiteral("/tour.vtp");
    const QString filler = folder + QStringLiteral("/filler");

    int failed = 0;
    int saved = 0;
    // 48 fill levels: free space from nothing to several pages, over projects of
    // less than a page to several pages.
    for (int freePages = 0; freePages < 6; ++freePages) {
        for (int size = 500; size <= 18000; size += 2500) {
            const QString label = QStringLiteral("%1 free pages, project of %2 bytes").arg(freePages).arg(size);
            QFile::remove(filler);
            QFile::remove(project);
            Tour old = tourOfSize(1000, QStringLiteral("old"));
            QVERIFY2(old.save(project), qPrintable(label));
            const QByteArray oldBytes = fileBytes(project);
            QVERIFY(fillLeaving(filler, qint64(freePages) * PageSize));

            Tour tour = tourOfSize(size, QStringLiteral("new"));
            const bool ok = tour.save(project);
            if (ok) {
                ++saved;
                QCOMPARE(entries(folder), QStringList({"filler", "tour.vtp"}));
                QVERIFY2(!tour.isModified(), qPrintable(label));
                // Reading needs no space on the full file system.
                Tour loaded;
                QVERIFY2(loaded.load(project), qPrintable(label));
                QCOMPARE(loaded.title(), QStringLiteral("new"));
                QCOMPARE(loaded.scene(0).nodeCount(), tour.scene(0).nodeCount());
                QCOMPARE(loaded.scene(0).node(tour.scene(0).nodeCount() - 1).description(),
                         QString(500, QLatin1Char('d')));
            } else {
                ++failed;
                QVERIFY2(tour.isModified(), qPrintable(label));
                QVERIFY2(fileBytes(project) == oldBytes, qPrintable(label));
                // No staging file is left to fill the disk further.
                QCOMPARE(entries(folder), QStringList({"filler", "tour.vtp"}));
                // With room again the same tour saves.
                QFile::remove(filler);
                QVERIFY2(tour.save(project), qPrintable(label));
                QVERIFY(!tour.isModified());
            }
        }
    }
    qInfo("%d saves fitted, %d found the disk full", saved, failed);
    QVERIFY(failed > 0);
    QVERIFY(saved > 0);
}

QTEST_GUILESS_MAIN(TestProjectFileFull)
#include "tst_projectfilefull.moc"
