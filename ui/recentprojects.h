#ifndef RECENTPROJECTS_H
#define RECENTPROJECTS_H

#include <QObject>
#include <QString>
#include <QStringList>

class QMenu;
class QSettings;

// File > Recent Projects: the last projects opened or saved, newest first, kept in
// the settings store so they survive a restart. Choosing one emits chosen(); the
// window opens it.
class RecentProjects : public QObject
{
    Q_OBJECT
public:
    static constexpr int MaxCount = 8;

    RecentProjects(QSettings *settings, QMenu *menu, QObject *parent = nullptr);

    QStringList files() const;
    void add(const QString &fileName);
    void remove(const QString &fileName);

signals:
    void chosen(const QString &fileName);

private:
    void store(const QStringList &files);
    void fillMenu();

    QSettings *settings;
    QMenu *menu;
};

#endif
