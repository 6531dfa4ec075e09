#include "ui/aboutdialog.h"

#include "ui/aboutpages.h"
#include "ui_aboutdialog.h"

#include <QDesktopServices>
#include <QUrl>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    ui->textBrowser_2->setHtml(aboutThankYouPage());
    ui->textBrowser->setHtml(aboutLicencePage());
    // The pages never follow a link themselves (a local file would replace the page);
    // the system's browser or file viewer opens it.
    for (QTextBrowser *page : {ui->textBrowser_2, ui->textBrowser})
        connect(page, &QTextBrowser::anchorClicked, [](const QUrl &url) { QDesktopServices::openUrl(url); });
}

AboutDialog::~AboutDialog() = default;

void AboutDialog::setVersion(const QString &version, const QString &date)
{
    ui->version_label->setText(QStringLiteral("Vantora ") + version + QLatin1Char(' ') + date);
}
