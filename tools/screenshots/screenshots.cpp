// Makes the pictures of the user manual by driving the real editor window under an X
// server (Xvfb in scripts/screenshots.sh): it opens a painted demo tour, turns the view,
// picks nodes, follows a link, opens the dialogs, and grabs the screen at each step.
//
// vantora_screenshots OUTPUT_FOLDER WORK_FOLDER [SITE_FOLDER]
// vantora_screenshots --demo WORK_FOLDER   (writes the demo tour only)

#include "demotour.h"
#include "screengrab.h"

#include "ui/mainwindow.h"
#include "ui/tourpropertiesdialog.h"
#include "viewer/sceneviewwidget.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QProgressBar>
#include <QSpinBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <cstdio>
#include <functional>

namespace {

// Answers the modal dialogs that commands open while the driver waits for them.
class DialogAnswerer : public QObject
{
public:
    DialogAnswerer()
    {
        connect(&timer, &QTimer::timeout, this, &DialogAnswerer::poll);
        timer.start(30);
    }

    QStringList fileAnswers;
    std::function<bool(QWidget *)> onWindow; // true: the window was dealt with

private:
    void poll()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (onWindow && onWindow(w))
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                std::fprintf(stderr, "message: %s | %s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
                QAbstractButton *button = box->button(QMessageBox::Discard);
                if (!button)
                    button = box->button(QMessageBox::Ok);
                if (button)
                    button->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
                if (answer.isEmpty()) {
                    dialog->reject();
                    continue;
                }
                dialog->selectFile(answer);
                if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                    name->setText(answer);
                static_cast<QDialog *>(dialog)->accept();
            }
        }
    }

    QTimer timer;
};

class Driver
{
public:
    Driver(const QString &outputFolder, const QString &workFolder, const QString &siteFolder)
        : out(outputFolder)
        , work(workFolder)
        , site(siteFolder)
    {
    }

    int run();

private:
    template <typename T> T *child(const char *name) const
    {
        T *found = window.findChild<T *>(QString::fromLatin1(name));
        if (!found)
            std::fprintf(stderr, "no %s in the window\n", name);
        return found;
    }
    void trigger(const char *action);
    bool building() const;
    void waitForBuild();
    void clickScene(const QString &name);
    bool clickNode(const QString &title);
    void shootWindow(const QString &name);
    void shootWidgets(const QString &name, const QList<QWidget *> &widgets);
    void shootProgress();
    void shootNodeTypes();
    void shootNodeIcon();
    void shootProperties();
    void shootLogo();
    void shootSaveQuestion();
    void shootBatchBuild();
    void shootWebServer();
    void shootUndo();
    void shootFloorPlan();

    QDir out;
    QString work;
    QString site;
    MainWindow window;
    DialogAnswerer answerer;
    int failures = 0;
};

void Driver::trigger(const char *action)
{
    if (auto *a = child<QAction>(action))
        a->trigger();
    else
        ++failures;
}

bool Driver::building() const
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("ProgressDialog"))
            return true;
    return false;
}

void Driver::waitForBuild()
{
    settle(200);
    waitFor([this] { return !building(); }, 600000);
    settle(600);
}

