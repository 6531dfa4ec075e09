#ifndef DIALOGEXPORTPROGRESS_H
#define DIALOGEXPORTPROGRESS_H

#include "export/exportprogress.h"

#include <QObject>

class ProgressDialog;

// An export's progress on the editor's progress dialog; its Cancel button asks the
// export to stop.
class DialogExportProgress : public QObject, public ExportProgress
{
    Q_OBJECT
public:
    explicit DialogExportProgress(ProgressDialog &dialog);
    ~DialogExportProgress() override;

    void setText1(const QString &text) override;
    void setText2(const QString &text) override;
    void setProgress(int percent) override;
    void advanceProgressBase(int step) override;
    bool cancelRequested() override;

public slots:
    void handleAbort();

private:
    ProgressDialog &dialog;
    bool cancelled = false;
};

#endif
