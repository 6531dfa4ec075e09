// Tour > Export Marzipano and Tour > Export Panellum, forwarded to the export
// controller ("Panellum" is the menu text's historical spelling, kept on purpose).
#include "ui/mainwindow.h"

#include "ui/commandgate.h"
#include "ui/work/tourexportcontroller.h"
#include "ui_mainwindow.h"

void MainWindow::on_action_ExportMarzipano_triggered()
{
    CommandGate::run(ui->action_ExportMarzipano, [this] { tourExport->exportTour(true); });
}

void MainWindow::on_action_ExportPanellum_triggered()
{
    CommandGate::run(ui->action_ExportPanellum, [this] { tourExport->exportTour(false); });
}
