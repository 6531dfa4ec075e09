#ifndef WEBSERVERFORM_H
#define WEBSERVERFORM_H

class QDialog;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

// The widget tree of the web server runner, built in code the way a Designer form
// would build it. The runner's slots are attached by these object names.
class WebServerForm
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout;
    QHBoxLayout *horizontalLayout;
    QLabel *label;
    QLineEdit *webserverCommand_lineEdit;
    QHBoxLayout *horizontalLayout_2;
    QLabel *label_2;
    QLabel *webserverFolder_label;
    QPushButton *setFolder_pushButton;
    QPlainTextEdit *webserverOutput_plainTextEdit;
    QHBoxLayout *horizontalLayout_3;
    QPushButton *start_pushButton;
    QPushButton *stop_pushButton;
    QPushButton *close_pushButton;
};

#endif
