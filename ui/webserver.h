#ifndef WEBSERVER_H
#define WEBSERVER_H

#include <QDialog>
#include <QProcess>
#include <QString>

namespace Ui {
class WebServer;
}

// Runs a local web server command in a chosen folder so that an exported tour can be
// tried in a browser. The command is a template: "%FOLDER%" stands for the folder.
// Closing the dialog only hides it; the server goes on until it is stopped, the
// command or folder changes, or the dialog is destroyed.
class WebServer : public QDialog
{
    Q_OBJECT
public:
    explicit WebServer(QWidget *parent = nullptr);
    ~WebServer() override;

    void setCommand(const QString &text);
    void setFolder(const QString &text);
    QString command() const { return m_command; }
    QString folder() const { return m_folder; }

    // What the Run button does: starts the command in the folder. A missing folder is
    // refused with a line in the output saying why.
    void run();
    bool isRunning() const;

    // The program and arguments a start runs: the template is split at every single
    // space first (two spaces give an empty argument), and only then is "%FOLDER%"
    // filled in, so a folder whose path holds spaces stays one argument.
    static QStringList commandArguments(const QString &commandTemplate, const QString &folder);

private slots:
    void processOutput();
    void processTerminated(int exitCode);
    void processError(QProcess::ProcessError error);
    void on_setFolder_pushButton_clicked();
    void on_start_pushButton_clicked();
    void on_stop_pushButton_clicked();
    void on_close_pushButton_clicked();
    void on_webserverCommand_lineEdit_editingFinished();

private:
    void stopServer();
    void appendLine(const QString &text);

    QString m_folder;
    QProcess *process = nullptr;
    QString m_command;
    Ui::WebServer *ui = nullptr;
};

#endif
