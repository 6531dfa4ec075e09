#ifndef DIALOGJOBPROGRESS_H
#define DIALOGJOBPROGRESS_H

#include "processing/jobprogress.h"

#include <QObject>

class ProgressDialog;

// An export's progress on the editor's progress dialog; its Cancel button asks the
// export to stop.
class DialogJobProgress : public QObject, public JobProgress
{
    Q_OBJECT
public:
    explicit DialogJobProgress(ProgressDialog &dialog);
    ~DialogJobProgress() override;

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
