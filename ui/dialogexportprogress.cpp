#include "ui/dialogexportprogress.h"

#include "ui/progressdialog.h"

DialogExportProgress::DialogExportProgress(ProgressDialog &dialog)
    : dialog(dialog)
{
    connect(&dialog, SIGNAL(abortPressed()), this, SLOT(handleAbort()));
}

DialogExportProgress::~DialogExportProgress()
{
    disconnect(&dialog, SIGNAL(abortPressed()), this, SLOT(handleAbort()));
}

void DialogExportProgress::setText1(const QString &text)
{
    dialog.setText1(text);
}

void DialogExportProgress::setText2(const QString &text)
{
    dialog.setText2(text);
}

void DialogExportProgress::setProgress(int percent)
{
    dialog.setProgress(percent);
}

void DialogExportProgress::advanceProgressBase(int step)
{
    dialog.advanceProgressBase(step);
}

// The dialog also keeps a Cancel pressed before this object was connected to it,
// while it was coming up.
bool DialogExportProgress::cancelRequested()
{
    return cancelled || dialog.cancelRequested();
}

void DialogExportProgress::handleAbort()
{
    cancelled = true;
}
