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

using FormParts::child;
using FormParts::fixWidth;
using FormParts::horizontalSpacer;
using FormParts::named;

namespace {

// The asterisk of the legend: red while it can be read, grey when disabled. The
// label draws its text in the window text colour, so both text roles are set.
QPalette requiredMarkPalette()
{
    QPalette palette;
    const QColor red(239, 41, 41);
    const QColor grey(190, 190, 190);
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
    if (dialog->objectName().isEmpty())
        dialog->setObjectName(QStringLiteral("TourPropertiesDialog"));
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->resize(562, 214);
    dialog->setWindowIcon(QIcon(QStringLiteral(":/appicons/VantoraIcon128.png")));

    verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");

    horizontalLayout = named(new QHBoxLayout(), "horizontalLayout");
    label = child<QLabel>(dialog, "label");
    fixWidth(label, 80);
    horizontalLayout->addWidget(label);
    label_9 = child<QLabel>(dialog, "label_9");
    label_9->setMinimumWidth(10);
    horizontalLayout->addWidget(label_9);
    title_LineEdit = child<QLineEdit>(dialog, "title_LineEdit");
    horizontalLayout->addWidget(title_LineEdit);
    verticalLayout->addLayout(horizontalLayout);

    horizontalLayout_2 = named(new QHBoxLayout(), "horizontalLayout_2");
    label_2 = child<QLabel>(dialog, "label_2");
    label_2->setMinimumWidth(96);
    label_2->setMaximumWidth(200);
    horizontalLayout_2->addWidget(label_2);
    author_lineEdit = child<QLineEdit>(dialog, "author_lineEdit");
    horizontalLayout_2->addWidget(author_lineEdit);
    verticalLayout->addLayout(horizontalLayout_2);

    horizontalLayout_3 = named(new QHBoxLayout(), "horizontalLayout_3");
    label_3 = child<QLabel>(dialog, "label_3");
    fixWidth(label_3, 80);
    horizontalLayout_3->addWidget(label_3);
    label_10 = child<QLabel>(dialog, "label_10");
    label_10->setMinimumWidth(10);
    horizontalLayout_3->addWidget(label_10);
    firstScene_comboBox = child<QComboBox>(dialog, "firstScene_comboBox");
    firstScene_comboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    horizontalLayout_3->addWidget(firstScene_comboBox);
    label_4 = child<QLabel>(dialog, "label_4");
    horizontalLayout_3->addWidget(label_4);
    firstSceneLat_lineEdit = child<QLineEdit>(dialog, "firstSceneLat_lineEdit");
    fixWidth(firstSceneLat_lineEdit, 30);
    horizontalLayout_3->addWidget(firstSceneLat_lineEdit);
    label_6 = child<QLabel>(dialog, "label_6");
    horizontalLayout_3->addWidget(label_6);
    firstSceneLon_lineEdit = child<QLineEdit>(dialog, "firstSceneLon_lineEdit");
    fixWidth(firstSceneLon_lineEdit, 30);
    horizontalLayout_3->addWidget(firstSceneLon_lineEdit);
    verticalLayout->addLayout(horizontalLayout_3);

    horizontalLayout_5 = named(new QHBoxLayout(), "horizontalLayout_5");
    label_7 = child<QLabel>(dialog, "label_7");
    fixWidth(label_7, 80);
    horizontalLayout_5->addWidget(label_7);
    autoRotate_lineEdit = child<QLineEdit>(dialog, "autoRotate_lineEdit");
    fixWidth(autoRotate_lineEdit, 50);
    autoRotate_lineEdit->setAcceptDrops(true);
    horizontalLayout_5->addWidget(autoRotate_lineEdit);
    label_5 = child<QLabel>(dialog, "label_5");
    horizontalLayout_5->addWidget(label_5);
    sceneFade_lineEdit = child<QLineEdit>(dialog, "sceneFade_lineEdit");
    fixWidth(sceneFade_lineEdit, 50);
    horizontalLayout_5->addWidget(sceneFade_lineEdit);
    label_8 = child<QLabel>(dialog, "label_8");
    horizontalLayout_5->addWidget(label_8);
    horizontalLayout_5->addItem(horizontalSpacer());
    verticalLayout->addLayout(horizontalLayout_5);

    horizontalLayout_6 = named(new QHBoxLayout(), "horizontalLayout_6");
    overwriteLibrary_checkBox = child<QCheckBox>(dialog, "overwriteLibrary_checkBox");
    horizontalLayout_6->addWidget(overwriteLibrary_checkBox);
    horizontalLayout_6->addItem(horizontalSpacer());
    compass_checkBox = child<QCheckBox>(dialog, "compass_checkBox");
    horizontalLayout_6->addWidget(compass_checkBox);
    autoLoad_checkBox = child<QCheckBox>(dialog, "autoLoad_checkBox");
    horizontalLayout_6->addWidget(autoLoad_checkBox);
    debug_checkBox = child<QCheckBox>(dialog, "debug_checkBox");
    horizontalLayout_6->addWidget(debug_checkBox);
    verticalLayout->addLayout(horizontalLayout_6);

    horizontalLayout_4 = named(new QHBoxLayout(), "horizontalLayout_4");
    horizontalLayout_4->setContentsMargins(-1, 0, -1, -1);
    label_12 = child<QLabel>(dialog, "label_12");
    label_12->setMaximumWidth(10);
    label_12->setPalette(requiredMarkPalette());
    horizontalLayout_4->addWidget(label_12);
    label_11 = child<QLabel>(dialog, "label_11");
    horizontalLayout_4->addWidget(label_11);
    buttonBox = child<QDialogButtonBox>(dialog, "buttonBox");
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setMaximumWidth(100);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    horizontalLayout_4->addWidget(buttonBox);
    verticalLayout->addLayout(horizontalLayout_4);

    retranslateUi(dialog);
    QObject::connect(buttonBox, SIGNAL(accepted()), dialog, SLOT(accept()));
    QObject::connect(buttonBox, SIGNAL(rejected()), dialog, SLOT(reject()));
    QMetaObject::connectSlotsByName(dialog);
}

void TourPropertiesDialogForm::retranslateUi(QDialog *dialog)
{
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
    autoRotate_lineEdit->setPlaceholderText(tr("500"));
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
