#ifndef USERFOLDERS_H
#define USERFOLDERS_H

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points the per-user data, cache and settings folders (XDG_DATA_HOME and the
// others) at a temporary folder, for this process and the programs it starts.
class UserFolders
{
public:
    UserFolders()
    {
        for (const char *name : {"XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_CONFIG_HOME"})
            qputenv(name, QFile::encodeName(m_root.path() + QLatin1Char('/') + QLatin1String(name)));
    }
    bool isValid() const { return m_root.isValid(); }
    QString dataFolder() const { return m_root.path() + QStringLiteral("/XDG_DATA_HOME"); }
    // Moves the data folder elsewhere (an unwritable place, say); back with an empty path.
    void setDataFolder(const QString &path)
    {
        qputenv("XDG_DATA_HOME", QFile::encodeName(path.isEmpty() ? dataFolder() : path));
    }

private:
    QTemporaryDir m_root;
};

#endif
