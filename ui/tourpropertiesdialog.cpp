/*
 * Carries tour properties between a Tour and the fields of a dialog, converting the tour's
 * integers to text and back. The caller loads the tour, may pass in the view on display, and saves
 * once the dialog has run; until saveToTour the tour is not written. Angles are held as
 * millidegrees and typed as degrees. The logo is not read back from its text field: logoPath holds
 * it, and showLogo keeps the field and the clear button in step with it.
 */
#include "ui/tourpropertiesdialog.h"

#include "model/tour.h"
#include "ui_tourpropertiesdialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSpinBox>
#include <QLineEdit>

#include <QLocale>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// A number field as the tour stores it: whole decimal text, anything else 0.
int wholeNumber(const QLineEdit *edit)
{
    return edit->text().toInt(nullptr, 10);
}

// Degrees typed by the user, fractions included, as millidegrees. Computed wide and
// pinned to the range of an int, so a long row of digits cannot overflow into a
// wrong angle; anything that is no number is 0.
int millidegrees(const QLineEdit *edit)
{
    bool ok = false;
    const double degrees = QLocale::c().toDouble(edit->text().trimmed(), &ok);
    if (!ok || !std::isfinite(degrees))
        return 0;
    // "45.5" gives 45500; "3000000" gives 3e9, which the next line pins to 2147483647.
    const double value = std::round(degrees * 1000.0);
    return int(qBound(double(std::numeric_limits<int>::min()), value, double(std::numeric_limits<int>::max())));
}

// Millidegrees shown as degrees, with as many decimals as they need.
QString degreesText(int millidegrees)
{
    // The three fixed decimals guarantee a point for the pattern to stop at: 45500 goes from
    // "45.500" to "45.5", and 100000 from "100.000" to "100", not to "1".
    QString text = QLocale::c().toString(millidegrees / 1000.0, 'f', 3);
    text.remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    return text;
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
    ui->useCurrentView_pushButton->setEnabled(false);
    // The range must be set before loadFromTour sets a value, because a spin box pulls values into
    // its range, 0 to 99 by default.
    ui->logoSize_spinBox->setRange(Tour::MinLogoSize, Tour::MaxLogoSize);
    logoChooser = [](QWidget *parent, const QString &current) {
        return QFileDialog::getOpenFileName(
            parent, tr("Choose Logo"), current.isEmpty() ? QString() : QFileInfo(current).absolutePath(),
            tr("Images (*.png *.jpg *.jpeg *.svg)"), nullptr, QFileDialog::DontUseNativeDialog);
    };
    showLogo(QString());
}

// Defaulted here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares that type.
TourPropertiesDialog::~TourPropertiesDialog() = default;

void TourPropertiesDialog::loadFromTour(const Tour *tour)
{
    if (!tour)
        return;
    ui->author_lineEdit->setText(tour->author());
    ui->autoLoad_checkBox->setCheckState(checkState(tour->autoLoad()));
    ui->autoRotate_lineEdit->setText(QString::number(tour->autoRotate()));
    ui->autoRotateSpeed_lineEdit->setText(QString::number(tour->autoRotateSpeed()));
    ui->compass_checkBox->setCheckState(checkState(tour->compass()));
    ui->debug_checkBox->setCheckState(checkState(tour->debug()));
    ui->overwriteLibrary_checkBox->setCheckState(checkState(tour->overwriteLibraryFiles()));
    ui->sceneFade_lineEdit->setText(QString::number(tour->sceneFade()));
    ui->firstSceneLat_lineEdit->setText(degreesText(tour->startingSceneLat()));
    ui->firstSceneLon_lineEdit->setText(degreesText(tour->startingSceneLon()));
    ui->title_LineEdit->setText(tour->title());
    showLogo(tour->logoPath());
    ui->logoSize_spinBox->setValue(tour->logoSize());

    QComboBox *scenes = ui->firstScene_comboBox;
    for (const Scene &scene : tour->scenes())
        scenes->addItem(QIcon(), scene.sceneName(), QVariant(scene.id()));
    // The first item added to an empty box becomes current by itself, so the real choice is made
    // after the loop. An id the box does not hold gives index -1: nothing is selected, and
    // saveToTour passes on an empty id unless the user picks a scene.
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
    tour->setAutoRotateSpeed(wholeNumber(ui->autoRotateSpeed_lineEdit));
    tour->setCompass(ui->compass_checkBox->isChecked());
    tour->setDebug(ui->debug_checkBox->isChecked());
    tour->setOverwriteLibraryFiles(ui->overwriteLibrary_checkBox->isChecked());
    tour->setSceneFade(wholeNumber(ui->sceneFade_lineEdit));
    tour->setStartingScene(ui->firstScene_comboBox->currentData().toString(), millidegrees(ui->firstSceneLat_lineEdit),
                           millidegrees(ui->firstSceneLon_lineEdit));
    tour->setTitle(ui->title_LineEdit->text());
    // The field's text may have the platform's separators, so the path is taken from logoPath.
    tour->setLogo(logoPath, ui->logoSize_spinBox->value());
}

// Both angles are in millidegrees, the unit degreesText expects.
void TourPropertiesDialog::setCurrentView(const QString &sceneId, int lat, int lon)
{
    viewSceneId = sceneId;
    viewLat = lat;
    viewLon = lon;
    ui->useCurrentView_pushButton->setEnabled(!sceneId.isEmpty());
}

void TourPropertiesDialog::on_useCurrentView_pushButton_clicked()
{
    QComboBox *scenes = ui->firstScene_comboBox;
    const int index = scenes->findData(viewSceneId, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Leaving before any field is touched keeps scene and angles together: a view's angles mean
    // nothing in another scene.
    if (index < 0)
        return;
    scenes->setCurrentIndex(index);
    ui->firstSceneLat_lineEdit->setText(degreesText(viewLat));
    ui->firstSceneLon_lineEdit->setText(degreesText(viewLon));
}

// An empty function is accepted; the choose button then does nothing.
void TourPropertiesDialog::setLogoChooser(std::function<QString(QWidget *, const QString &)> chooser)
{
    logoChooser = std::move(chooser);
}

void TourPropertiesDialog::showLogo(const QString &path)
{
    logoPath = path;
    ui->logo_lineEdit->setText(QDir::toNativeSeparators(path));
    ui->logo_lineEdit->setToolTip(path.isEmpty() ? tr("Picture painted over the tripod at the bottom of every scene")
                                                 : QDir::toNativeSeparators(path));
    ui->logoClear_pushButton->setEnabled(!path.isEmpty());
}

void TourPropertiesDialog::on_logoChoose_pushButton_clicked()
{
    if (!logoChooser)
        return;
    const QString chosen = logoChooser(this, logoPath);
    // An empty answer is a cancel and keeps the present logo. Others are made absolute, so the
    // stored path does not depend on the working directory.
    if (!chosen.isEmpty())
        showLogo(QDir::cleanPath(QFileInfo(chosen).absoluteFilePath()));
}

void TourPropertiesDialog::on_logoClear_pushButton_clicked()
{
    showLogo(QString());
}
