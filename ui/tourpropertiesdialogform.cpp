/*
 * Builds the widgets of the tour properties dialog in code and gives them their texts. setupUi
 * stacks six rows in one vertical layout, keeps the widgets in members and then calls
 * retranslateUi, which uses those members and so cannot run before them. The names given along the
 * way serve the last step, connectSlotsByName, which matches slots to widgets by object name. With
 * the texts in a method of their own, they can be set again without rebuilding anything.
 */
#include "ui/tourpropertiesdialogform.h"

#include "ui/formparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>

using FormParts::fixWidth;
using FormParts::horizontalSpacer;
using FormParts::named;
using FormParts::placed;

namespace {

// The asterisk of the legend: red while it can be read, grey when disabled. The
// label draws its text in the window text colour, so both text roles are set.
QPalette requiredMarkPalette()
{
    QPalette palette;
    const QColor red(239, 41, 41);
    const QColor grey(190, 190, 190);
    // Inactive gets the same red as Active, so the mark does not change colour when another window
    // takes the focus.
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText}) {
        palette.setColor(QPalette::Active, role, red);
        palette.setColor(QPalette::Inactive, role, red);
        palette.setColor(QPalette::Disabled, role, grey);
    }
    return palette;
}

} // namespace

void TourPropertiesDialogForm::setupUi(QDialog *dialog)
{
    // A name the caller has already given is kept.
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TourPropertiesDialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    // This is only the starting size; the user can still resize the dialog.
    dialog->resize(562, 214);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/appicons/VantoraIcon128.png")));

    // Constructed with the dialog, this layout becomes the dialog's own. The rows below are made
    // without a parent and belong to it once addLayout takes them in.
    verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");

    // A caption 80 pixels wide, then the asterisk of a required field.
    auto requiredCaption = [dialog](QHBoxLayout *row, QLabel *&caption, const char *captionName, QLabel *&mark,
                                    const char *markName) {
        // caption and mark are references to the member pointers, so these assignments fill the
        // members that retranslateUi later uses.
        caption = placed<QLabel>(dialog, row, captionName);
        fixWidth(caption, 80);
        mark = placed<QLabel>(dialog, row, markName);
        mark->setMinimumWidth(10);
    };

    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    requiredCaption(horizontalLayout, label, "label", label_9, "label_9");
    title_LineEdit = placed<QLineEdit>(dialog, horizontalLayout, "title_LineEdit");
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = named(new QHBoxLayout(), "horizontalLayout_2");
    label_2 = placed<QLabel>(dialog, horizontalLayout_2, "label_2");
    // The author is not a required field, so this row has no asterisk label. The caption alone
    // takes at least 96 pixels, where the required rows have 80 for the caption, 10 for the mark
    // and the layout's spacing between them.
    label_2->setMinimumWidth(96);
    label_2->setMaximumWidth(200);
    author_lineEdit = placed<QLineEdit>(dialog, horizontalLayout_2, "author_lineEdit");
    verticalLayout->addLayout(horizontalLayout_2);

    horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    requiredCaption(horizontalLayout_3, label_3, "label_3", label_10, "label_10");
    firstScene_comboBox = placed<QComboBox>(dialog, horizontalLayout_3, "firstScene_comboBox");
    // Expanding lets the box take the width that the narrow angle fields leave over.
    firstScene_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    label_4 = placed<QLabel>(dialog, horizontalLayout_3, "label_4");
    firstSceneLat_lineEdit = placed<QLineEdit>(dialog, horizontalLayout_3, "firstSceneLat_lineEdit");
    fixWidth(firstSceneLat_lineEdit, 30);
    label_6 = placed<QLabel>(dialog, horizontalLayout_3, "label_6");
    firstSceneLon_lineEdit = placed<QLineEdit>(dialog, horizontalLayout_3, "firstSceneLon_lineEdit");
    fixWidth(firstSceneLon_lineEdit, 30);
    verticalLayout->addLayout(horizontalLayout_3);

    horizontalLayout_5 = named(new QHBoxLayout(), "horizontalLayout_5");
    label_7 = placed<QLabel>(dialog, horizontalLayout_5, "label_7");
    fixWidth(label_7, 80);
    autoRotate_lineEdit = placed<QLineEdit>(dialog, horizontalLayout_5, "autoRotate_lineEdit");
    fixWidth(autoRotate_lineEdit, 50);
    autoRotate_lineEdit->setAcceptDrops(true);
    label_5 = placed<QLabel>(dialog, horizontalLayout_5, "label_5");
    sceneFade_lineEdit = placed<QLineEdit>(dialog, horizontalLayout_5, "sceneFade_lineEdit");
    fixWidth(sceneFade_lineEdit, 50);
    label_8 = placed<QLabel>(dialog, horizontalLayout_5, "label_8");
    // addItem passes ownership of the spacer to the row.
    horizontalLayout_5->addItem(horizontalSpacer());
    verticalLayout->addLayout(horizontalLayout_5);

    horizontalLayout_6 = named(new QHBoxLayout(), "horizontalLayout_6");
    overwriteLibrary_checkBox = placed<QCheckBox>(dialog, horizontalLayout_6, "overwriteLibrary_checkBox");
    // Placed here, the spacer separates the library option from the three viewer switches that
    // follow.
    horizontalLayout_6->addItem(horizontalSpacer());
    compass_checkBox = placed<QCheckBox>(dialog, horizontalLayout_6, "compass_checkBox");
    autoLoad_checkBox = placed<QCheckBox>(dialog, horizontalLayout_6, "autoLoad_checkBox");
    debug_checkBox = placed<QCheckBox>(dialog, horizontalLayout_6, "debug_checkBox");
    verticalLayout->addLayout(horizontalLayout_6);

    // The order of the addLayout calls decides where a row appears, not the number in its name:
    // this one is added last and sits at the bottom.
    horizontalLayout_4 = named(new QHBoxLayout(), "horizontalLayout_4");
    // Only the top margin is set, to 0; -1 leaves a side at its default.
    horizontalLayout_4->setContentsMargins(-1, 0, -1, -1);
    label_12 = placed<QLabel>(dialog, horizontalLayout_4, "label_12");
    // The narrow limit keeps the asterisk close to the legend text in label_11.
    label_12->setMaximumWidth(10);
    label_12->setPalette(requiredMarkPalette());
    label_11 = placed<QLabel>(dialog, horizontalLayout_4, "label_11");
    buttonBox = placed<QDialogButtonBox>(dialog, horizontalLayout_4, "buttonBox");
    buttonBox->setMaximumWidth(100);
    FormParts::setUpOkButton(dialog, buttonBox);
    verticalLayout->addLayout(horizontalLayout_4);

    // Every widget must exist by now, since retranslateUi uses the pointers without checking them.
    retranslateUi(dialog);
    // Only children that exist at this moment are searched. A slot named on_<object name>_<signal>
    // is connected to its widget, so renaming a widget without its slot silently loses the
    // connection.
    QMetaObject::connectSlotsByName(dialog);
}

