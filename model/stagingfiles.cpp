#include "model/stagingfiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <signal.h>

namespace {

// No save takes this long; a staging file this old is left over whoever made it.
const qint64 AbandonedSeconds = 60 * 60;
// Our own process is saving only inside a save; anything of ours older than this
// is from an earlier one that failed on its way.
const qint64 OwnAbandonedSeconds = 60;

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > 0x7FFFFFFF)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

} // namespace

QString StagingFiles::namePrefix(const QFileInfo &project)
{
    return project.absoluteDir().filePath(QLatin1Char('.') + project.fileName() + QLatin1Char('.')
                                          + QString::number(QCoreApplication::applicationPid())
                                          + QLatin1Char('.'));
}

QString StagingFiles::nameTemplate(const QFileInfo &project)
{
    return namePrefix(project) + QStringLiteral("XXXXXX");
}

int StagingFiles::removeStale(const QFileInfo &project)
{
    const QString prefix = QLatin1Char('.') + project.fileName() + QLatin1Char('.');
    static const QRegularExpression rest(
        QStringLiteral("^([0-9]{1,10})\\.[A-Za-z0-9]{6}(\\.lock|\\.[A-Za-z0-9]{6})?$"));
    const QDir folder = project.absoluteDir();
    // The prefix is matched by hand: a project's own name may hold wildcard characters.
    const QFileInfoList entries =
        folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const qint64 ownPid = QCoreApplication::applicationPid();
    int removed = 0;
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!name.startsWith(prefix))
            continue;
        const QRegularExpressionMatch match = rest.match(name.mid(prefix.size()));
        if (!match.hasMatch())
            continue;
        const qint64 pid = match.captured(1).toLongLong();
        const qint64 age = entry.lastModified().toUTC().secsTo(now);
        const bool stale = age > AbandonedSeconds || (pid == ownPid ? age > OwnAbandonedSeconds : !processRuns(pid));
        if (stale && QFile::remove(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}
