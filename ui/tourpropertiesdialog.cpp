#include "ui/tourpropertiesdialog.h"

#include "model/tour.h"
#include "ui_tourpropertiesdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <limits>

namespace {

// A number field as the tour stores it: whole decimal text, anything else 0.
int wholeNumber(const QLineEdit *edit)
{
    return edit->text().toInt(nullptr, 10);
}

// Whole degrees typed by the user as millidegrees. Computed wide and pinned to the
// range of an int, so a long row of digits cannot overflow into a wrong angle.
int millidegrees(const QLineEdit *edit)
{
    const qint64 value = qint64(wholeNumber(edit)) * 1000;
    return int(qBound<qint64>(std::numeric_limits<int>::min(), value, std::numeric_limits<int>::max()));
}

Qt::CheckState checkState(bool on)
{
    return on ? Qt::Checked : Qt::Unchecked;
}

} // namespace

TourPropertiesDialog::TourPropertiesDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::TourPropertiesDialog)
{
    ui->setupUi(this);
}

TourPropertiesDialog::~TourPropertiesDialog() = default;

void TourPropertiesDialog::loadFromTour(const Tour *tour)
{
    if (!tour)
        return;
    ui->author_lineEdit->setText(tour->author());
    ui->autoLoad_checkBox->setCheckState(checkState(tour->autoLoad()));
    ui->autoRotate_lineEdit->setText(QString::number(tour->autoRotate()));
    ui->compass_checkBox->setCheckState(checkState(tour->compass()));
    ui->debug_checkBox->setCheckState(checkState(tour->debug()));
    ui->overwriteLibrary_checkBox->setCheckState(checkState(tour->overwriteLibraryFiles()));
    ui->sceneFade_lineEdit->setText(QString::number(tour->sceneFade()));
    // Whole degrees; integer division truncates toward zero.
    ui->firstSceneLat_lineEdit->setText(QString::number(tour->startingSceneLat() / 1000));
    ui->firstSceneLon_lineEdit->setText(QString::number(tour->startingSceneLon() / 1000));
    ui->title_LineEdit->setText(tour->title());

    QComboBox *scenes = ui->firstScene_comboBox;
    for (const Scene &scene : tour->scenes())
        scenes->addItem(QIcon(), scene.sceneName(), QVariant(scene.id()));
    scenes->setCurrentIndex(
        scenes->findData(tour->startingScene(), Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void TourPropertiesDialog::saveToTour(Tour *tour) const
{
    if (!tour)
        return;
    tour->setAuthor(ui->author_lineEdit->text());
    tour->setAutoLoad(ui->autoLoad_checkBox->isChecked());
    tour->setAutoRotate(wholeNumber(ui->autoRotate_lineEdit));
    tour->setCompass(ui->compass_checkBox->isChecked());
    tour->setDebug(ui->debug_checkBox->isChecked());
    tour->setOverwriteLibraryFiles(ui->overwriteLibrary_checkBox->isChecked());
    tour->setSceneFade(wholeNumber(ui->sceneFade_lineEdit));
    tour->setStartingScene(ui->firstScene_comboBox->currentData().toString(),
                           millidegrees(ui->firstSceneLat_lineEdit), millidegrees(ui->firstSceneLon_lineEdit));
    tour->setTitle(ui->title_LineEdit->text());
}
