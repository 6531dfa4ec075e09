#include "export/libraryfiles.h"

#include "processing/files/realfolder.h"
#include "processing/files/wholefile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const char *const marzipanoLibrarySuffix = "/../lib/Vantora/marzipano";
const char *const pannellumLibrarySuffix = "/../lib/Vantora/pannellum";

namespace {

// Copies source to folder/name once the folder is in place.
WholeFile::Status copyWhole(const QString &source, const QString &destination, bool overwrite)
{
    if (QFileInfo::exists(destination) && !overwrite)
        return WholeFile::Written;
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return WholeFile::Failed;
    const QByteArray bytes = in.readAll();
    if (in.error() != QFileDevice::NoError || bytes.size() != in.size())
        return WholeFile::Failed;
    return WholeFile::write(destination, bytes);
}

} // namespace

QString libraryFolder(const char *suffix)
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QString::fromLatin1(suffix);
}

QStringList libraryFileEntries(const QByteArray &list)
{
    const QString text = QString::fromUtf8(list);
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
}

QStringList libraryListEntries(const QString &libraryFolder)
{
    QFile list(libraryFolder + QStringLiteral("/files.lst"));
    return list.open(QIODevice::ReadOnly) ? libraryFileEntries(list.readAll()) : QStringList();
}

bool copyLibraryFile(const QString &source, const QString &destination, bool overwrite)
{
    QDir().mkpath(QFileInfo(destination).absolutePath());
    return copyWhole(source, destination, overwrite) == WholeFile::Written;
}

bool copyLibraryFiles(const QString &libraryFolder, const QString &outputFolder, bool overwrite, QString *failure)
{
    QDir().mkdir(outputFolder);
    bool copied = true;
    for (const QString &entry : libraryListEntries(libraryFolder)) {
        const QString destination = outputFolder + QLatin1Char('/') + entry;
        const int slash = entry.lastIndexOf(QLatin1Char('/'));
        const WholeFile::Status status =
            RealFolder::make(outputFolder, slash > 0 ? entry.left(slash) : QString())
            ? copyWhole(libraryFolder + QLatin1Char('/') + entry, destination, overwrite)
            : WholeFile::Failed;
        if (status == WholeFile::DiskFull && failure && failure->isEmpty())
            *failure = diskFullMessage(destination);
        copied = copied && status == WholeFile::Written;
    }
    return copied;
}

QString diskFullMessage(const QString &path)
{
    return QStringLiteral("The disk is full: %1 could not be written").arg(QDir::toNativeSeparators(path));
}
