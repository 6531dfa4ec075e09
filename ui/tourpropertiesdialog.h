#ifndef TOURPROPERTIESDIALOG_H
#define TOURPROPERTIESDIALOG_H

#include <QDialog>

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

private:
    std::unique_ptr<Ui::TourPropertiesDialog> ui;
};

#endif
