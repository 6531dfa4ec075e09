#include "export/libraryfiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

const char *const marzipanoLibrarySuffix = "/../lib/Vantora/marzipano";
const char *const pannellumLibrarySuffix = "/../lib/Vantora/pannellum";

QString libraryFolder(const char *suffix)
{
    return QFileInfo(QCoreApplication::applicationFilePath()).absolutePath() + QString::fromLatin1(suffix);
}

QStringList libraryFileEntries(const QByteArray &list)
{
    const QString text = QString::fromUtf8(list);
    return text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")), Qt::SkipEmptyParts);
}

bool copyLibraryFile(const QString &source, const QString &destination, bool overwrite)
{
    if (QFileInfo::exists(destination) && !overwrite)
        return true;
    QFile::remove(destination);
    QDir().mkpath(QFileInfo(destination).absolutePath());
    return QFile::copy(source, destination);
}

bool copyLibraryFiles(const QString &libraryFolder, const QString &outputFolder, bool overwrite)
{
    QDir().mkdir(outputFolder);
    QFile list(libraryFolder + QStringLiteral("/files.lst"));
    const QStringList entries = list.open(QIODevice::ReadOnly) ? libraryFileEntries(list.readAll()) : QStringList();

    bool copied = true;
    for (const QString &entry : entries) {
        const bool ok = copyLibraryFile(libraryFolder + QLatin1Char('/') + entry,
                                        outputFolder + QLatin1Char('/') + entry, overwrite);
        copied = copied && ok;
    }
    return copied;
}