void Driver::clickScene(const QString &name)
{
    // A mouse click on the scene's row, as a user makes it: the window follows only
    // rows the user chose, not rows made current by other means.
    auto *list = child<QListView>("scenes_listWidget");
    if (!list) {
        ++failures;
        return;
    }
    QModelIndex row;
    for (int i = 0; i < list->model()->rowCount() && !row.isValid(); ++i)
        if (list->model()->index(i, 0).data().toString() == name)
            row = list->model()->index(i, 0);
    if (!row.isValid()) {
        std::fprintf(stderr, "no scene %s\n", qPrintable(name));
        ++failures;
        return;
    }
    list->scrollTo(row);
    QWidget *viewport = list->viewport();
    const QPoint at = list->visualRect(row).center();
    QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(viewport, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(viewport, &release);
    waitForBuild();
}

bool Driver::clickNode(const QString &title)
{
    auto *list = child<QListView>("node_listWidget");
    if (!list)
        return false;
    for (int i = 0; i < list->model()->rowCount(); ++i) {
        const QModelIndex row = list->model()->index(i, 0);
        if (row.data().toString() == title) {
            emit list->clicked(row);
            settle(600);
            return true;
        }
    }
    std::fprintf(stderr, "no node %s\n", qPrintable(title));
    ++failures;
    return false;
}

void Driver::shootWindow(const QString &name)
{
    settle(400);
    if (!saveShot(grabScreenRect(globalRect(&window)), out.filePath(name)))
        ++failures;
}

void Driver::shootWidgets(const QString &name, const QList<QWidget *> &widgets)
{
    settle(300);
    QRect area;
    for (QWidget *w : widgets)
        if (w)
            area = area.united(globalRect(w));
    if (!saveShot(grabScreenRect(area.adjusted(-6, -6, 6, 6)), out.filePath(name)))
        ++failures;
}

void Driver::shootProgress()
{
    // The progress window is shot halfway through the conversion of the first scene,
    // over the editor it belongs to.
    bool shot = false;
    int polls = 0;
    answerer.onWindow = [&](QWidget *w) {
        if (shot || w->objectName() != QLatin1String("ProgressDialog"))
            return false;
        auto *bar = w->findChild<QProgressBar *>();
        if (++polls < 40 && (!bar || bar->value() < bar->maximum() / 4))
            return false;
        shot = true;
        QCoreApplication::processEvents();
        saveShot(grabScreenRect(globalRect(&window).united(globalRect(w))),
                 out.filePath(QStringLiteral("import-progress.png")));
        return true;
    };
    clickScene(QStringLiteral("Entrance Hall"));
    answerer.onWindow = nullptr;
    if (!shot)
        ++failures;
}

void Driver::shootNodeTypes()
{
    // The type box opens its grid of every type; the picture shows it over the window.
    auto *types = child<QComboBox>("nodetype_comboBox");
    if (!types)
        return;
    // The pointer away from the grid, so that no type shows as hovered.
    QCursor::setPos(0, 0);
    types->showPopup();
    settle(500);
    auto *picker = window.findChild<QWidget *>(QStringLiteral("nodeTypePicker"));
    if (!picker || !picker->isVisible()) {
        std::fprintf(stderr, "the node type grid did not open\n");
        ++failures;
        return;
    }
    const QRect area = globalRect(picker).united(globalRect(types)).adjusted(-8, -8, 8, 8);
    if (!saveShot(grabScreenRect(area), out.filePath(QStringLiteral("node-types.png"))))
        ++failures;
    types->hidePopup();
    settle(300);
}

// The current node with a picture of its own: the marker in the viewer and the icon
// fields of Node Details. Undone afterwards, so the later pictures show the tour as it is.
void Driver::shootNodeIcon()
{
    const QString icon = work + QStringLiteral("/pictures/wheel.svg");
    QDir().mkpath(work + QStringLiteral("/pictures"));
    QFile file(icon);
    if (!file.open(QIODevice::WriteOnly)
        || file.write("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 100'>"
                      "<circle cx='50' cy='50' r='46' fill='#1d5fa8' stroke='#fff' stroke-width='6'/>"
                      "<path d='M50 18v64M18 50h64M27 27l46 46M73 27L27 73' stroke='#fff' stroke-width='7'/>"
                      "<circle cx='50' cy='50' r='12' fill='#f2b01e'/></svg>")
            <= 0) {
        ++failures;
        return;
    }
    file.close();
    // The hall on display with its mill wheel node chosen, the view facing it.
    if (auto *scenes = child<QListView>("scenes_listWidget")) {
        if (scenes->model() && scenes->model()->rowCount() > 0) {
            emit scenes->clicked(scenes->model()->index(0, 0));
            waitForBuild();
        }
    }
    if (!clickNode(QStringLiteral("The old mill wheel")))
        return;
    auto *choose = child<QPushButton>("nodeIcon_pushButton");
    auto *size = child<QSpinBox>("nodeIconSize_spinBox");
    if (!choose || !size) {
        ++failures;
        return;
    }
    answerer.fileAnswers << icon;
    choose->click();
    settle(300);
    size->setValue(96);
    settle(500);
    shootWidgets(QStringLiteral("node-icon.png"), {child<QWidget>("display"), child<QWidget>("nodedetails_groupBox")});
    trigger("action_Undo");
    trigger("action_Undo");
    settle(300);
}

void Driver::shootProperties()
{
    bool shot = false;
    answerer.onWindow = [&](QWidget *w) {
        if (w->objectName() != QLatin1String("TourPropertiesDialog"))
            return false;
        if (!shot) {
            shot = true;
            settle(400);
            saveShot(grabScreenRect(globalRect(w)), out.filePath(QStringLiteral("tour-properties.png")));
        }
        static_cast<QDialog *>(w)->reject();
        return true;
    };
    trigger("action_Properties");
    settle(300);
    answerer.onWindow = nullptr;
    if (!shot)
        ++failures;
}

// A logo chosen in Tour Properties, seen on the floor of the hall; undone afterwards,
// so the pictures that follow show the tour as it was.
void Driver::shootLogo()
{
    const QString logo = QDir(work).filePath(QStringLiteral("mill-logo.svg"));
    QFile file(logo);
    const QByteArray svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='200' viewBox='0 0 200 200'>"
        "<circle cx='100' cy='100' r='96' fill='#f4efe2' stroke='#5b3a1e' stroke-width='8'/>"
        "<text x='100' y='66' font-family='DejaVu Sans' font-weight='bold' font-size='26' fill='#5b3a1e' "
        "text-anchor='middle'>OLD MILL</text>"
        "<g stroke='#5b3a1e' stroke-width='7' stroke-linecap='round'>"
        "<line x1='100' y1='90' x2='100' y2='170'/><line x1='60' y1='130' x2='140' y2='130'/>"
        "<line x1='72' y1='102' x2='128' y2='158'/><line x1='128' y1='102' x2='72' y2='158'/></g>"
        "<circle cx='100' cy='130' r='40' fill='none' stroke='#5b3a1e' stroke-width='7'/></svg>";
    if (!file.open(QIODevice::WriteOnly) || file.write(svg) != svg.size()) {
        ++failures;
        return;
    }
    file.close();
    clickScene(QStringLiteral("Entrance Hall"));
    bool chosen = false;
    answerer.onWindow = [&](QWidget *w) {
        auto *dialog = qobject_cast<TourPropertiesDialog *>(w);
        if (!dialog)
            return false;
        if (!chosen) {
            chosen = true;
            dialog->setLogoChooser([logo](QWidget *, const QString &) { return logo; });
            if (auto *choose = dialog->findChild<QPushButton *>(QStringLiteral("logoChoose_pushButton")))
                choose->click();
            if (auto *size = dialog->findChild<QSpinBox *>(QStringLiteral("logoSize_spinBox")))
                size->setValue(36);
        }
        dialog->accept();
        return true;
    };
    trigger("action_Properties");
    settle(300);
    answerer.onWindow = nullptr;
    waitForBuild();
    if (!chosen) {
        ++failures;
        return;
    }
    if (auto *display = child<SceneViewWidget>("display"))
        display->setView(-60000, 0);
    shootWindow(QStringLiteral("logo-nadir.png"));
    trigger("action_Undo");
    waitForBuild();
    if (auto *display = child<SceneViewWidget>("display"))
        display->setView(0, 0);
}

void Driver::shootSaveQuestion()
{
    // An edit makes the tour unsaved; New Project then asks, and Cancel keeps the tour.
    auto *title = child<QLineEdit>("sceneTitle_lineEdit");
    if (!title)
        return;
    const QString name = title->text();
    title->setText(name + QStringLiteral(" "));
    emit title->editingFinished();
    title->setText(name);
    emit title->editingFinished();
    settle(300);

    bool shot = false;
    answerer.onWindow = [&](QWidget *w) {
        auto *box = qobject_cast<QMessageBox *>(w);
        if (!box || !box->button(QMessageBox::Cancel))
            return false;
        if (!shot) {
            shot = true;
            settle(300);
            saveShot(grabScreenRect(globalRect(&window).united(globalRect(box))),
                     out.filePath(QStringLiteral("save-question.png")));
        }
        box->button(QMessageBox::Cancel)->click();
        return true;
    };
    trigger("action_New_Project");
    settle(300);
    answerer.onWindow = nullptr;
    if (!shot)
        ++failures;
}

void Driver::shootBatchBuild()
{
    // Shot once the full-size build is under way, then cancelled: the manual only needs
    // the picture, and the cancel message is answered like any other box.
    bool shot = false;
    int polls = 0;
    answerer.onWindow = [&](QWidget *w) {
        if (w->objectName() != QLatin1String("ProgressDialog"))
            return false;
        // Shot as soon as the bar has moved: on a fast machine the whole build takes
        // a second or two.
        const auto *bar = w->findChild<QProgressBar *>();
        if (!shot && ++polls > 3 && (!bar || bar->value() > bar->minimum())) {
            shot = true;
            saveShot(grabScreenRect(globalRect(&window).united(globalRect(w))),
                     out.filePath(QStringLiteral("batch-build.png")));
            if (auto *cancel = w->findChild<QPushButton *>())
                cancel->click();
        }
        return true;
    };
    trigger("action_Build_Hi_Res_Scenes");
    waitForBuild();
    answerer.onWindow = nullptr;
    if (!shot)
        ++failures;
}

void Driver::shootWebServer()
{
    trigger("action_Web_Server");
    settle(500);
    QWidget *server = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->objectName() == QLatin1String("WebServer"))
            server = w;
    if (!server) {
        std::fprintf(stderr, "the web server runner did not open\n");
        ++failures;
        return;
    }
    server->move(60, 120);
    auto *command = server->findChild<QLineEdit *>(QStringLiteral("webserverCommand_lineEdit"));
    if (command) {
        command->setText(QStringLiteral("php -S 127.0.0.1:8765 -t %FOLDER%"));
        emit command->editingFinished();
    }
    if (!site.isEmpty()) {
        answerer.fileAnswers << site;
        if (auto *set = server->findChild<QPushButton *>(QStringLiteral("setFolder_pushButton")))
            set->click();
        settle(500);
    }
    if (auto *runButton = server->findChild<QPushButton *>(QStringLiteral("start_pushButton")))
        runButton->click();
    settle(2000);
    if (!saveShot(grabScreenRect(globalRect(server)), out.filePath(QStringLiteral("web-server.png"))))
        ++failures;
    if (auto *stop = server->findChild<QPushButton *>(QStringLiteral("stop_pushButton")))
        stop->click();
    settle(500);
    server->hide();
}

