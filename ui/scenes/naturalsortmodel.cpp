/*
 * Sorts a model's rows by their display text through naturalLess.
 */
#include "ui/scenes/naturalsortmodel.h"

#include "ui/scenenames.h"

NaturalSortModel::NaturalSortModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
    setDynamicSortFilter(true);
    // Until a sort column is set, the proxy keeps the source's order.
    sort(0, Qt::AscendingOrder);
}

bool NaturalSortModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    return naturalLess(left.data(Qt::DisplayRole).toString(), right.data(Qt::DisplayRole).toString());
}
