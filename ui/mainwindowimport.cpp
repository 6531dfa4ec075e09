// File > Import Web Tour, forwarded to the web-tour import controller.
#include "ui/mainwindow.h"

#include "ui/commandgate.h"
#include "ui/work/webtourimportcontroller.h"
#include "ui_mainwindow.h"

void MainWindow::on_action_Import_Web_Tour_triggered()
{
    CommandGate::run(ui->action_Import_Web_Tour, [this] { webTourImport->importWebTour(); });
}
