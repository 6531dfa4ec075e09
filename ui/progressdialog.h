#ifndef PROGRESSDIALOG_H
#define PROGRESSDIALOG_H

#include <QDialog>

#include <memory>

namespace Ui {
class ProgressDialog;
}

// The one progress window of the editor. Long work runs on a worker thread (see
// JobRunner) and its reports reach this dialog as queued calls on the GUI thread,
// whose event loop keeps running: the dialog never processes events itself.
class ProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    void setTitle(const QString &title);
    void setMaximum(int maximum);
    void showDialog();
    void setText1(const QString &text);
    void setText2(const QString &text);
    void setProgress(int progress);
    void setProgressBase(int base);
    void advanceProgressBase(int step);

    int progressBase() const { return m_progressBase; }
    // True once Cancel (or Escape, or the close button) was pressed since the last
    // showDialog. A press that came before the work was started, or in between two
    // steps, is kept here so that the caller still ends the work as cancelled.
    bool cancelRequested() const { return m_cancelRequested; }

signals:
    void abortPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private slots:
    void on_buttonBox_rejected();

private:
    std::unique_ptr<Ui::ProgressDialog> ui;
    int m_progressBase = 0;
    bool m_cancelRequested = false;
};

#endif
