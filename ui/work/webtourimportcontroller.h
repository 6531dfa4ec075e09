#ifndef WEBTOURIMPORTCONTROLLER_H
#define WEBTOURIMPORTCONTROLLER_H

#include <QFileDialog>
#include <QObject>

class JobRunner;
class ProjectController;
class QSettings;
class QWidget;

// Reads a published tour back into a new project: settles the open tour's unsaved
// changes, asks for the tour and the project file, runs the import as a job and opens
// the project it wrote through the project controller.
class WebTourImportController : public QObject
{
    Q_OBJECT
public:
    WebTourImportController(ProjectController &project, JobRunner &jobs, QSettings *settings,
                            const QFileDialog::Options *dialogOptions, QWidget *window);

    void importWebTour();

private:
    ProjectController &project;
    JobRunner &jobs;
    QSettings *settings;
    const QFileDialog::Options *dialogOptions;
    QWidget *window;
};

#endif
