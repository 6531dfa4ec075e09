#ifndef SHOWNWINDOW_H
#define SHOWNWINDOW_H

#include "ui/mainwindow.h"

#include <QtTest>

// A main window on screen with Qt's own file dialogs, which the tests can answer.
inline MainWindow *showMainWindow()
{
    auto *window = new MainWindow;
    window->setOption(false);
    window->show();
    if (!QTest::qWaitForWindowExposed(window))
        qWarning("main window not exposed");
    return window;
}

#endif
