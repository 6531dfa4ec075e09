/*
 * Queues each report as a lambda on the dialog's thread; the lambdas capture the dialog pointer
 * and plain values, so none reaches back into this object from the other thread.
 */
#include "ui/dialogjobprogress.h"

#include "ui/progressdialog.h"

#include <QMetaObject>

DialogJobProgress::DialogJobProgress(ProgressDialog &dialog, CancelFlag cancel)
    : dialog(&dialog)
    , cancel(std::move(cancel))
{
}

void DialogJobProgress::setText1(const QString &text)
{
    // Forgets the last percent, as advanceProgressBase() does, so the next one is sent even if it
    // repeats: 40, a new text, 40 queues both percents.
    lastPercent = -1;
    ProgressDialog *d = dialog;
    QMetaObject::invokeMethod(d, [d, text] { d->setText1(text); }, Qt::QueuedConnection);
}

void DialogJobProgress::setText2(const QString &text)
{
    ProgressDialog *d = dialog;
    QMetaObject::invokeMethod(d, [d, text] { d->setText2(text); }, Qt::QueuedConnection);
}

void DialogJobProgress::setProgress(int percent)
{
    if (percent == lastPercent)
        return;
    lastPercent = percent;
    ProgressDialog *d = dialog;
    QMetaObject::invokeMethod(d, [d, percent] { d->setProgress(percent); }, Qt::QueuedConnection);
}

void DialogJobProgress::advanceProgressBase(int step)
{
    lastPercent = -1;
    ProgressDialog *d = dialog;
    QMetaObject::invokeMethod(d, [d, step] { d->advanceProgressBase(step); }, Qt::QueuedConnection);
}

bool DialogJobProgress::cancelRequested()
{
    return cancel->load();
}

void DialogJobProgress::setCancelHandler(std::function<void()> newHook)
{
    const std::lock_guard<std::mutex> lock(hookMutex);
    hook = std::move(newHook);
}

void DialogJobProgress::runCancelHandler()
{
    // Held while the hook runs, so setCancelHandler() cannot swap the hook in mid-call; the hook
    // itself must not call setCancelHandler().
    const std::lock_guard<std::mutex> lock(hookMutex);
    if (hook)
        hook();
}
