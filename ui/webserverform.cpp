/*
 * Creates the widgets of the web server dialog and stacks them in four rows: command, folder,
 * server output and buttons. setupUi makes and names the widgets first, then has retranslateUi
 * fill in the texts, and connects the slots last. Widgets are children of the dialog and the row
 * layouts hang under its top layout, so Qt deletes them with the dialog and the form deletes
 * nothing.
 */
#include "ui/webserverform.h"

#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace {
// Hands the object back with its own type, so that creating, naming and storing it fit in one
// statement.
template <typename T>
T *named(T *object, const char *name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}
}

void WebServerForm::setupUi(QDialog *dialog)
{
    dialog->setObjectName(QStringLiteral("WebServer"));
    dialog->resize(925, 392);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/appicons/VantoraIcon128.png")));

    verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");

    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    label = named(new QLabel(dialog), "label");
    horizontalLayout->addWidget(label);
    webserverCommand_lineEdit = named(new QLineEdit(dialog), "webserverCommand_lineEdit");
    horizontalLayout->addWidget(webserverCommand_lineEdit);
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = named(new QHBoxLayout(), "horizontalLayout_2");
    label_2 = named(new QLabel(dialog), "label_2");
    horizontalLayout_2->addWidget(label_2);
    webserverFolder_label = named(new QLabel(dialog), "webserverFolder_label");
    // Expanding lets the path label take the spare width of the row, which keeps the Set button at
    // the right edge.
    QSizePolicy folderPolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    folderPolicy.setHorizontalStretch(0);
    folderPolicy.setVerticalStretch(0);
    webserverFolder_label->setSizePolicy(folderPolicy);
    horizontalLayout_2->addWidget(webserverFolder_label);
    setFolder_pushButton = named(new QPushButton(dialog), "setFolder_pushButton");
    horizontalLayout_2->addWidget(setFolder_pushButton);
    verticalLayout->addLayout(horizontalLayout_2);

    webserverOutput_plainTextEdit = named(new QPlainTextEdit(dialog), "webserverOutput_plainTextEdit");
    webserverOutput_plainTextEdit->setReadOnly(true);
    webserverOutput_plainTextEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    webserverOutput_plainTextEdit->setTabChangesFocus(true);
    verticalLayout->addWidget(webserverOutput_plainTextEdit);

    horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    const QMargins margins = horizontalLayout_3->contentsMargins();
    horizontalLayout_3->setContentsMargins(margins.left(), 0, margins.right(), margins.bottom());
    // The spacer takes the spare width and so pushes the three buttons to the right; the layout
    // owns it.
    horizontalLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    start_pushButton = named(new QPushButton(dialog), "start_pushButton");
    horizontalLayout_3->addWidget(start_pushButton);
    stop_pushButton = named(new QPushButton(dialog), "stop_pushButton");
    horizontalLayout_3->addWidget(stop_pushButton);
    close_pushButton = named(new QPushButton(dialog), "close_pushButton");
    horizontalLayout_3->addWidget(close_pushButton);
    verticalLayout->addLayout(horizontalLayout_3);

    retranslateUi(dialog);
    // Connects by object name: start_pushButton and its signal clicked lead to the slot
    // on_start_pushButton_clicked. It has to come after the naming, and a widget renamed without
    // its slot is no longer connected.
    QMetaObject::connectSlotsByName(dialog);
}

void WebServerForm::retranslateUi(QDialog *dialog)
{
    // Translations are looked up under this context; a text without one there is shown as written
    // here.
    const char *context = "WebServer";
    dialog->setWindowTitle(QCoreApplication::translate(context, "Vantora Web Server"));
    label->setText(QCoreApplication::translate(context, "Command:"));
    webserverCommand_lineEdit->setToolTip(QCoreApplication::translate(context, "Command to launch webserver."));
    label_2->setText(QCoreApplication::translate(context, "Folder:"));
    // A placeholder until a folder is set; calling this method again puts it back in place of the
    // path.
    webserverFolder_label->setText(QCoreApplication::translate(context, "TextLabel"));
    setFolder_pushButton->setText(QCoreApplication::translate(context, "Set"));
    setFolder_pushButton->setToolTip(
        QCoreApplication::translate(context, "Set the folder in which the webserver will be run."));
    start_pushButton->setText(QCoreApplication::translate(context, "&Run"));
    start_pushButton->setToolTip(QCoreApplication::translate(context, "Start the web server"));
    stop_pushButton->setText(QCoreApplication::translate(context, "&Stop"));
    stop_pushButton->setToolTip(QCoreApplication::translate(context, "Stop the web server"));
    close_pushButton->setText(QCoreApplication::translate(context, "&Close"));
}
