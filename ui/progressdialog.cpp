#include "ui/progressdialog.h"

#include "ui_progressdialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QProgressBar>

ProgressDialog::ProgressDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::ProgressDialog)
{
    ui->setupUi(this);
}

ProgressDialog::~ProgressDialog() = default;

void ProgressDialog::setTitle(const QString &title)
{
    setWindowTitle(title);
    ui->text1->clear();
    ui->text2->clear();
}

void ProgressDialog::setMaximum(int maximum)
{
    m_progressBase = 0;
    ui->progressBar->setMinimum(0);
    ui->progressBar->setMaximum(maximum);
    ui->progressBar->setValue(0);
}

void ProgressDialog::showDialog()
{
    m_cancelRequested = false;
    show();
}

void ProgressDialog::setText1(const QString &text)
{
    ui->text1->setText(text);
    ui->text2->clear();
}

void ProgressDialog::setText2(const QString &text)
{
    ui->text2->setText(text);
}

void ProgressDialog::setProgress(int progress)
{
    ui->progressBar->setValue(m_progressBase + progress);
}

void ProgressDialog::setProgressBase(int base)
{
    ui->progressBar->setValue(base);
    m_progressBase = base;
}

void ProgressDialog::advanceProgressBase(int step)
{
    m_progressBase += step;
    ui->progressBar->setValue(m_progressBase);
}

void ProgressDialog::on_buttonBox_rejected()
{
    m_cancelRequested = true;
    emit abortPressed();
}

// The dialog is only on screen while work runs. Escape and the window's close button
// would otherwise just hide it and let the main window take commands in the middle
// of the work, so both act exactly like Cancel.
void ProgressDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        reject();
        on_buttonBox_rejected();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ProgressDialog::closeEvent(QCloseEvent *event)
{
    const bool wasVisible = isVisible();
    QDialog::closeEvent(event);
    if (wasVisible && event->isAccepted())
        on_buttonBox_rejected();
}
