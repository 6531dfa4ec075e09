// What happens to a scene between choosing its picture and seeing it: a picture that
// cannot be read adds nothing, Load Hi-Res Images shows the preview of a scene without
// full-size faces, names are kept apart, and the list reads in natural order.

#include "windowundertest.h"

#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QtTest>

class SceneImportTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void unreadablePictureAddsNothing();
    void hiResShowsThePreviewWhenFacesAreMissing();
    void importedNameIsMadeFree();
    void renameToATakenName_data();
    void renameToATakenName();
    void listReadsInNaturalOrder();
    void renamedSceneStaysSelectedAndInView();

private:
    QStringList listedNames();
    void rename(const QString &text);
    QLineEdit *title() { return w->main().findChild<QLineEdit *>("sceneTitle_lineEdit"); }
    QString statusText() { return w->main().statusBar()->currentMessage(); }
    // The list's current row, the title field and the shown scene name one scene.
    void checkAgreement(const QString &id);

    QScopedPointer<WindowUnderTest> w;
};

void SceneImportTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void SceneImportTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
}

void SceneImportTest::cleanup()
{
    w.reset();
}

QStringList SceneImportTest::listedNames()
{
    return w->sceneRows().texts();
}

void SceneImportTest::rename(const QString &text)
{
    title()->setText(text);
    emit title()->editingFinished();
}

void SceneImportTest::checkAgreement(const QString &id)
{
    QCOMPARE(w->currentSceneId(), id);
    const QModelIndex current = w->sceneList()->currentIndex();
    QVERIFY(current.isValid());
    QCOMPARE(current.data(Qt::UserRole).toString(), id);
    QVERIFY(w->sceneList()->selectionModel()->isSelected(current));
    QCOMPARE(title()->text(), w->tour().sceneById(id).sceneName());
}

// A JPEG whose markers are all in place passes the look at its structure, but its
// Huffman table claims more codes than there can be, so the decoder gives up on it.
// (A JPEG cut short is refused by the import check already: tst_importcheck.)
void SceneImportTest::unreadablePictureAddsNothing()
{
    const QString shownId = w->importScene("hall.jpg");
    QVERIFY(!shownId.isEmpty());
    QUndoStack &history = MainWindowTest::undoStack(w->main());
    const int steps = history.count();

    QImage noise(160, 80, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < noise.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(noise.scanLine(y));
        for (int x = 0; x < noise.width(); ++x)
            line[x] = random.generate() | 0xff000000u;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QVERIFY(noise.save(&buffer, "JPEG", 95));
    // The first DHT segment: marker, 2 length bytes, class and id, then the 16 counts.
    const int table = bytes.indexOf(QByteArray("\xff\xc4", 2));
    QVERIFY(table > 0);
    for (int i = 0; i < 16; ++i)
        bytes[table + 5 + i] = char(0x7f);
    const QString cut = w->folderPath() + "/cut.jpg";
    QFile target(cut);
    QVERIFY(target.open(QIODevice::WriteOnly));
    QCOMPARE(target.write(bytes), qint64(bytes.size()));
    target.close();

    w->importImage(cut);
    QCOMPARE(w->dialogs().messages.count(), 1);
    QVERIFY2(w->dialogs().messages.first().startsWith("Error Changing Scene|Unable to Read Equirectangular Image"),
             qPrintable(w->dialogs().messages.first()));
    QCOMPARE(w->tour().sceneCount(), 1);
    QCOMPARE(w->sceneRows().count(), 1);
    // No step to undo or redo either: the add never happened.
    QCOMPARE(history.count(), steps);
    QVERIFY(!history.canRedo());
    QVERIFY(history.isClean() == !w->tour().isModified());
    checkAgreement(shownId);
}

void SceneImportTest::hiResShowsThePreviewWhenFacesAreMissing()
{
    auto *hiRes = w->main().findChild<QAction *>("action_Load_Hi_Res_If_Avail");
    hiRes->setChecked(true);
    const QString hallId = w->importScene("hall.jpg");
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    checkAgreement(hallId);
    QVERIFY(QFile::exists(w->folderPath() + "/hall/face000_preview.png"));
    QVERIFY2(statusText().contains("preview"), qPrintable(statusText()));

    // Once the full-size faces are built they are shown, without a note.
    w->main().findChild<QAction *>("action_Build_Hi_Res_Scenes")->trigger();
    QVERIFY(MainWindowTest::waitForWork(w->main()));
    QVERIFY(QFile::exists(w->folderPath() + "/hall/face000.png"));
    const QString gardenId = w->importScene("garden.jpg");
    checkAgreement(gardenId);
    w->clickScene(hallId);
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    checkAgreement(hallId);
    QVERIFY2(statusText().isEmpty(), qPrintable(statusText()));
}

void SceneImportTest::importedNameIsMadeFree()
{
    w->importScene("garden.jpg");
    QDir().mkpath(w->folderPath() + "/other");
    const QString path = makePanorama(w->folderPath() + "/other", "Garden.png");
    w->importImage(path);
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));
    QCOMPARE(w->tour().sceneCount(), 2);
    QCOMPARE(w->tour().scene(1).sceneName(), QString("Garden 2"));
    QCOMPARE(statusText(), QString("A scene named \"garden\" exists; the new scene is named \"Garden 2\"."));
}

