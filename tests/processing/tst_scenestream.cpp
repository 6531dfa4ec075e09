// Faces streamed out of the scene image pipeline, as an export takes them: each face
// once, the same pixels a load gives, never more than two faces in hand, the scene
// image's own faces left empty, and a failure or Cancel of the stream reported as such.

#include "cachefolder.h"
#include "scenefixtures.h"
#include "testmount.h"
#include "processing/faces/facefolder.h"
#include "processing/faces/facestream.h"
#include "processing/maps/maptranslation.h"
#include "processing/faces/sceneimage.h"

#include <QCryptographicHash>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <mutex>

namespace {

QByteArray pixelHash(const QImage &image)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int y = 0; y < image.height(); ++y)
        hash.addData(reinterpret_cast<const char *>(image.constScanLine(y)), image.width() * 4);
    return hash.result();
}

// Records what it is given; fails, or asks to cancel, when told to.
class RecordingStream : public FaceStream
{
public:
    explicit RecordingStream(SceneImage &image)
        : image(image)
    {
    }

    ResultCode start(int s) override
    {
        ++starts;
        side = s;
        return startResult;
    }
    ResultCode take(int i, const QImage &face, const std::atomic<bool> &stop) override
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            ++order;
            maxInHand = qMax(maxInHand, ++inHand);
            hashes[i] = pixelHash(face);
            formats[i] = face.format();
        }
        // Long enough for the other worker to hand a face on meanwhile, if it may.
        for (int n = 0; n < 20 && !stop.load(); ++n)
            QThread::msleep(2);
        std::lock_guard<std::mutex> lock(mutex);
        --inHand;
        if (failAt == i)
            return WriteFailed;
        if (stop.load())
            return OperationCancelled;
        ++taken[i];
        return Success;
    }
    void poll() override
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (cancelAfter >= 0 && order > cancelAfter && !cancelRequested) {
            cancelRequested = true;
            takenAtCancel = order;
            image.handleAbort();
        }
    }

    SceneImage &image;
    std::mutex mutex;
    ResultCode startResult = Success;
    int failAt = -1;
    int cancelAfter = -1;
    bool cancelRequested = false;
    int takenAtCancel = 0;
    int starts = 0;
    int side = 0;
    int taken[6] = {}; // taken to the end

    int order = 0;
    int inHand = 0;
    int maxInHand = 0;
    QByteArray hashes[6];
    QImage::Format formats[6] = {};
};

// Each case runs with faces built on the way and with faces already on disk.
void addFaceRows()
{
    QTest::addColumn<bool>("facesOnDisk");
    QTest::newRow("while building") << false;
    QTest::newRow("while loading") << true;
}

bool buildFaces(const QString &image)
{
    return SceneImage().loadScene(image, false, false, true, true) == Success;
}

} // namespace

class TestSceneStream : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void eachFaceOnceAsLoaded_data();
    void eachFaceOnceAsLoaded();
    void streamFailureIsReported_data();
    void streamFailureIsReported();
    void startFailureStopsBeforeAnyFace();
    void cancelStopsTheStream_data();
    void cancelStopsTheStream();
    void faceFolderLostAfterLastFace();

private:
    QString image() const { return m_dir->path() + "/scene.jpg"; }
    QTemporaryDir *m_dir = nullptr;
    QString m_cache;
};

void TestSceneStream::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_cache = MapTranslation().cacheFolder();
}

void TestSceneStream::init()
{
    m_dir = new QTemporaryDir;
    QVERIFY(m_dir->isValid());
    QVERIFY(clearTestCache(m_cache));
    QVERIFY(writePanorama(image(), 1024, 512));
}

void TestSceneStream::cleanup()
{
    delete m_dir;
    m_dir = nullptr;
}

void TestSceneStream::eachFaceOnceAsLoaded_data()
{
    addFaceRows();
}

