// Where the main window opens: on the screen as it is now, whatever was saved.
#include "ui/windowplacement.h"

#include "shownwindow.h"

#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QtTest>

class WindowPlacementTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void placement_data();
    void placement();
    void savedPlaceComesBackOnlyWhenItFits();
};

void WindowPlacementTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

// The settings folder is shared with other tests, whose windows expect their default place.
void WindowPlacementTest::cleanupTestCase()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    settings.remove("windowgeometry");
    settings.remove("windowmaximized");
}

void WindowPlacementTest::placement_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QRect>("placed");

    const QList<QRect> laptop{QRect(0, 0, 1366, 728)}; // 1366x768 less a 40-pixel panel
    const QList<QRect> large{QRect(0, 0, 1920, 1040)};
    const QList<QRect> two{QRect(0, 0, 1366, 728), QRect(1366, 0, 1920, 1040)};

    QTest::newRow("small screen: cut to fit, centred") << QRect() << laptop << QRect(107, 40, 1151, 680);
    QTest::newRow("large screen: preferred size, centred") << QRect() << large << QRect(384, 143, 1151, 786);
    QTest::newRow("saved and fitting: kept") << QRect(100, 100, 900, 500) << laptop << QRect(100, 100, 900, 500);
    QTest::newRow("saved taller than the screen: ignored")
        << QRect(10, 40, 1151, 786) << laptop << QRect(107, 40, 1151, 680);
    QTest::newRow("saved on a screen that is gone: ignored")
        << QRect(2000, 100, 1151, 786) << laptop << QRect(107, 40, 1151, 680);
    QTest::newRow("saved on the second screen: kept")
        << QRect(2000, 100, 1151, 786) << two << QRect(2000, 100, 1151, 786);
}

void WindowPlacementTest::placement()
{
    QFETCH(QRect, saved);
    QFETCH(QList<QRect>, areas);
    const QMargins frame(8, 40, 8, 8);
    const QRect placed = placeWindow(saved, QSize(1151, 786), QSize(828, 600), areas, frame);
    QTEST(placed, "placed");
    // The window, frame included, is on a screen.
    bool onScreen = false;
    for (const QRect &area : areas)
        onScreen = onScreen || area.contains(placed.marginsAdded(frame));
    QVERIFY(onScreen);
}

// Through the window: a saved geometry larger than the screen is not taken back, one
// that fits is; the window always fits the available area.
void WindowPlacementTest::savedPlaceComesBackOnlyWhenItFits()
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, "vantora.org", "vantora");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    settings.setValue("windowgeometry", QRect(available.topLeft(), available.size() + QSize(200, 300)));
    settings.sync();
    {
        MainWindow window;
        QVERIFY(window.height() <= available.height());
        QVERIFY(window.width() <= available.width());
        QVERIFY(available.contains(window.geometry()));
    }
    const QRect fitting(available.left() + 30, available.top() + 60, 960, 700);
    settings.setValue("windowgeometry", fitting);
    settings.sync();
    QScopedPointer<MainWindow> window(showMainWindow());
    QCOMPARE(window->size(), fitting.size());
    window->resize(1000, 710);
    QVERIFY(window->close());
    settings.sync();
    QCOMPARE(settings.value("windowgeometry").toRect().size(), QSize(1000, 710));
}

QTEST_MAIN(WindowPlacementTest)
#include "tst_windowplacement.moc"
