#ifndef MODALWATCHER_H
#define MODALWATCHER_H

#include <QApplication>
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
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                messages << box->windowTitle() + QLatin1Char('|') + box->text();
                box->button(QMessageBox::Ok)->click();
            } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
                if (answer.isEmpty()) {
                    dialog->reject();
                } else {
                    dialog->selectFile(answer);
                    dialog->accept();
                }
            }
        }
        if (onTick)
            onTick();
    }

    QTimer timer;
};

#endif
