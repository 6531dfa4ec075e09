/*
 * Finds the installed viewer files and copies them into an export. files.lst drives the copying:
 * libraryListEntries() reads it, copyLibraryFiles() makes each entry's folder and passes the file
 * to copyWhole(), which either keeps what is there or reads the source in full and has WholeFile
 * write it. The results are WholeFile statuses until the public functions turn them into a bool,
 * so that a full disk can still be told from other failures.
 */
#include "export/libraryfiles.h"

#include "processing/files/realfolder.h"
#include "processing/files/wholefile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

// A const at namespace scope is private to its source file by default; the extern declarations in
// the header are what let other files link to these two.
const char *const marzipanoLibrarySuffix = "/../lib/Vantora/marzipano";
const char *const pannellumLibrarySuffix = "/../lib/Vantora/pannellum";

namespace {

// Whether the file at `kept` holds exactly the bytes of `source`: the size first,
// then a digest of both.
bool sameFile(const QString &kept, const QString &source)
{
    // Comparing sizes is cheap and settles many cases without reading either file.
    const QFileInfo keptInfo(kept);
    if (!keptInfo.isFile() || keptInfo.size() != QFileInfo(source).size())
        return false;
    const auto digest = [](const QString &path) {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file))
            return QByteArray();
        return hash.result();
    };
    const QByteArray keptDigest = digest(kept);
    // An unreadable file gives an empty digest. Without the first test, two unreadable files would
    // count as equal.
    return !keptDigest.isEmpty() && keptDigest == digest(source);
}

// Copies source to folder/name once the folder is in place. A file kept because
// overwrite is off, but not the one the library holds, is added to *foreign.
WholeFile::Status copyWhole(const QString &source, const QString &destination, bool overwrite,
                            QStringList *foreign = nullptr)
{
    // A link is replaced whatever overwrite says: it is not a library file of ours,
    // and the page would load whatever it points at.
    const QFileInfo existing(destination);
    // A kept file reports Written, so callers see success. A link whose target is gone fails
    // exists() and is replaced as well.
    if (existing.exists() && !existing.isSymLink() && !overwrite) {
        if (foreign && !sameFile(destination, source))
            *foreign << destination;
        return WholeFile::Written;
    }
    QFile in(source);
    if (!QFileInfo(source).isFile() || !in.open(QIODevice::ReadOnly))
        return WholeFile::Failed;
    const QByteArray bytes = in.readAll();
    // A short or failed read must not go on to the write, or a cut-off file would replace the
    // destination.
    if (in.error() != QFileDevice::NoError || bytes.size() != in.size())
        return WholeFile::Failed;
    return WholeFile::write(destination, bytes);
}

} // namespace

QString libraryFolder(const char *suffix)
{
    // The ".." in the suffix stays in the path; nothing is resolved here.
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
    // A full disk is plain false here; only copyLibraryFiles() passes on a message for it.
    return copyWhole(source, destination, overwrite) == WholeFile::Written;
}

bool copyLibraryFiles(const QString &libraryFolder, const QString &outputFolder, bool overwrite, QString *failure,
                      QStringList *foreign)
{
    // mkdir() creates just the last folder of the path. Its result is ignored, since it is also
    // false when the folder already exists.
    QDir().mkdir(outputFolder);
    bool copied = true;
    for (const QString &entry : libraryListEntries(libraryFolder)) {
        const QString destination = outputFolder + QLatin1Char('/') + entry;
        const int slash = entry.lastIndexOf(QLatin1Char('/'));
        // For "js/a/b.js" the folder is "js/a"; an entry without a slash passes an empty one. The
        // copy is tried only once the folder is made.
        const WholeFile::Status status = RealFolder::make(outputFolder, slash > 0 ? entry.left(slash) : QString())
            ? copyWhole(libraryFolder + QLatin1Char('/') + entry, destination, overwrite, foreign)
            : WholeFile::Failed;
        // The first full-disk message is kept, so the caller's string must be empty at the start.
        if (status == WholeFile::DiskFull && failure && failure->isEmpty())
            *failure = diskFullMessage(destination);
        // One failure keeps the result false, while the loop goes on to the remaining entries.
        copied = copied && status == WholeFile::Written;
    }
    return copied;
}

QString diskFullMessage(const QString &path)
{
    // The path is shown with the platform's own separators, such as backslashes on Windows.
    return QStringLiteral("The disk is full: %1 could not be written").arg(QDir::toNativeSeparators(path));
}

QString foreignLibraryMessage(const QString &path)
{
    return QStringLiteral("%1 was kept, but it is not the file this version of Vantora ships; the tour may not "
                          "work. Export again with Overwrite Library Files to replace it")
        .arg(QDir::toNativeSeparators(path));
}