// A hotspot dragged in the viewer, then the Edit menu offering to undo the move;
// the move is undone afterwards so the other pictures show the demo tour unchanged.
void Driver::shootUndo()
{
    clickScene(QStringLiteral("Entrance Hall"));
    auto *display = child<SceneViewWidget>("display");
    auto *menu = child<QMenu>("menu_Edit");
    if (!display || !menu || !clickNode(QStringLiteral("The old mill wheel"))) {
        ++failures;
        return;
    }
    const QPoint from = display->rect().center();
    const QPoint to = from + QPoint(160, -60);
    QMouseEvent press(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(display, &press);
    for (int step = 1; step <= 8; ++step) {
        QMouseEvent move(QEvent::MouseMove, from + (to - from) * step / 8, Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(display, &move);
    }
    QMouseEvent release(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(display, &release);
    settle(400);

    QMenuBar *bar = window.menuBar();
    menu->popup(bar->mapToGlobal(bar->actionGeometry(menu->menuAction()).bottomLeft()));
    settle(500);
    if (!saveShot(grabScreenRect(globalRect(&window).united(globalRect(menu))), out.filePath("undo-move.png")))
        ++failures;
    menu->hide();
    trigger("action_Undo");
    settle(300);
}

// The hall on display with the Floor Plan panel showing the ground floor: the hall's
// pin is the current one, the garden's beside it.
void Driver::shootFloorPlan()
{
    clickScene(QStringLiteral("Entrance Hall"));
    auto *panel = child<QWidget>("floorPlan_dockWidget");
    auto *plans = child<QComboBox>("floorPlan_comboBox");
    if (!panel || !plans || !panel->isVisible() || plans->currentText() != QLatin1String("Ground Floor")) {
        std::fprintf(stderr, "the Floor Plan panel does not show the ground floor\n");
        ++failures;
        return;
    }
    if (auto *display = child<SceneViewWidget>("display"))
        display->setView(0, 15000);
    shootWindow(QStringLiteral("floor-plan-editor.png"));
}

int Driver::run()
{
    DemoTour demo;
    if (!writeDemoTour(work, &demo)) {
        std::fprintf(stderr, "could not write the demo tour in %s\n", qPrintable(work));
        return 1;
    }
    window.setOption(false);
    window.move(0, 0);
    window.resize(1280, 820);
    window.show();
    settle(800);

    answerer.fileAnswers << demo.project;
    trigger("action_Open_Project");
    settle(800);

    shootProgress();
    if (auto *display = child<SceneViewWidget>("display"))
        display->setView(0, 15000);
    clickNode(QStringLiteral("The old mill wheel"));
    shootWindow(QStringLiteral("editor.png"));

    if (auto *display = child<SceneViewWidget>("display")) {
        display->setView(-38000, 100000);
        shootWindow(QStringLiteral("look-around.png"));
        display->setView(0, 0);
    }
    shootWidgets(QStringLiteral("scene-details.png"),
                 {child<QWidget>("scenes_groupBox"), child<QWidget>("scenedetails_groupBox")});
    clickNode(QStringLiteral("The old mill wheel"));

    shootWidgets(QStringLiteral("node-details.png"),
                 {child<QWidget>("nodelist_groupBox"), child<QWidget>("nodedetails_groupBox")});
    shootNodeTypes();
    shootNodeIcon();

    // The link to the garden has no title of its own; it is the other node of the hall.
    auto *nodes = child<QListView>("node_listWidget");
    if (nodes) {
        for (int i = 0; i < nodes->model()->rowCount(); ++i) {
            const QModelIndex row = nodes->model()->index(i, 0);
            const QString text = row.data().toString();
            if (text != QLatin1String("The old mill wheel") && text != QLatin1String("Welcome")) {
                emit nodes->clicked(row);
                settle(500);
                break;
            }
        }
    }
    shootWindow(QStringLiteral("link.png"));
    // Following it, the editor arrives at the link's arrival view.
    if (auto *go = child<QPushButton>("nodeGo_pushButton")) {
        go->click();
        waitForBuild();
        shootWindow(QStringLiteral("link-arrival.png"));
    }

    shootUndo();
    shootFloorPlan();
    shootProperties();
    shootLogo();
    shootSaveQuestion();
    shootBatchBuild();
    shootWebServer();

    window.close();
    settle(300);
    std::fprintf(stderr, "%d step(s) failed\n", failures);
    return failures == 0 ? 0 : 2;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantora"));
    QApplication app(argc, argv);
    if (argc == 3 && QByteArray(argv[1]) == "--demo") {
        // Only the demo tour, for the exporter to publish before the pictures are taken.
        DemoTour demo;
        return writeDemoTour(QString::fromLocal8Bit(argv[2]), &demo) ? 0 : 1;
    }
    if (argc < 3) {
        std::fprintf(stderr,
                     "usage: vantora_screenshots OUTPUT_FOLDER WORK_FOLDER [SITE_FOLDER]\n"
                     "       vantora_screenshots --demo WORK_FOLDER\n");
        return 1;
    }
    QDir().mkpath(QString::fromLocal8Bit(argv[1]));
    Driver driver(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]),
                  argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString());
    return driver.run();
}
