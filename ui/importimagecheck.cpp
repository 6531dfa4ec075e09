#include "ui/importimagecheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QMessageBox>
#include <QAbstractButton>

namespace {
QString tr(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}
} // namespace

bool checkImportImage(QWidget *parent, const QString &fileName)
{
    const QString shownName = QDir::toNativeSeparators(fileName);
    // Only the header is read: the size is known without decoding the picture.
    QImageReader reader(fileName);
    const QSize size = reader.size();
    if (!QFileInfo(fileName).isFile() || !reader.canRead() || !size.isValid() || size.isEmpty()) {
        QMessageBox::critical(parent, tr("Error Importing Image"),
                              tr("\"%1\" is not an image Vantora can read. No scene was added.").arg(shownName),
                              QMessageBox::Ok);
        return false;
    }
    if (size.width() == 2 * size.height())
        return true;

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
