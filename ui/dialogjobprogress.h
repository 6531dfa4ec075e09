#ifndef DIALOGJOBPROGRESS_H
#define DIALOGJOBPROGRESS_H

#include "processing/jobprogress.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ProgressDialog;

// A job's progress on the editor's progress dialog, reported from the worker thread
// the job runs on: every report becomes a queued call that the dialog runs on the
// GUI thread, in the order made. The dialog's Cancel sets a flag that any thread may
// read.
class DialogJobProgress : public JobProgress
{
public:
    using CancelFlag = std::shared_ptr<std::atomic<bool>>;

    DialogJobProgress(ProgressDialog &dialog, CancelFlag cancel);

    void setText1(const QString &text) override;
    void setText2(const QString &text) override;
    void setProgress(int percent) override;
    void advanceProgressBase(int step) override;
    bool cancelRequested() override;

    // The runner calls the handler on the GUI thread when Cancel is pressed.
    void setCancelHandler(std::function<void()> handler) override;
    void runCancelHandler();

private:
    // Outlives every job: the runner waits for its job before the dialog goes.
    ProgressDialog *dialog;
    CancelFlag cancel;
    // The last percent sent: an engine reports the same value many times over, and
    // each report would be one more queued call.
    int lastPercent = -1;
    std::mutex hookMutex;
    std::function<void()> hook;
};

// Reports to another progress as they come; a job that tells its progress its own
// way overrides what it changes.
class ForwardingJobProgress : public JobProgress
{
public:
    explicit ForwardingJobProgress(JobProgress &target)
        : target(target)
    {
    }
    void startScene(int number, int count, const QString &sceneName) override
    {
        target.startScene(number, count, sceneName);
    }
    void setText1(const QString &text) override { target.setText1(text); }
    void setText2(const QString &text) override { target.setText2(text); }
    void setProgress(int percent) override { target.setProgress(percent); }
    void advanceProgressBase(int step) override { target.advanceProgressBase(step); }
    bool cancelRequested() override { return target.cancelRequested(); }
    void setCancelHandler(std::function<void()> handler) override { target.setCancelHandler(std::move(handler)); }

private:
    JobProgress &target;
};

#endif
