#ifndef ABOUTDIALOGFORM_H
#define ABOUTDIALOGFORM_H

class QDialog;
class QDialogButtonBox;
class QLabel;
class QTextBrowser;
class QVBoxLayout;

// The widget tree of the About dialog, built in code the way a Designer form would
// build it, with the texts of its two pages.
class AboutDialogForm
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout;
    QLabel *version_label;
    QTextBrowser *textBrowser_2;
    QTextBrowser *textBrowser;
    QDialogButtonBox *buttonBox;
};

#endif
