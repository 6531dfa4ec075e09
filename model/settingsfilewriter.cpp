#include "model/settingsfilewriter.h"

#include "model/initextcheck.h"
#include "model/stagingfiles.h"
#include "processing/files/wholefile.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>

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

bool readAll(const QString &fileName, QByteArray &text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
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

// The settings store's text for entries, read back and checked: the store reports
// no error after a short write, so what it wrote is only trusted once it parses
// again to every entry and is text a project load accepts.
bool settingsText(const QFileInfo &target, const SettingsEntries &entries, QByteArray &text)
{
    QTemporaryFile written;
    QTemporaryFile checked;
    if (!reserveStagingName(written, target) || !reserveStagingName(checked, target))
        return false;
    if (!writeEntries(written.fileName(), entries))
        return false;
    // Read under a name the store has not written: it would otherwise answer from
    // what it remembers writing.
    if (!renameOver(written.fileName(), checked.fileName()))
        return false;
    return readAll(checked.fileName(), text) && !text.isEmpty() && checkIniText(text)
        && holdsExactly(checked.fileName(), entries);
}

} // namespace

bool writeSettingsFile(const QString &target, const SettingsEntries &entries)
{
    const QFileInfo info(target);
    // What killed saves left beside the project goes before a new one adds its own.
    StagingFiles::removeStale(info);
    QByteArray text;
    // The scratch files are gone before the project is written, so a nearly full
    // disk needs room for one copy only.
    if (!settingsText(info, entries, text))
        return false;

    WholeFile::Options options;
    options.verify = true;
    options.keepPermissions = true;
    // Named like the scratch files, so a killed save's leftover is cleared with them.
    options.temporaryNameStart = QFileInfo(StagingFiles::namePrefix(info)).fileName();
    return WholeFile::write(info.absoluteFilePath(), text, options) == WholeFile::Written;
}
