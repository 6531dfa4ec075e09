// The scene list's highlighted row is always the scene on display: keyboard moves
// show the scene they land on, so Delete removes the scene the user sees marked.

#include "windowundertest.h"

#include <QtTest>

class SceneListKeysTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void keysShowTheHighlightedScene_data();
    void keysShowTheHighlightedScene();

private:
    QScopedPointer<WindowUnderTest> w;
};

void SceneListKeysTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void SceneListKeysTest::init()
{
    w.reset(new WindowUnderTest);
    QVERIFY(w->ready());
}

void SceneListKeysTest::cleanup()
{
    w.reset();
}

void SceneListKeysTest::keysShowTheHighlightedScene_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("shown");

    // The list sorts alpha, beta, gamma; gamma, imported last, is on display.
    QTest::newRow("up") << QList<int>{Qt::Key_Up} << "beta";
    QTest::newRow("up twice") << QList<int>{Qt::Key_Up, Qt::Key_Up} << "alpha";
    QTest::newRow("home") << QList<int>{Qt::Key_Home} << "alpha";
    QTest::newRow("home, then end") << QList<int>{Qt::Key_Home, Qt::Key_End} << "gamma";
    QTest::newRow("down past the end") << QList<int>{Qt::Key_Down} << "gamma";
    QTest::newRow("page up") << QList<int>{Qt::Key_PageUp} << "alpha";
}

void SceneListKeysTest::keysShowTheHighlightedScene()
{
    QFETCH(QList<int>, keys);
    QFETCH(QString, shown);
    w->importScene("gamma.jpg");
    w->importScene("alpha.jpg");
    w->importScene("beta.jpg");
    w->clickScene(w->tour().scene(0).id());
    QCOMPARE(w->currentSceneId(), w->tour().scene(0).id());

    QListView *list = w->sceneList();
    list->setFocus();
    for (int key : keys) {
        QTest::keyClick(list, Qt::Key(key));
        QTRY_COMPARE(w->currentSceneId(), list->currentIndex().data(Qt::UserRole).toString());
    }
    QCOMPARE(list->currentIndex().data().toString(), shown);
    QCOMPARE(w->tour().sceneById(w->currentSceneId()).sceneName(), shown);
    QCOMPARE(list->selectionModel()->selectedRows().count(), 1);
    QCOMPARE(list->selectionModel()->selectedRows().first(), list->currentIndex());
    QVERIFY2(w->dialogs().messages.isEmpty(), qPrintable(w->dialogs().messages.join('\n')));

    // Delete removes the highlighted scene and only that one.
    w->main().findChild<QPushButton *>("deletescene_pushButton")->click();
    QCOMPARE(w->tour().sceneCount(), 2);
    for (const Scene &scene : w->tour().scenes())
        QVERIFY(scene.sceneName() != shown);
    QCOMPARE(w->sceneRows().count(), 2);
}

QTEST_MAIN(SceneListKeysTest)
#include "tst_scenelistkeys.moc"
