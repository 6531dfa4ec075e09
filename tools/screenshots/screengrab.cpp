/*
 * Copies screen rectangles into pictures and saves them, and keeps Qt events flowing between shots
 * so windows can repaint.
 */
#include "screengrab.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <cstdio>

QPixmap grabScreenRect(const QRect &rect)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // Window 0 means the whole screen, so menus or dialogs overlapping the rectangle are captured
    // too.
    return screen->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height());
}

QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

void settle(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitFor(const std::function<bool()> &test, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!test()) {
        // Checked only after the test fails, so even a limit of 0 tests once.
        if (clock.elapsed() > milliseconds)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents returns at once when nothing is pending; the sleep stops a busy loop.
        QThread::msleep(10);
    }
    return true;
}

bool saveShot(const QPixmap &picture, const QString &fileName)
{
    const bool saved = !picture.isNull() && picture.save(fileName);
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "FAILED", qPrintable(fileName));
    return saved;
}
