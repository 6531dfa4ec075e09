// Scenes > Batch Build, forwarded to the batch build controller.
#include "ui/mainwindow.h"

#include "ui/commandgate.h"
#include "ui/work/batchbuildcontroller.h"
#include "ui_mainwindow.h"

void MainWindow::on_action_Build_Hi_Res_Scenes_triggered()
{
    CommandGate::run(ui->action_Build_Hi_Res_Scenes, [this] { batchBuild->buildAllScenes(); });
}