void SceneImportTest::renameToATakenName_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("name");
    QTest::newRow("take the free name") << int(QMessageBox::Yes) << "garden 2";
    QTest::newRow("cancel") << int(QMessageBox::Cancel) << "hall";
}

void SceneImportTest::renameToATakenName()
{
    QFETCH(int, answer);
    w->importScene("garden.jpg");
    const QString hallId = w->importScene("hall.jpg");
    w->document().setSceneName(w->tour().scene(0).id(), "Garden");
    MainWindowTest::setCurrentScene(w->main(), hallId);
    const int steps = MainWindowTest::undoStack(w->main()).count();

    w->dialogs().questionAnswers << QMessageBox::StandardButton(answer);
    rename("garden");
    QCOMPARE(w->dialogs().messages,
             QStringList{"Rename Scene|A scene named \"Garden\" exists. Name this scene \"garden 2\" instead?"});
    QTEST(w->tour().sceneById(hallId).sceneName(), "name");
    QCOMPARE(MainWindowTest::undoStack(w->main()).count(), steps + (answer == QMessageBox::Yes ? 1 : 0));
    checkAgreement(hallId);
}

void SceneImportTest::listReadsInNaturalOrder()
{
    const QStringList names{"Room 10", "attic", "room 2", "Basement", "Room 1", "cellar 007", "Cellar 7b"};
    for (const QString &name : names) {
        Scene scene;
        scene.setSceneName(name);
        w->document().insertScene(scene);
    }
    MainWindowTest::setCurrentScene(w->main(), QString());
    QCOMPARE(listedNames(),
             (QStringList{"attic", "Basement", "cellar 007", "Cellar 7b", "Room 1", "room 2", "Room 10"}));
}

void SceneImportTest::renamedSceneStaysSelectedAndInView()
{
    w->main().resize(w->main().width(), 600);
    QString movedId;
    for (int i = 1; i <= 30; ++i) {
        Scene scene;
        scene.setSceneName(QStringLiteral("Room %1").arg(i));
        w->document().insertScene(scene);
        if (i == 1)
            movedId = scene.id();
    }
    MainWindowTest::setCurrentScene(w->main(), QString());
    QListView *list = w->sceneList();
    list->scrollToTop();
    // Shown as a click would, but without building faces for a scene with no picture.
    MainWindowTest::setCurrentScene(w->main(), movedId);
    QVERIFY(list->viewport()->rect().contains(list->visualRect(list->currentIndex())));

    rename("Zimmer");
    QCOMPARE(w->sceneRows().text(w->sceneRows().count() - 1), QString("Zimmer"));
    checkAgreement(movedId);
    QVERIFY(list->viewport()->rect().intersects(list->visualRect(list->currentIndex())));
    QVERIFY(list->visualRect(list->currentIndex()).top() >= 0);
}

QTEST_MAIN(SceneImportTest)
#include "tst_sceneimport.moc"
