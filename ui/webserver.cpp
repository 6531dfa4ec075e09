#include "ui/webserver.h"

#include "ui_webserver.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>

namespace {
const QLatin1String folderPlaceholder("%FOLDER%");
}

WebServer::WebServer(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::WebServer)
{
    ui->setupUi(this);
}

WebServer::~WebServer()
{
    stopServer();
    delete ui;
    ui = nullptr;
}

QStringList WebServer::commandArguments(const QString &commandTemplate, const QString &folder)
{
    QStringList parts = commandTemplate.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    for (QString &part : parts)
        part.replace(folderPlaceholder, folder);
    return parts;
}

void WebServer::setCommand(const QString &text)
{
    stopServer();
    m_command = text;
    ui->webserverCommand_lineEdit->setText(text);
}

void WebServer::setFolder(const QString &text)
{
    stopServer();
    m_folder = text;
    ui->webserverFolder_label->setText(text);
}

void WebServer::appendLine(const QString &text)
{
    ui->webserverOutput_plainTextEdit->appendPlainText(text);
}

// Each step looks at the process again: it may finish while it is being waited for,
// and processTerminated then lets go of it.
void WebServer::stopServer()
{
    if (process)
        process->terminate();
    if (process)
        process->waitForFinished(2000);
    if (process)
        process->kill();
    if (process)
        processTerminated(-1);
}

void WebServer::processOutput()
{
    if (!process)
        return;
    QPlainTextEdit *output = ui->webserverOutput_plainTextEdit;
    output->moveCursor(QTextCursor::End);
    output->insertPlainText(QString::fromUtf8(process->readAllStandardOutput()));
    output->moveCursor(QTextCursor::End);
}

void WebServer::processTerminated(int exitCode)
{
    if (process) {
        disconnect(process, &QProcess::readyReadStandardOutput, this, &WebServer::processOutput);
        disconnect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
                   &WebServer::processTerminated);
        disconnect(process, &QProcess::errorOccurred, this, &WebServer::processError);
    }
    ui->stop_pushButton->setEnabled(false);
    ui->start_pushButton->setEnabled(true);
    appendLine(tr("Server Stopped (exit code") + QString::number(exitCode) + QStringLiteral(")\n"));
    if (process) {
        // May run from the process's own signal: it goes once control is back in
        // the event loop.
        process->deleteLater();
        process = nullptr;
    }
}

// A program that cannot be started sends no finished signal; without this the
// dialog would show a server running that never ran.
void WebServer::processError(QProcess::ProcessError error)
{
    if (!process || error != QProcess::FailedToStart)
        return;
    const QString program = process->program();
    appendLine(tr("Server Failed to Start: \"%1\" could not be run (%2)").arg(program, process->errorString()));
    processTerminated(-1);
}

void WebServer::on_setFolder_pushButton_clicked()
{
    stopServer();
    m_folder = QFileDialog::getExistingDirectory(this, tr("Web Server Folder"), m_folder,
                                                 QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    ui->webserverFolder_label->setText(m_folder);
}

void WebServer::on_start_pushButton_clicked()
{
    run();
}

bool WebServer::isRunning() const
{
    return process != nullptr;
}

void WebServer::run()
{
    if (process)
        return;
    ui->webserverOutput_plainTextEdit->clear();
    // Without a folder the server would serve whatever folder the editor happens to
    // run in, which may hold anything but a tour.
    if (m_folder.isEmpty()) {
        appendLine(tr("No folder to serve: click Set and choose the folder of an exported tour."));
        return;
    }
    if (!QFileInfo(m_folder).isDir()) {
        appendLine(tr("The folder \"%1\" does not exist: click Set and choose the folder of an exported tour.")
                       .arg(QDir::toNativeSeparators(m_folder)));
        return;
    }

    QString commandLine = m_command;
    commandLine.replace(folderPlaceholder, m_folder);
    appendLine(tr("Server Launched: ") + commandLine + tr(" in ") + m_folder + QStringLiteral("\n"));

    QStringList arguments = commandArguments(m_command, m_folder);
    const QString program = arguments.takeFirst();

    process = new QProcess();
    process->setProcessChannelMode(QProcess::MergedChannels);
    connect(process, &QProcess::readyReadStandardOutput, this, &WebServer::processOutput);
    // The exit status is not shown: a server that crashed still reports its code.
    connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            &WebServer::processTerminated);
    connect(process, &QProcess::errorOccurred, this, &WebServer::processError);
    process->setWorkingDirectory(m_folder);
    process->start(program, arguments, QIODevice::ReadWrite);

    // An empty program fails inside start() and is already back to idle.
    if (process) {
        ui->stop_pushButton->setEnabled(true);
        ui->start_pushButton->setEnabled(false);
    }
}

void WebServer::on_stop_pushButton_clicked()
{
    stopServer();
}

void WebServer::on_close_pushButton_clicked()
{
    hide();
}

void WebServer::on_webserverCommand_lineEdit_editingFinished()
{
    setCommand(ui->webserverCommand_lineEdit->text());
}
