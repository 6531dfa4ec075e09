#include "ui/aboutdialog.h"

#include "ui/aboutdialogform.h"

#include <QLabel>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new AboutDialogForm)
{
    ui->setupUi(this);
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setVersion(const QString &version, const QString &date)
{
    ui->version_label->setText(QStringLiteral("Vantora ") + version + QLatin1Char(' ') + date);
}
