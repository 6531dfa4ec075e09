#ifndef NATURALSORTMODEL_H
#define NATURALSORTMODEL_H

#include <QSortFilterProxyModel>

// The rows of another model in the order people read names (naturalLess: "room 2"
// before "Room 10"), kept sorted as rows come, go and are renamed.
class NaturalSortModel : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit NaturalSortModel(QObject *parent = nullptr);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;
};

#endif
