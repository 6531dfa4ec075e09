// Cancel and re-entry of the scene image pipeline: a Cancel is never lost, whatever
// step it arrives in (decoding included), and a running build keeps its own source
// and face folder to the end.

#include "cachefolder.h"
#include "scenefixtures.h"
#include "processing/files/abortablefile.h"
#include "processing/backgroundjob.h"
#include "processing/faces/facestamp.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"

#include <QImageReader>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTimer>
#include <QtTest>

// Drives SceneImage from inside its own progressUpdate signal: the handlers run while loadScene()
// is still on the stack, which puts a Cancel, a second load or a reset at an exact step of the
// pipeline.
class TestSceneCancel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void cancelIsNeverLost_data();
    void cancelIsNeverLost();
    void stoppedFileEndsDecoding();
    void backgroundJobHearsCancel();
    void nestedLoadIsRefused();
    void resetDuringBuildKeepsFolder();

private:
    // Replaced by init() before each test function and each data row, so no row finds face files
    // that another one wrote.
    QTemporaryDir *m_dir = nullptr;
    QString m_cache;
};

void TestSceneCancel::initTestCase()
{
    // Has to come before the cache folder is asked for: from here on QStandardPaths answers with
    // test locations instead of the user's own.
    QStandardPaths::setTestModeEnabled(true);
    m_cache = MapTranslation().cacheFolder();
}

void TestSceneCancel::init()
{
    delete m_dir;
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(clearTestCache(m_cache));
}

void TestSceneCancel::cancelIsNeverLost_data()
{
    QTest::addColumn<QString>("when"); // the progress text at which Cancel is pressed
    QTest::addColumn<bool>("queued"); // pressed as an event processed later, not at once
    // Whether the face folder is there after the Cancel: not for the steps that read and upscale
    // the source, but from the map step on.
    QTest::addColumn<bool>("folderMade");
    QTest::newRow("first announcement") << "Loading Faces ..." << false << false;
    // A queued press is heard only if loadScene() processes events after this text and before it
    // finishes.
    QTest::newRow("first announcement, queued") << "Loading Faces ..." << true << false;
    QTest::newRow("while decoding") << "Loading Equirectangular Image" << true << false;
    QTest::newRow("before upscaling") << "UpScaling Equirectangular Image" << false << false;
    QTest::newRow("before maps") << "Building Translation Maps" << false << true;
    QTest::newRow("before a face") << "Building Face: 2" << false << true;
    QTest::newRow("while saving a face") << "Saving Face: 3" << false << true;
}

void TestSceneCancel::cancelIsNeverLost()
{
    QFETCH(QString, when);
    QFETCH(bool, queued);
    QFETCH(bool, folderMade);
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writePanorama(image, 1024, 512));
    SceneImage scene;
    QSignalSpy progress(&scene, &SceneImage::progressUpdate);
    // Sender and receiver live in one thread, so this runs directly within the emit. The
    // connection is kept because the second loadScene() below must run without it.
    const QMetaObject::Connection pressCancel =
        connect(&scene, &SceneImage::progressUpdate, &scene, [&](const QString &text) {
            if (text != when)
                return;
            if (queued)
                QTimer::singleShot(0, &scene, &SceneImage::handleAbort);
            else
                scene.handleAbort();
        });
    QCOMPARE(scene.loadScene(image, true, true, true, false), OperationCancelled);

    const QStringList said = spokenTexts(progress);
    QVERIFY(said.filter("Loading Face: ").isEmpty());
    // Returning OperationCancelled at the very end would not be enough: a Cancel during decoding
    // has to take effect before the next step is announced.
    if (when == "Loading Equirectangular Image")
        QVERIFY(!said.contains("UpScaling Equirectangular Image"));
    QVERIFY(!scene.hasPreviewFaces(image));
    const QString folder = SceneImage::faceFolderFor(image);
    QCOMPARE(QFileInfo::exists(folder), folderMade);
    if (folderMade) {
        // The folder may remain, but without the preview stamp, so that a half-built set cannot
        // pass for a finished one.
        QVERIFY(!QFile::exists(FaceStamp::fileName(folder, true)));
        QVERIFY(leftoverFiles(folder).isEmpty());
    }

    // Nothing of the cancelled call sticks: the next call builds and shows the scene.
    disconnect(pressCancel);
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(scene.face(0).size(), QSize(512, 512));
}

