#ifndef TOURPROPERTIESDIALOG_H
#define TOURPROPERTIESDIALOG_H

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

class Tour;

namespace Ui {
class TourPropertiesDialog;
}

// Edits the tour-wide properties: title, author, first scene and its view, timings
// and switches. It keeps nothing between uses and checks nothing; its caller fills
// it from the tour, runs it and writes every field back however it was closed.
class TourPropertiesDialog : public QDialog
{
    Q_OBJECT
public:
    explicit TourPropertiesDialog(QWidget *parent = nullptr);
    ~TourPropertiesDialog() override;

    void loadFromTour(const Tour *tour);
    void saveToTour(Tour *tour) const;
    // The scene on display and its view, for Use Current View; an empty id (nothing
    // on display) leaves the button disabled.
    void setCurrentView(const QString &sceneId, int lat, int lon);

    // Asks for a logo picture; empty when the user cancels. A file dialog unless replaced.
    void setLogoChooser(std::function<QString(QWidget *parent, const QString &current)> chooser);

private slots:
    void on_useCurrentView_pushButton_clicked();
    void on_logoChoose_pushButton_clicked();
    void on_logoClear_pushButton_clicked();

private:
    std::unique_ptr<Ui::TourPropertiesDialog> ui;
    QString viewSceneId;
    int viewLat = 0;
    int viewLon = 0;
    // The logo as the tour holds it; the line edit shows it in the platform's form.
    QString logoPath;
    std::function<QString(QWidget *, const QString &)> logoChooser;
    void showLogo(const QString &path);
};

#endif
