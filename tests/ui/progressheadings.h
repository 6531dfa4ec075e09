#ifndef PROGRESSHEADINGS_H
#define PROGRESSHEADINGS_H

#include "ui/progressdialog.h"

#include <QEvent>
#include <QLabel>
#include <QObject>
#include <QStringList>

// The first line of the progress dialog each time it comes on screen. Every long
// command shows the dialog with its own heading ("Loading Scene: hall"), so the list
// tells which commands began, whatever they write to the debug stream.
class ProgressHeadings : public QObject
{
public:
    explicit ProgressHeadings(ProgressDialog &dialog)
        : dialog(dialog)
    {
        dialog.installEventFilter(this);
    }

    QStringList shown;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &dialog && event->type() == QEvent::Show)
            shown << dialog.findChild<QLabel *>(QStringLiteral("text1"))->text();
        return false;
    }

private:
    ProgressDialog &dialog;
};

#endif