void TestSceneCancel::stoppedFileEndsDecoding()
{
    // Noise does not compress: the file is far larger than what a device buffers.
    const QString image = m_dir->path() + "/scene.png";
    QImage noise(512, 256, QImage::Format_RGB32);
    // The fixed seed gives the same pixels in each run.
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y)
        random.fillRange(reinterpret_cast<quint32 *>(noise.scanLine(y)), noise.width());
    QVERIFY(noise.save(image));
    auto stop = std::make_shared<std::atomic<bool>>(false);
    {
        // With the flag still false the file must decode just like a plain one; without this check
        // a device that never delivers anything would pass the rest of the test.
        AbortableFile file(image, stop);
        QImageReader reader(&file);
        QCOMPARE(reader.read().convertToFormat(QImage::Format_RGB32),
                 QImage(image).convertToFormat(QImage::Format_RGB32));
    }
    AbortableFile file(image, stop);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // A first small read gets the device going, so the flag is raised in the middle of the file
    // and not before it is opened.
    QCOMPARE(file.read(8).size(), 8);
    stop->store(true);
    // What the device had buffered is still delivered, then nothing more.
    qint64 total = 8;
    // Counting starts from the 8 bytes read above. The loop ends on 0 as well as on -1, so it does
    // not matter which of them the stopped device returns.
    char buffer[4096];
    for (qint64 n; (n = file.read(buffer, sizeof buffer)) > 0;)
        total += n;
    QVERIFY(total < file.size());
    // Closing does not clear the flag: when QImageReader opens the file again, it still gets no
    // image.
    file.close();
    QImageReader reader(&file);
    QVERIFY(reader.read().isNull());
}

void TestSceneCancel::backgroundJobHearsCancel()
{
    // The job runs until told to stop; the caller is told through processed events.
    bool cancelled = false;
    // A zero timer fires only when events are processed. If waitProcessingEvents() did not process
    // them, cancelled would stay false and the job below would spin for ever.
    QTimer::singleShot(0, [&cancelled] { cancelled = true; });
    int rounds = 0;
    // rounds is a plain int written by the job, so reading it afterwards relies on the job having
    // ended when waitProcessingEvents() returns. The do-while counts one round even if the stop
    // flag is set before the job starts.
    BackgroundJob job([&rounds](const BackgroundJob::StopFlag &stop) {
        do
            ++rounds;
        while (!stop->load());
    });
    QVERIFY(job.waitProcessingEvents([&cancelled] { return cancelled; }));
    QVERIFY(rounds > 0);

    bool ran = false;
    BackgroundJob quick([&ran](const BackgroundJob::StopFlag &) { ran = true; });
    // The result tells whether the job was cancelled: false for one that ran to its end.
    QVERIFY(!quick.waitProcessingEvents([] { return false; }));
    QVERIFY(ran);
}

void TestSceneCancel::nestedLoadIsRefused()
{
    const QString image = m_dir->path() + "/scene.jpg";
    const QString other = m_dir->path() + "/other.jpg";
    QVERIFY(writePanorama(image, 64, 32, 1));
    QVERIFY(writePanorama(other, 64, 32, 2));
    SceneImage scene;
    // Starts as Success, so the comparison below also fails if the handler never ran.
    ResultCode nested = Success;
    connect(&scene, &SceneImage::progressUpdate, &scene, [&](const QString &text) {
        if (text == "Building Face: 1")
            nested = scene.loadScene(other, true, true, true, false);
    });
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QCOMPARE(nested, int(OperationCancelled));
    // The refused call must return before it changes anything: path and faces still belong to the
    // outer load, and the other image gets no face folder.
    QCOMPARE(scene.imagePath(), image);
    QCOMPARE(loadedFaces(scene), referenceFaces(image, true));
    QVERIFY(!QFileInfo::exists(SceneImage::faceFolderFor(other)));
}

void TestSceneCancel::resetDuringBuildKeepsFolder()
{
    const QString image = m_dir->path() + "/scene.jpg";
    QVERIFY(writePanorama(image, 64, 32));
    SceneImage scene;
    // reset() empties the scene's face folder and faces while files are still to be saved, so the
    // build can finish only with its own copies. It is not a Cancel either: the call still ends in
    // Success.
    connect(&scene, &SceneImage::progressUpdate, &scene, [&](const QString &text) {
        if (text == "Saving Face: 1")
            scene.reset();
    });
    QCOMPARE(scene.loadScene(image, true, true, true, false), Success);
    QVERIFY(scene.hasPreviewFaces(image));
    QCOMPARE(loadedFaces(scene), referenceFaces(image, true));
}

QTEST_GUILESS_MAIN(TestSceneCancel)
#include "tst_scenecancel.moc"
