#ifndef WINDOWPLACEMENT_H
#define WINDOWPLACEMENT_H

#include <QList>
#include <QMargins>
#include <QRect>
#include <QSize>

// Where the main window opens. A saved geometry is taken back only when the whole
// window, frame included, lies on one screen's available area as it is now (screens
// change between sessions); otherwise the window gets its preferred size, cut down to
// what the primary (first) area holds, and is centred there. Geometries are those
// of the window's inside, without the frame.
QRect placeWindow(const QRect &saved, const QSize &preferred, const QSize &minimum, const QList<QRect> &available,
                  const QMargins &frame);

#endif
