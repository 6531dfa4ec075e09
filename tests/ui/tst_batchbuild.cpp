// Scenes > Batch Build Hi-Res Scenes through the real window: every scene gets its
// full-size faces, and Cancel stops the build without losing what was built.
#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "shownwindow.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QImage>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QStatusBar>
#include <QtTest>

namespace {

QString makePanorama(const QString &folder, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width / 2, height, Qt::red);
    p.fillRect(width / 2, 0, width - width / 2, height, Qt::blue);
    p.fillRect(0, 0, width, height / 6, Qt::white);
    p.end();
    const QString path = folder + "/" + name;
    image.save(path);
    return path;
}

void addScene(TourDocument &document, const QString &imagePath, const QString &name)
{
    Scene scene;
    scene.setImagePath(imagePath);
    scene.setSceneName(name);
    document.insertScene(scene);
}

bool hasFullFaces(const QString &faceFolder)
{
    for (int i = 0; i < 6; ++i)
        if (!QFileInfo::exists(faceFolder + "/face00" + QString::number(i) + ".png"))
            return false;
    return true;
}

} // namespace

class BatchBuildTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void buildsEveryScene();
    void cancelKeepsFacesBuilt();
    void emptyTourShowsNothing();

private:
    // The build runs as a job: the command returns at once, the result comes later.
    void trigger()
    {
        window->findChild<QAction *>("action_Build_Hi_Res_Scenes")->trigger();
        QVERIFY(MainWindowTest::waitForWork(*window));
    }
    ProgressDialog &progress() { return MainWindowTest::progressDialog(*window); }

    MainWindow *window = nullptr;
    ModalWatcher *watcher = nullptr;
};

void BatchBuildTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void BatchBuildTest::init()
{
    window = showMainWindow();
    watcher = new ModalWatcher;
}

void BatchBuildTest::cleanup()
{
    delete watcher;
    watcher = nullptr;
    delete window;
    window = nullptr;
}

void BatchBuildTest::buildsEveryScene()
{
    QTemporaryDir dir;
    TourDocument &tour = MainWindowTest::document(*window);
    addScene(tour, makePanorama(dir.path(), "hall.png", 64, 32), "Hall");
    addScene(tour, makePanorama(dir.path(), "garden.png", 64, 32), "Garden");
    trigger();
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    QVERIFY(hasFullFaces(dir.path() + "/hall"));
    QVERIFY(hasFullFaces(dir.path() + "/garden"));
    QCOMPARE(QImage(dir.path() + "/garden/face003.png").size(), QSize(32, 32));
    // Built only: nothing was loaded for display and no previews were made.
    QVERIFY(!QFileInfo::exists(dir.path() + "/hall/face000_preview.png"));
    QVERIFY(MainWindowTest::currentSceneId(*window).isEmpty());
    QCOMPARE(progress().windowTitle(), QString("Batch Scene Build"));
    QCOMPARE(progress().findChild<QProgressBar *>("progressBar")->maximum(), 200);
    QVERIFY(!progress().isVisible());
    QVERIFY(!MainWindowTest::workRunning(*window));
}

void BatchBuildTest::cancelKeepsFacesBuilt()
{
    QTemporaryDir dir;
    TourDocument &tour = MainWindowTest::document(*window);
    addScene(tour, makePanorama(dir.path(), "first.png", 64, 32), "First");
    addScene(tour, makePanorama(dir.path(), "second.png", 2048, 1024), "Second");
    addScene(tour, makePanorama(dir.path(), "third.png", 64, 32), "Third");

    // Cancel as soon as the second scene has made some progress; it is large enough
    // to report progress part way, where a small one now goes from 0 to 100 at once.
    auto *bar = progress().findChild<QProgressBar *>("progressBar");
    auto *cancel = progress().findChild<QDialogButtonBox *>("buttonBox")->button(QDialogButtonBox::Cancel);
    QMetaObject::Connection pressCancel = connect(bar, &QProgressBar::valueChanged, [&](int value) {
        if (value > 100 && value < 200 && progress().isVisible())
            cancel->click();
    });
    trigger();
    disconnect(pressCancel);

    // A cancel is no error: the status bar says it, no box does.
    QVERIFY2(watcher->messages.isEmpty(), qPrintable(watcher->messages.join('\n')));
    QCOMPARE(window->statusBar()->currentMessage(), QString("Batch build cancelled. Faces built so far are kept."));
    QVERIFY(hasFullFaces(dir.path() + "/first"));
    QVERIFY(!hasFullFaces(dir.path() + "/third"));
    QVERIFY(!progress().isVisible());
    QVERIFY(!MainWindowTest::workRunning(*window));
}

void BatchBuildTest::emptyTourShowsNothing()
{
    trigger();
    QVERIFY(watcher->messages.isEmpty());
    QVERIFY(!progress().isVisible());
    QCOMPARE(progress().findChild<QProgressBar *>("progressBar")->maximum(), 0);
}

QTEST_MAIN(BatchBuildTest)
#include "tst_batchbuild.moc"
