#include "ui/recentprojects.h"

#include "ui/settingskeys.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>

RecentProjects::RecentProjects(QSettings *settings, QMenu *menu, QObject *parent)
    : QObject(parent)
    , settings(settings)
    , menu(menu)
{
    fillMenu();
}

QStringList RecentProjects::files() const
{
    QStringList files = settings->value(SettingsKeys::recentProjects).toStringList();
    files.removeAll(QString());
    return files.mid(0, MaxCount);
}

void RecentProjects::add(const QString &fileName)
{
    const QString path = QFileInfo(fileName).absoluteFilePath();
    QStringList list = files();
    list.removeAll(path);
    list.prepend(path);
    store(list.mid(0, MaxCount));
}

void RecentProjects::remove(const QString &fileName)
{
    QStringList list = files();
    list.removeAll(fileName);
    list.removeAll(QFileInfo(fileName).absoluteFilePath());
    store(list);
}

void RecentProjects::store(const QStringList &files)
{
    settings->setValue(SettingsKeys::recentProjects, files);
    fillMenu();
}

void RecentProjects::fillMenu()
{
    // An entry may be the one being triggered right now: it goes once control is back
    // in the event loop, not under its own signal.
    for (QAction *old : menu->actions()) {
        menu->removeAction(old);
        old->deleteLater();
    }
    const QStringList list = files();
    QStringList names;
    for (const QString &path : list)
        names << QFileInfo(path).fileName();
    for (int i = 0; i < list.count(); ++i) {
        const QString path = list.at(i);
        // Two projects of one name are told apart by their folders.
        QString shown = names.at(i);
        if (names.count(shown) > 1)
            shown += QStringLiteral(" \u2014 ") + QDir::toNativeSeparators(QFileInfo(path).absolutePath());
        // "&1" to "&8": each entry has its own key while the menu is open; an "&" of
        // the file's own name is doubled so it is shown, not taken as a key.
        const QString name = shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
        auto *entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(name), menu);
        menu->addAction(entry);
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        entry->setData(path);
        connect(entry, &QAction::triggered, this, [this, path] { emit chosen(path); });
    }
    menu->setEnabled(!list.isEmpty());
}