void TourPropertiesDialogForm::retranslateUi(QDialog *dialog)
{
    // The context is the dialog's name, not this class's. Translations are looked up by context
    // and source text together, so changing either one detaches a text from its existing
    // translation.
    auto tr = [](const char *text) { return QCoreApplication::translate("TourPropertiesDialog", text); };
    dialog->setWindowTitle(tr("Tour Properties"));
    label->setText(tr("Title:"));
    label_9->setText(tr("*"));
    title_LineEdit->setPlaceholderText(tr("Tour Title"));
    label_2->setText(tr("Author:"));
    author_lineEdit->setToolTip(tr("Author of tour"));
    author_lineEdit->setPlaceholderText(tr("A. N. Other"));
    label_3->setText(tr("First Scene:"));
    label_10->setText(tr("*"));
    label_4->setText(tr("Lat"));
    firstSceneLat_lineEdit->setToolTip(tr("Latitiude of first scene view"));
    firstSceneLat_lineEdit->setPlaceholderText(tr("0"));
    label_6->setText(tr("Lon"));
    firstSceneLon_lineEdit->setToolTip(tr("Longitude of first scene view"));
    firstSceneLon_lineEdit->setPlaceholderText(tr("0"));
    label_7->setText(tr("Auto Rotate:"));
    autoRotate_lineEdit->setToolTip(tr("Time in ms before scene automatically rotates"));
    // A placeholder shows only while the field is empty and is not its content: an untouched field
    // still reads as an empty string, not as "500".
    autoRotate_lineEdit->setPlaceholderText(tr("500"));
    // One label does two jobs: it ends the auto rotate field with its unit and, after the run of
    // spaces, captions the scene fade field.
    label_5->setText(tr("ms      Scene Fade:"));
    sceneFade_lineEdit->setToolTip(tr("Time in ms for screen fade between scenes"));
    sceneFade_lineEdit->setPlaceholderText(tr("2000"));
    label_8->setText(tr("ms"));
    overwriteLibrary_checkBox->setText(tr("Overwrite Library Files"));
    overwriteLibrary_checkBox->setToolTip(
        tr("Check to overwrite sample library files (e.g. panellum.js) with internal sample versions.  "
           "Note that this option is not saved."));
    compass_checkBox->setText(tr("Compass"));
    autoLoad_checkBox->setText(tr("Auto Load"));
    debug_checkBox->setText(tr("Debug"));
    label_12->setText(tr("*"));
    label_11->setText(tr(" - Required Fields"));
}
