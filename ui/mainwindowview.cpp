// Where the window opens and the view preferences kept between sessions: the window's
// geometry and the viewer's drag feel.
#include "ui/mainwindow.h"

#include "ui/settingskeys.h"
#include "ui/windowplacement.h"
#include "ui_mainwindow.h"
#include "viewer/sceneviewwidget.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSettings>

namespace {
// Room for the window system's frame and title bar, which are not known before the
// window is first shown.
const QMargins assumedFrame(8, 40, 8, 8);
} // namespace

void MainWindow::placeOnScreen()
{
    QList<QRect> areas;
    if (QScreen *primary = QGuiApplication::primaryScreen())
        areas << primary->availableGeometry();
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen())
            areas << screen->availableGeometry();
    }
    const QRect saved = settings->value(SettingsKeys::windowGeometry).toRect();
    const QRect placed = placeWindow(saved, size(), minimumSizeHint(), areas, assumedFrame);
    resize(placed.size());
    move(placed.topLeft());
    if (placed == saved && settings->value(SettingsKeys::windowMaximized, false).toBool())
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::rememberPlace()
{
    settings->setValue(SettingsKeys::windowGeometry, normalGeometry());
    settings->setValue(SettingsKeys::windowMaximized, isMaximized());
}

void MainWindow::setUpViewPreferences()
{
    auto *classic = new QAction(tr("&Classic View Drag"), this);
    classic->setObjectName(QStringLiteral("action_Classic_Drag"));
    classic->setCheckable(true);
    classic->setToolTip(tr("Dragging turns the view the other way and faster, as in earlier versions"));
    classic->setChecked(settings->value(SettingsKeys::classicDrag, false).toBool());
    ui->display->setClassicDrag(classic->isChecked());
    ui->menu_Scenes->addAction(classic);
    connect(classic, &QAction::toggled, this, [this](bool on) {
        ui->display->setClassicDrag(on);
        settings->setValue(SettingsKeys::classicDrag, on);
    });
}
