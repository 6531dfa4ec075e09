#include "ui/windowplacement.h"

QRect placeWindow(const QRect &saved, const QSize &preferred, const QSize &minimum, const QList<QRect> &available,
                  const QMargins &frame)
{
    if (saved.isValid()) {
        for (const QRect &area : available) {
            if (area.contains(saved.marginsAdded(frame)))
                return saved;
        }
    }
    if (available.isEmpty())
        return QRect(QPoint(0, 0), preferred);
    const QRect area = available.first().marginsRemoved(frame);
    // Never below what the form needs to be usable.
    const QSize size = preferred.boundedTo(area.size()).expandedTo(minimum);
    QRect placed(QPoint(0, 0), size);
    placed.moveCenter(area.center());
    // A window larger than the area still starts at its top left, title bar reachable.
    placed.moveTop(qMax(placed.top(), area.top()));
    placed.moveLeft(qMax(placed.left(), area.left()));
    return placed;
}
