#ifndef MODALWATCHER_H
#define MODALWATCHER_H

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QFileDialog>
#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <functional>

// Answers the modal dialogs a command opens while the test waits for it: file
// dialogs get the queued file names, message boxes are read and closed with OK;
// a question box without OK gets the queued answer, or Cancel when none is queued.
class ModalWatcher : public QObject
{
public:
    ModalWatcher()
    {
        connect(&timer, &QTimer::timeout, this, &ModalWatcher::poll);
        timer.start(20);
    }

    QStringList fileAnswers; // "" cancels the dialog
    QStringList messages; // "title|text" of every message box seen
    QStringList fileDialogTitles; // caption of every file dialog answered
    QList<QMessageBox::StandardButton> questionAnswers;
    std::function<void()> onTick; // extra work on every poll
    std::function<void(QMessageBox *)> onMessageBox; // sees each box before it is answered

private:
    void poll()
    {
        bool fileDialogShown = false;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible())
                continue;
            if (auto *box = qobject_cast<QMessageBox *>(w)) {
                messages << box->windowTitle() + QLatin1Char('|') + box->text();
                if (onMessageBox)
                    onMessageBox(box);
                if (QAbstractButton *ok = box->button(QMessageBox::Ok)) {
                    ok->click();
                } else {
                    const QMessageBox::StandardButton answer =
                        questionAnswers.isEmpty() ? QMessageBox::Cancel : questionAnswers.takeFirst();
                    if (QAbstractButton *button = box->button(answer))
                        button->click();
                    else
                        box->reject();
                }
            } else if (auto *dialog = qobject_cast<QFileDialog *>(w)) {
                // A freshly opened dialog may not take the answer at once; the answer
                // stays queued until the dialog has really closed. Another dialog than
                // the one answered last means that one has closed with its answer.
                if (answering && answeredDialog != dialog) {
                    if (!fileAnswers.isEmpty())
                        fileAnswers.removeFirst();
                    answering = false;
                }
                const QString answer = fileAnswers.isEmpty() ? QString() : fileAnswers.first();
                if (!fileDialogTitles.contains(dialog->windowTitle()))
                    fileDialogTitles << dialog->windowTitle();
                if (answer.isEmpty()) {
                    if (!fileAnswers.isEmpty())
                        fileAnswers.removeFirst();
                    dialog->reject();
                } else {
                    fileDialogShown = true;
                    answeredDialog = dialog;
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
    QPointer<QFileDialog> answeredDialog;
    QTimer timer;
};

#endif
