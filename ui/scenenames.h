#ifndef SCENENAMES_H
#define SCENENAMES_H

#include <QListWidgetItem>
#include <QString>

class Tour;

// Names as people read them: case does not count, and runs of digits compare as
// numbers, so "room 2" comes before "Room 10". Ties are broken by case, then by the
// text itself, so the order is always the same.
bool naturalLess(const QString &a, const QString &b);

// A list entry sorted by naturalLess.
class NaturalListItem : public QListWidgetItem
{
public:
    using QListWidgetItem::QListWidgetItem;
    bool operator<(const QListWidgetItem &other) const override;
};

// The scene, other than the one with exceptId, whose name the given name would be
// taken for: the same once spaces and the characters a folder name cannot hold are
// left out, whatever the case (an exported scene's folder is named so). Empty when
// there is none.
QString clashingSceneName(const Tour &tour, const QString &name, const QString &exceptId = QString());

// The name with " 2", " 3", ... added (or its own trailing number counted up) until
// no other scene's name clashes with it.
QString freeSceneName(const Tour &tour, const QString &name, const QString &exceptId = QString());

#endif
