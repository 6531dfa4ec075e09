#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QDialog>

#include <memory>

namespace Ui {
class AboutDialog;
}

// The program's name, version and build date, a thank-you note and a page of
// licences and credits.
class AboutDialog : public QDialog
{
    Q_OBJECT
public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    void setVersion(const QString &version, const QString &date);

private:
    std::unique_ptr<Ui::AboutDialog> ui;
};

#endif
