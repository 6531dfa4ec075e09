// What follows a finished export: the folder is named, and the tour can be opened in
// the system's browser at once, served by the web server runner.
#include "ui/mainwindow.h"

#include "ui/serverpageaddress.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QDir>
#include <QMessageBox>

void MainWindow::offerExportedTour(const QString &folder, const QString &page)
{
    QMessageBox box(QMessageBox::Information, tr("Tour Exported"),
                    tr("Tour exported to %1").arg(QDir::toNativeSeparators(folder)),
                    QMessageBox::Open | QMessageBox::Close, this);
    box.button(QMessageBox::Open)->setText(tr("Open in Browser"));
    box.button(QMessageBox::Close)->setText(tr("Close"));
    box.setDefaultButton(QMessageBox::Open);
    box.setEscapeButton(QMessageBox::Close);
    if (box.exec() != QMessageBox::Open)
        return;

    webServer.setFolder(folder);
    webServer.run();
    // The runner shows the server's own messages, and why it did not start if it did not.
    webServer.show();
    webServer.raise();
    if (webServer.isRunning())
        QDesktopServices::openUrl(serverPageAddress(webServer.command(), page));
}
