#ifndef JOBRUNNER_H
#define JOBRUNNER_H

#include "ui/dialogjobprogress.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class ProgressDialog;
class QThread;

// Runs one long job at a time on a worker thread under the editor's progress dialog.
// The job reports through a DialogJobProgress, whose reports reach the dialog as
// queued calls, and learns of Cancel through its thread-safe flag. The GUI thread
// never waits for the job: its event loop keeps running, so the window repaints and
// can be moved and resized. Once the job returns, the dialog is hidden, the runner
// is free again and `done` runs on the GUI thread.
class JobRunner : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<void(DialogJobProgress &progress)>;

    explicit JobRunner(ProgressDialog &dialog, QObject *parent = nullptr);
    // A job still running is cancelled and waited for: it may use what its owner owns.
    ~JobRunner() override;

    bool isBusy() const { return m_busy; }
    ProgressDialog &dialog() { return m_dialog; }

    // Shows the dialog with `title`, a bar running to `maximum` and `heading` as its
    // first line, then starts `work` on a worker thread. False (and nothing is done)
    // while another job runs.
    bool start(const QString &title, int maximum, Work work, std::function<void()> done,
               const QString &heading = QString());
    // Asks the running job to stop, as the dialog's Cancel does.
    void cancel();
    // Whether Cancel was pressed for the job running or just finished (while its
    // `done` runs), even after the job last looked.
    bool cancelRequested() const { return m_cancel && m_cancel->load(); }

signals:
    // True when a job starts, false once it has ended (just before its `done`).
    void busyChanged(bool busy);
    // After the job's `done` has run.
    void finished();

private:
    void finish();

    ProgressDialog &m_dialog;
    bool m_busy = false;
    QThread *m_thread = nullptr;
    DialogJobProgress::CancelFlag m_cancel;
    std::unique_ptr<DialogJobProgress> m_progress;
    std::function<void()> m_done;
    // The window that had the focus before the dialog came up (else the window the
    // runner belongs to) gets it back.
    QPointer<QWidget> m_activeBefore;
};

#endif
