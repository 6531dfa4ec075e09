#include "ui/dialogjobprogress.h"

#include "ui/progressdialog.h"

DialogJobProgress::DialogJobProgress(ProgressDialog &dialog)
    : dialog(dialog)
{
    connect(&dialog, SIGNAL(abortPressed()), this, SLOT(handleAbort()));
}

DialogJobProgress::~DialogJobProgress()
{
    disconnect(&dialog, SIGNAL(abortPressed()), this, SLOT(handleAbort()));
}

void DialogJobProgress::setText1(const QString &text)
{
    dialog.setText1(text);
}

void DialogJobProgress::setText2(const QString &text)
{
    dialog.setText2(text);
}

void DialogJobProgress::setProgress(int percent)
{
    dialog.setProgress(percent);
}

void DialogJobProgress::advanceProgressBase(int step)
{
    dialog.advanceProgressBase(step);
}

// The dialog also keeps a Cancel pressed before this object was connected to it,
// while it was coming up.
bool DialogJobProgress::cancelRequested()
{
    return cancelled || dialog.cancelRequested();
}

void DialogJobProgress::handleAbort()
{
    cancelled = true;
}
