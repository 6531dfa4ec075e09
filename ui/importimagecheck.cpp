#include "ui/importimagecheck.h"

#include "processing/checks/panoramacheck.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}
} // namespace

bool checkImportImage(QWidget *parent, const QString &fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    // Only the headers are read: nothing is decoded here. What the pipeline would
    // refuse later (a file cut short, a damaged one, a size its bytes cannot hold)
    // is refused now, before a scene exists that would have to be taken back.
    const PanoramaCheck check = PanoramaCheck::inspect(fileName);
    if (!check.isUsable()) {
        QMessageBox::critical(parent, tr("Error Importing Image"),
                              tr("\"%1\" is not an image Vantora can read. No scene was added.").arg(shownName),
                              QMessageBox::Ok);
        return false;
    }
    if (check.hasPanoramaRatio())
        return true;

    const QSize size = check.size();
    QMessageBox question(QMessageBox::Question, tr("Import Image"),
                         tr("\"%1\" is %2 × %3 pixels. A 360° panorama is twice as wide as it is high, so this "
                            "image will look stretched or squeezed in the tour.")
                             .arg(shownName)
                             .arg(size.width())
                             .arg(size.height()),
                         QMessageBox::Yes | QMessageBox::Cancel, parent);
    question.button(QMessageBox::Yes)->setText(tr("Import Anyway"));
    question.setDefaultButton(QMessageBox::Cancel);
    return question.exec() == QMessageBox::Yes;
}
