#ifndef TOUREXPORTCONTROLLER_H
#define TOUREXPORTCONTROLLER_H

#include <QFileDialog>
#include <QObject>
#include <QString>

class JobRunner;
class QSettings;
class QWidget;
class Tour;

// Exports the tour for a web viewer: asks for the folder, checks the tour against it
// and runs the export as a job on its own copy of the tour, so nothing done meanwhile
// changes what is exported. Failures and warnings are told in message boxes over
// `window`; a finished export is announced with exported().
class TourExportController : public QObject
{
    Q_OBJECT
public:
    TourExportController(const Tour &tour, JobRunner &jobs, QSettings *settings,
                         const QFileDialog::Options *dialogOptions, QWidget *window);

    // For Marzipano when `marzipano`, else for Pannellum.
    void exportTour(bool marzipano);

signals:
    // The tour was written to `folder`; `page` is its start page's file name.
    void exported(const QString &folder, const QString &page);

private:
    const Tour &tour;
    JobRunner &jobs;
    QSettings *settings;
    const QFileDialog::Options *dialogOptions;
    QWidget *window;
};

#endif
