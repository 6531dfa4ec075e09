// vantora-export with the panoramas and the project on a read-only file system: the
// faces go to the per-user folder, are reused by the next export and rebuilt when the
// photo changes; with nowhere to write them the message names every folder tried.

#include "exportfixture.h"
#include "../processing/scenefixtures.h"
#include "../processing/testmount.h"
#include "../processing/userfolders.h"
#include "model/tour.h"
#include "processing/faces/facefolder.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using ExportFixture::Run;

Run runExport(const QStringList &arguments)
{
    return ExportFixture::runProgram(QStringLiteral(VANTORA_EXPORT_PROGRAM), arguments);
}

// Each face file's name, size, time and content digest: equal lists mean untouched faces.
QStringList faceFingerprints(const QString &folder)
{
    QStringList prints;
    for (int i = 0; i < 6; ++i) {
        const QString path = SceneImage::faceFileName(folder, i, false);
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        const QFileInfo info(path);
        prints << QString("%1 %2 %3 %4")
                      .arg(info.fileName())
                      .arg(info.size())
                      .arg(info.lastModified().toMSecsSinceEpoch())
                      .arg(QString::fromLatin1(
                          QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()));
    }
    return prints;
}

} // namespace

class TestReadOnlyExport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exportsFromReadOnlyFolder_data();
    void exportsFromReadOnlyFolder();
    void nothingWritable();

private:
    // A project of one scene, "Hall", with its photo beside it in `folder`.
    static QString writeProject(const QString &folder, int seed);

    QScopedPointer<UserFolders> m_user;
};

QString TestReadOnlyExport::writeProject(const QString &folder, int seed)
{
    const QString image = folder + "/hall.jpg";
    if (!writePanorama(image, 64, 32, seed))
        return QString();
    Tour tour;
    tour.setTitle(QStringLiteral("Tour"));
    tour.scenes().append(ExportFixture::scene(QStringLiteral("Hall"), image));
    tour.setStartingScene(tour.scene(0).id(), 0, 0);
    const QString project = folder + "/tour.vtp";
    return tour.save(project) ? project : QString();
}

void TestReadOnlyExport::initTestCase()
{
    m_user.reset(new UserFolders);
    QVERIFY(m_user->isValid());
}

void TestReadOnlyExport::exportsFromReadOnlyFolder_data()
{
    QTest::addColumn<QString>("viewer");
    QTest::addColumn<QString>("page");
    QTest::newRow("marzipano") << "--marzipano"
                               << "mtour.html";
    QTest::newRow("pannellum") << "--pannellum"
                               << "ptour.html";
}

void TestReadOnlyExport::exportsFromReadOnlyFolder()
{
    QFETCH(QString, viewer);
    QFETCH(QString, page);
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString project = writeProject(mount.path(), 1);
    QVERIFY(!project.isEmpty());
    const QString image = mount.path() + "/hall.jpg";
    QVERIFY(mount.setReadOnly(true));
    QTemporaryDir output;

    Run run = runExport({viewer, project, output.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QVERIFY(QFile::exists(output.path() + "/" + page));
    QVERIFY(QFile::exists(output.path() + "/Hall/1/f/0/0.jpg"));
    const QString faces = FaceFolder::perUser(image);
    const QStringList built = faceFingerprints(faces);
    QCOMPARE(built.size(), 6);
    QVERIFY(!QFileInfo::exists(mount.path() + "/hall"));

    // The next export finds the faces and leaves them as they are.
    run = runExport({viewer, project, output.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    QCOMPARE(faceFingerprints(faces), built);

    // A new photo under the same name: its faces are built again.
    QVERIFY(mount.setReadOnly(false));
    QVERIFY(writePanorama(image, 64, 32, 2));
    QVERIFY(mount.setReadOnly(true));
    run = runExport({viewer, project, output.path()});
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QStringList rebuilt = faceFingerprints(faces);
    QCOMPARE(rebuilt.size(), 6);
    for (int i = 0; i < 6; ++i)
        QVERIFY(rebuilt.at(i).section(' ', 3) != built.at(i).section(' ', 3));
    QVERIFY(mount.setReadOnly(false));
}

void TestReadOnlyExport::nothingWritable()
{
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString project = writeProject(mount.path(), 3);
    QVERIFY(!project.isEmpty());
    const QString image = mount.path() + "/hall.jpg";
    // The per-user data folder is on the read-only file system as well.
    m_user->setDataFolder(mount.path() + "/share");
    QVERIFY(mount.setReadOnly(true));
    QTemporaryDir output;

    const Run run = runExport({"--pannellum", project, output.path()});
    QCOMPARE(run.exitCode, 1);
    const QString expected = "vantora-export: Error Exporting Tour: Unable to Write the Cube Faces of " + image + "\n"
        + mount.path() + "/hall: " + mount.unwritableReason() + "\n" + FaceFolder::perUser(image) + ": "
        + mount.unwritableReason() + "\n";
    QVERIFY2(run.err.contains(expected), qPrintable(run.err));
    QVERIFY(!QFile::exists(output.path() + "/ptour.js"));
    m_user->setDataFolder(QString());
    QVERIFY(mount.setReadOnly(false));
}

QTEST_GUILESS_MAIN(TestReadOnlyExport)
#include "tst_readonlyexport.moc"
