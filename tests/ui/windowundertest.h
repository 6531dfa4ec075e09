#ifndef WINDOWUNDERTEST_H
#define WINDOWUNDERTEST_H

#include "mainwindowaccess.h"
#include "modalwatcher.h"
#include "scenelistprobe.h"
#include "shownwindow.h"

#include <QColor>
#include <QImage>
#include <QListView>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QScopedPointer>
#include <QTemporaryDir>
#include <QtTest>

// A small panorama with a different colour in each quarter, so faces differ. The
// format follows the suffix of name.
inline QString makePanorama(const QString &folder, const QString &name, int width = 64, int height = 32)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
    for (int q = 0; q < 4; ++q)
        p.fillRect(q * width / 4, 0, width / 4, height, colours[q]);
    p.fillRect(0, 0, width, height / 6, Qt::white);
    p.fillRect(0, height - height / 6, width, height / 6, Qt::black);
    p.end();
    const QString path = folder + "/" + name;
    image.save(path);
    return path;
}

// A main window on screen with its modal dialogs answered, and a folder for the
// scene images a test imports. Create it in init() and check ready().
class WindowUnderTest
{
public:
    WindowUnderTest()
        : window(showMainWindow())
        , watcher(new ModalWatcher)
    {
    }
    ~WindowUnderTest()
    {
        watcher.reset();
        window.reset();
    }

    bool ready() { return folder.isValid() && window->isVisible(); }

    MainWindow &main() { return *window; }
    ModalWatcher &dialogs() { return *watcher; }
    QString folderPath() const { return folder.path(); }
    ProgressDialog &progress() { return MainWindowTest::progressDialog(*window); }
    const Tour &tour() { return MainWindowTest::tour(*window); }
    TourDocument &document() { return MainWindowTest::document(*window); }
    QString currentSceneId() { return MainWindowTest::currentSceneId(*window); }
    QListView *sceneList() { return window->findChild<QListView *>("scenes_listWidget"); }
    SceneListProbe sceneRows() { return SceneListProbe(*window); }

    // Imports the image at path with the add button, as a user would, and waits
    // until the new scene's faces are built and it is added (or refused).
    void importImage(const QString &path)
    {
        watcher->fileAnswers << path;
        window->findChild<QPushButton *>("addscene_pushButton")->click();
        MainWindowTest::waitForWork(*window);
    }

    // Makes a panorama, imports it and returns the new scene's id.
    QString importScene(const QString &name, int width = 64, int height = 32)
    {
        importImage(makePanorama(folder.path(), name, width, height));
        return tour().sceneCount() > 0 ? tour().scene(tour().sceneCount() - 1).id() : QString();
    }

    // The scene's row in the scene list, or an invalid index.
    QModelIndex sceneItem(const QString &id) { return sceneRows().rowOf(id); }

    // A mouse click on the scene's row of the scene list; waits until the scene it
    // starts showing is shown (or could not be).
    void clickScene(const QString &id)
    {
        QListView *list = sceneList();
        const QPoint at = list->visualRect(sceneItem(id)).center();
        // A click given while other work runs starts nothing (that work is not waited for).
        const bool busy = MainWindowTest::workRunning(*window);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        if (!busy)
            MainWindowTest::waitForWork(*window);
    }

private:
    QTemporaryDir folder;
    QScopedPointer<MainWindow> window;
    QScopedPointer<ModalWatcher> watcher;
};

#endif
