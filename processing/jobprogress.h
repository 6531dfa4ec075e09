#ifndef JOBPROGRESS_H
#define JOBPROGRESS_H

#include <QString>

#include <functional>

// What a long job (an export, a web-tour import, a scene build) reports while it
// runs, and how it learns that it should stop. A job may run on a worker thread: the
// editor's implementation is safe to call from there. The window answers with its progress dialog, the
// command-line tools with lines on standard error; this base class itself is silent
// and never asks to stop.
class JobProgress
{
public:
    virtual ~JobProgress() = default;

    // Scene `number` of `count` (counting from 1), called sceneName, is being
    // exported: its step follows, with its own heading, until advanceProgressBase.
    virtual void startScene(int number, int count, const QString &sceneName)
    {
        Q_UNUSED(number)
        Q_UNUSED(count)
        Q_UNUSED(sceneName)
    }
    // The step being done, such as "Exporting Hall".
    virtual void setText1(const QString &) { }
    // A detail of the step, such as the face being loaded.
    virtual void setText2(const QString &) { }
    // Percent of the current scene's tiles, 0..100.
    virtual void setProgress(int) { }
    // One step (a scene, the configuration) is finished; the amount is 100 per step.
    virtual void advanceProgressBase(int) { }
    // Polled from the long loops; once true the export ends with OperationCancelled.
    virtual bool cancelRequested() { return false; }
    // Work that looks at cancelRequested() seldom (a long decode) says here how to stop
    // it: the handler is called at once, possibly on another thread, when the user
    // cancels, and never after an empty handler replaced it.
    virtual void setCancelHandler(std::function<void()>) { }
};

#endif
