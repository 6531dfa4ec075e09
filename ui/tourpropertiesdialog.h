#ifndef TOURPROPERTIESDIALOG_H
#define TOURPROPERTIESDIALOG_H

#include <QDialog>
#include <QString>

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

private slots:
    void on_useCurrentView_pushButton_clicked();

private:
    std::unique_ptr<Ui::TourPropertiesDialog> ui;
    QString viewSceneId;
    int viewLat = 0;
    int viewLon = 0;
};

#endif
