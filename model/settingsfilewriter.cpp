#include "model/settingsfilewriter.h"

#include "model/initextcheck.h"
#include "model/stagingfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Creates an empty, uniquely named file beside target and closes it again; the name
// stays reserved until the object goes, which removes whatever still has that name.
bool reserveStagingName(QTemporaryFile &file, const QFileInfo &target)
{
    file.setFileTemplate(StagingFiles::nameTemplate(target));
    if (!file.open())
        return false;
    file.close();
    return true;
}

bool writeEntries(const QString &fileName, const SettingsEntries &entries)
{
    QSettings settings(fileName, QSettings::IniFormat);
    settings.clear();
    for (const auto &entry : entries)
        settings.setValue(entry.first, entry.second);
    settings.sync();
    return settings.status() == QSettings::NoError;
}

bool renameOver(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// Forces the file's data to the disk and returns it as it now reads.
bool syncAndRead(const QString &fileName, QByteArray &text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    if (::fsync(file.handle()) != 0)
        return false;
    text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool holdsExactly(const QString &fileName, const SettingsEntries &entries)
{
    const QSettings settings(fileName, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError || settings.allKeys().count() != entries.count())
        return false;
    for (const auto &entry : entries) {
        const QVariant stored = settings.value(entry.first);
        if (!stored.isValid() || stored.toString() != entry.second.toString())
            return false;
    }
    return true;
}

// A staging file is private to its owner; the project keeps the permissions of the
// file it replaces, and a new one gets those of any new file.
bool takeTargetPermissions(const QString &staging, const QFileInfo &target)
{
    mode_t mode;
    if (target.exists()) {
        struct stat status;
        if (::stat(QFile::encodeName(target.absoluteFilePath()).constData(), &status) != 0)
            return false;
        mode = status.st_mode & 07777;
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    return ::chmod(QFile::encodeName(staging).constData(), mode) == 0;
}

// The rename is on the disk only once the folder is; a failure here cannot undo it
// any more, so it is not reported.
void syncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

bool writeSettingsFile(const QString &target, const SettingsEntries &entries)
{
    const QFileInfo info(target);
    // What killed saves left beside the project goes before a new one adds its own.
    StagingFiles::removeStale(info);
    QTemporaryFile written;
    QTemporaryFile checked;
    if (!reserveStagingName(written, info) || !reserveStagingName(checked, info))
        return false;
    if (!writeEntries(written.fileName(), entries))
        return false;
    if (!renameOver(written.fileName(), checked.fileName()))
        return false;

    QByteArray text;
    if (!syncAndRead(checked.fileName(), text) || text.isEmpty() || !checkIniText(text))
        return false;
    if (!holdsExactly(checked.fileName(), entries))
        return false;

    if (!takeTargetPermissions(checked.fileName(), info) || !renameOver(checked.fileName(), info.absoluteFilePath()))
        return false;
    syncFolder(info.absolutePath());
    return true;
}
