#ifndef BATCHBUILDCONTROLLER_H
#define BATCHBUILDCONTROLLER_H

#include <QObject>

class JobRunner;
class QStatusBar;
class Tour;

// Builds the full-size faces of every scene as one job, ahead of an export: what is
// already on disk is kept, and the scene on display is left as it is. A Cancel is told
// in the status bar, a failure in a message box.
class BatchBuildController : public QObject
{
    Q_OBJECT
public:
    BatchBuildController(const Tour &tour, JobRunner &jobs, QStatusBar *statusBar, QObject *parent = nullptr);

    void buildAllScenes();

private:
    const Tour &tour;
    JobRunner &jobs;
    QStatusBar *statusBar;
};

#endif
