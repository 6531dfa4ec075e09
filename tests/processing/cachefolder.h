#ifndef CACHEFOLDER_H
#define CACHEFOLDER_H

#include <QDir>
#include <QFileInfo>
#include <QString>

// Empties the translation map cache between cases. Refuses anything but the test
// mode cache (QStandardPaths::setTestModeEnabled), so a real cache is never touched.
inline bool clearTestCache(const QString &folder)
{
    if (!folder.contains(QStringLiteral("/.qttest/")))
        return false;
    QDir dir(folder);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : entries) {
        if (info.isDir())
            QDir(info.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(info.absoluteFilePath());
    }
    return true;
}

inline QStringList cacheListing(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

#endif
