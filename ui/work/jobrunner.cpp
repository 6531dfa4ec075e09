#include "ui/work/jobrunner.h"

#include "ui/progressdialog.h"

#include <QApplication>
#include <QThread>

JobRunner::JobRunner(ProgressDialog &dialog, QObject *parent)
    : QObject(parent)
    , m_dialog(dialog)
{
    connect(&m_dialog, &ProgressDialog::abortPressed, this, &JobRunner::cancel);
}

JobRunner::~JobRunner()
{
    if (m_thread) {
        cancel();
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
}

bool JobRunner::start(const QString &title, int maximum, Work work, std::function<void()> done,
                      const QString &heading)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_done = std::move(done);
    m_cancel = std::make_shared<std::atomic<bool>>(false);
    m_progress.reset(new DialogJobProgress(m_dialog, m_cancel));
    m_activeBefore = QApplication::activeWindow();
    if (!m_activeBefore && qobject_cast<QWidget *>(parent()))
        m_activeBefore = static_cast<QWidget *>(parent())->window();
    m_dialog.setTitle(title);
    if (!heading.isEmpty())
        m_dialog.setText1(heading);
    m_dialog.setMaximum(maximum);
    m_dialog.showDialog();
    emit busyChanged(true);

    DialogJobProgress *progress = m_progress.get();
    m_thread = QThread::create([this, progress, work = std::move(work)] {
        work(*progress);
        // Queued on this object: dropped if the runner is gone by then.
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    });
    m_thread->setObjectName(QStringLiteral("vantora-job"));
    m_thread->start();
    return true;
}

void JobRunner::cancel()
{
    if (!m_busy || !m_progress || m_cancel->load())
        return;
    m_cancel->store(true);
    m_progress->runCancelHandler();
}

void JobRunner::finish()
{
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
        m_thread = nullptr;
    }
    // The dialog goes first, so no message box of `done` sits behind it. A Cancel
    // pressed after the job last looked still counts: the user asked to stop.
    if (m_dialog.cancelRequested())
        m_cancel->store(true);
    m_dialog.hide();
    // The window system leaves the focus nowhere when a dialog goes that had it (or
    // was still coming up): the window the user worked in takes it back.
    if (m_activeBefore && m_activeBefore != &m_dialog && m_activeBefore->isVisible())
        m_activeBefore->activateWindow();
    m_activeBefore.clear();
    // Free before `done`, which may start the work that follows (an imported tour
    // shows its first scene). Its message boxes are modal: nothing else comes in.
    m_busy = false;
    emit busyChanged(false);
    const std::function<void()> done = std::move(m_done);
    m_done = nullptr;
    if (done)
        done();
    emit finished();
}
