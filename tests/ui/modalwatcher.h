#ifndef MODALWATCHER_H
#define MODALWATCHER_H

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QFileDialog>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal dialogs a command opens while the test waits for it: file
// dialogs get the queued file names, message boxes are read and closed with OK.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
        connect(&timer, &QTimer::timeout, this, &ModalWatcher::poll);
        timer.start(20);
    }

    QStringList fileAnswers;      // "" cancels the dialog
    QStringList messages;         // "title|text" of every message box seen
    std::function<void()> onTick; // extra work on every poll

private:
    void poll()
    {
        bool fileDialogShown = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                messages << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                // A freshly opened dialog may not take the answer at once; the answer
                // stays queued until the dialog has really closed.
                const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.first();
                if (answer.isEmpty()) {
                    if (!fileAnswers.isEmpty())
                        fileAnswers.removeFirst();
                    dialog->reject();
                } else {
                    fileDialogShown = true;
                    // selectFile leaves the name field alone while it has the focus, and
                    // a file the dialog's model has not seen yet cannot be selected: type
                    // the name as a user would.
                    dialog->selectFile(answer);
                    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        name->setText(answer);
                    static_cast<QDialog *>(dialog)->accept();
                }
            }
        }
        if (answering && !fileDialogShown && !fileAnswers.isEmpty())
            fileAnswers.removeFirst();
        answering = fileDialogShown;
        if (onTick)
            onTick();
    }

    bool answering = false;
    QTimer timer;
};

#endif
