/*
 * Declares the pointers through which code reaches the widgets of the tour properties dialog,
 * grouped under the row layouts they are listed with. The pointers have no initial values, so none
 * may be read before setupUi has run.
 */
#ifndef TOURPROPERTIESDIALOGFORM_H
#define TOURPROPERTIESDIALOGFORM_H

class QCheckBox;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QVBoxLayout;

// The widget tree of the tour properties dialog, built in code the way a Designer
// form would build it.
class TourPropertiesDialogForm
{
public:
    void setupUi(QDialog *dialog);
    void retranslateUi(QDialog *dialog);

    QVBoxLayout *verticalLayout;

    QHBoxLayout *horizontalLayout;
    QLabel *label;
    QLabel *label_9;
    QLineEdit *title_LineEdit;

    QHBoxLayout *horizontalLayout_2;
    QLabel *label_2;
    QLineEdit *author_lineEdit;

    QHBoxLayout *horizontalLayout_3;
    QLabel *label_3;
    QLabel *label_10;
    QComboBox *firstScene_comboBox;
    QLabel *label_4;
    // This field and the longitude, like the auto rotate and fade fields below, are line edits:
    // what they hold is text, not a number.
    QLineEdit *firstSceneLat_lineEdit;
    QLabel *label_6;
    QLineEdit *firstSceneLon_lineEdit;

    QHBoxLayout *horizontalLayout_5;
    QLabel *label_7;
    QLineEdit *autoRotate_lineEdit;
    QLabel *label_5;
    QLineEdit *sceneFade_lineEdit;
    QLabel *label_8;

    QHBoxLayout *horizontalLayout_6;
    QCheckBox *overwriteLibrary_checkBox;
    QCheckBox *compass_checkBox;
    QCheckBox *autoLoad_checkBox;
    QCheckBox *debug_checkBox;

    QHBoxLayout *horizontalLayout_4;
    QLabel *label_12;
    QLabel *label_11;
    QDialogButtonBox *buttonBox;
};

#endif