void TestSceneStream::eachFaceOnceAsLoaded()
{
    QFETCH(bool, facesOnDisk);
    if (facesOnDisk)
        QVERIFY(buildFaces(image()));

    SceneImage scene;
    RecordingStream stream(scene);
    QCOMPARE(scene.streamScene(image(), stream), ResultCode(Success));
    QCOMPARE(stream.starts, 1);
    QCOMPARE(stream.side, 512);
    QVERIFY2(stream.maxInHand <= 2, qPrintable(QString::number(stream.maxInHand)));
    // The scene image keeps none of them.
    for (int i = 0; i < 6; ++i)
        QCOMPARE(scene.face(i).size(), QSize(1, 1));

    SceneImage loaded;
    QCOMPARE(loaded.loadScene(image(), false, false, false, false), ResultCode(Success));
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(stream.taken[i], 1);
        QCOMPARE(stream.formats[i], loaded.face(i).format());
        QVERIFY2(stream.hashes[i] == pixelHash(loaded.face(i)), qPrintable(QString::number(i)));
    }
}

void TestSceneStream::streamFailureIsReported_data()
{
    addFaceRows();
}

void TestSceneStream::streamFailureIsReported()
{
    QFETCH(bool, facesOnDisk);
    if (facesOnDisk)
        QVERIFY(buildFaces(image()));
    SceneImage scene;
    RecordingStream stream(scene);
    stream.failAt = 2;
    QCOMPARE(scene.streamScene(image(), stream), ResultCode(WriteFailed));
    // The stream's own failure: not blamed on the face folder, and no face is built
    // again elsewhere for it.
    QVERIFY2(scene.failureDetail().isEmpty(), qPrintable(scene.failureDetail()));
    for (int i = 0; i < 6; ++i)
        QVERIFY(stream.taken[i] <= 1);
}

void TestSceneStream::startFailureStopsBeforeAnyFace()
{
    SceneImage scene;
    RecordingStream stream(scene);
    stream.startResult = WriteFailed;
    QCOMPARE(scene.streamScene(image(), stream), ResultCode(WriteFailed));
    QCOMPARE(stream.order, 0);
}

void TestSceneStream::cancelStopsTheStream_data()
{
    addFaceRows();
}

void TestSceneStream::cancelStopsTheStream()
{
    QFETCH(bool, facesOnDisk);
    if (facesOnDisk)
        QVERIFY(buildFaces(image()));
    SceneImage scene;
    RecordingStream stream(scene);
    stream.cancelAfter = 0;
    QCOMPARE(scene.streamScene(image(), stream), ResultCode(OperationCancelled));
    QVERIFY(stream.cancelRequested);
    // What was in hand when Cancel came is finished; at most a face already on its
    // way is handed on after it, nothing is built or loaded for the rest.
    QVERIFY2(stream.order <= stream.takenAtCancel + 1,
             qPrintable(QString("%1 after %2").arg(stream.order).arg(stream.takenAtCancel)));
    QVERIFY(stream.order < 6);
}

// The faces' folder turns unwritable once the last face is built, when the source has
// already been let go: it is read again, the faces go to the per-user folder, and the
// stream takes each face to the end once (a face it was taking when the save failed
// is given again).
void TestSceneStream::faceFolderLostAfterLastFace()
{
    TestMount mount;
    if (!mount.skipReason().isEmpty())
        QSKIP(qPrintable(mount.skipReason()));
    const QString image = mount.path() + "/beach.jpg";
    QVERIFY(writePanorama(image, 1024, 512, 6));
    SceneImage scene;
    RecordingStream stream(scene);
    bool madeReadOnly = false;
    connect(&scene, &SceneImage::progressUpdate, this, [&](const QString &text) {
        if (text == "Saving Face: 5" && !madeReadOnly)
            madeReadOnly = mount.makeUnwritable();
    });
    QCOMPARE(scene.streamScene(image, stream), ResultCode(Success));
    QVERIFY(madeReadOnly);
    QCOMPARE(SceneImage::faceFolderFor(image), FaceFolder::perUser(image));
    SceneImage loaded;
    QCOMPARE(loaded.loadScene(image, false, false, false, false), ResultCode(Success));
    for (int i = 0; i < 6; ++i) {
        QCOMPARE(stream.taken[i], 1);
        QVERIFY2(stream.hashes[i] == pixelHash(loaded.face(i)), qPrintable(QString::number(i)));
    }
    QVERIFY(mount.setReadOnly(false));
}

QTEST_GUILESS_MAIN(TestSceneStream)
#include "tst_scenestream.moc"
