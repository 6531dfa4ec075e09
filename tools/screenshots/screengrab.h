#ifndef SCREENGRAB_H
#define SCREENGRAB_H

#include <QPixmap>
#include <QRect>
#include <QString>
#include <functional>

class QWidget;

// Pictures come from the X screen rather than QWidget::grab, so the OpenGL view is in
// them exactly as a user sees it.
QPixmap grabScreenRect(const QRect &globalRect);
QRect globalRect(const QWidget *widget);

// Lets the event loop run for a while: repaints, timers, queued clicks.
void settle(int milliseconds);
// Runs the event loop until the test holds or the time is up; says which.
bool waitFor(const std::function<bool()> &test, int milliseconds);

bool saveShot(const QPixmap &picture, const QString &fileName);

#endif
