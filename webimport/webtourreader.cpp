#include "webimport/webtourreader.h"

#include "webimport/marzipanoreader.h"
#include "webimport/pannellumreader.h"
#include "webimport/scriptobject.h"
#include "webimport/tourfolder.h"
#include "webimport/webtour.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

enum Found { NotFound, Read, Failed };

// Files a tour folder is searched for, in this order, before any other page.
const char *const folderCandidates[] = {"mtour.js", "ptour.js", "data.js", "config.json", "tour.json",
                                        "index.html", "ptour.html", "mtour.html"};

Found readPannellum(const QJsonObject &config, const QString &json, bool editorExport, const TourFolder &folder,
                    const QString &file, WebTour &tour, QString &error)
{
    // A page may only name the file that holds its configuration.
    const QString linked = config.value(QStringLiteral("config")).toString();
    if (!linked.isEmpty() && !config.contains(QStringLiteral("scenes")) && !config.contains(QStringLiteral("panorama"))
        && !config.contains(QStringLiteral("multiRes")) && !config.contains(QStringLiteral("cubeMap"))) {
        QByteArray bytes;
        QJsonObject object;
        if (!folder.readText(linked, bytes, error))
            return Failed;
        const QString text = QString::fromUtf8(bytes);
        if (!ScriptObject::parse(text, folder.shown(linked), object, error))
            return Failed;
        tour.configurationFile = folder.shown(linked);
        return readPannellumTour(object, text, false, tour, error) ? Read : Failed;
    }
    tour.configurationFile = file;
    return readPannellumTour(config, json, editorExport, tour, error) ? Read : Failed;
}

Found readText(const QString &text, const QString &file, const TourFolder &folder, WebTour &tour, QString &error)
{
    static const QRegularExpression marzipano(QStringLiteral("\\bAPP_DATA\\s*=\\s*\\{"));
    static const QRegularExpression editorPannellum(QStringLiteral("\\btourdata\\s*=\\s*\\{"));
    static const QRegularExpression pannellumCall(
        QStringLiteral("pannellum\\s*\\.\\s*viewer\\s*\\([^,;{}]{1,200},\\s*\\{"));
    QString literal;
    QJsonObject object;
    if (ScriptObject::literalAfter(text, marzipano, literal, error)) {
        if (!ScriptObject::parse(literal, file, object, error))
            return Failed;
        tour.configurationFile = file;
        return readMarzipanoTour(object, folder, tour, error) ? Read : Failed;
    }
    for (const QRegularExpression *marker : {&editorPannellum, &pannellumCall}) {
        if (!error.isEmpty())
            break;
        if (ScriptObject::literalAfter(text, *marker, literal, error)) {
            if (!ScriptObject::parse(literal, file, object, error))
                return Failed;
            return readPannellum(object, literal, marker == &editorPannellum, folder, file, tour, error);
        }
    }
    if (!error.isEmpty()) {
        error = QStringLiteral("\"%1\": %2").arg(file, error);
        return Failed;
    }
    return NotFound;
}

Found readFile(const QString &file, const TourFolder &folder, WebTour &tour, QString &error, int depth = 0)
{
    QByteArray bytes;
    if (!folder.readText(file, bytes, error))
        return Failed;
    const QString text = QString::fromUtf8(bytes);
    if (file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) {
        QJsonObject object;
        if (!ScriptObject::parse(text, folder.shown(file), object, error))
            return Failed;
        if (object.value(QStringLiteral("scenes")).isArray()) {
            tour.configurationFile = folder.shown(file);
            return readMarzipanoTour(object, folder, tour, error) ? Read : Failed;
        }
        return readPannellum(object, text, false, folder, folder.shown(file), tour, error);
    }
    const Found found = readText(text, folder.shown(file), folder, tour, error);
    if (found != NotFound || depth > 0)
        return found;
    // A page that loads its configuration from a script beside it.
    static const QRegularExpression script(QStringLiteral("<script[^>]*\\ssrc\\s*=\\s*[\"']([^\"'?#]+)[\"']"),
                                           QRegularExpression::CaseInsensitiveOption);
    for (auto it = script.globalMatch(text); it.hasNext();) {
        const QString source = it.next().captured(1);
        QString unsafe;
        if (folder.resolve(source, unsafe).isEmpty() || !folder.exists(source))
            continue;
        const Found inScript = readFile(source, folder, tour, error, depth + 1);
        if (inScript != NotFound)
            return inScript;
    }
    return NotFound;
}

} // namespace

bool readWebTour(const QString &path, QString &root, WebTour &tour, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("\"%1\" does not exist").arg(path);
        return false;
    }
    // A file is read first; when it holds no configuration, its folder is searched as
    // if the folder had been given.
    root = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QStringList candidates;
    if (!info.isDir())
        candidates << info.fileName();
    for (const char *name : folderCandidates)
        candidates << QLatin1String(name);
    for (const QString &page : QDir(root).entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        candidates << page;
    candidates.removeDuplicates();
    const TourFolder folder(root);
    for (int i = 0; i < candidates.size(); ++i) {
        const QString &candidate = candidates.at(i);
        if ((info.isDir() || i > 0) && !folder.exists(candidate))
            continue;
        tour = WebTour();
        error.clear();
        switch (readFile(candidate, folder, tour, error)) {
        case Read:
            return true;
        case Failed:
            // Messages about the configuration's content name the file it came from.
            if (!tour.configurationFile.isEmpty() && !error.startsWith(QLatin1Char('"')))
                error = QStringLiteral("\"%1\": %2").arg(tour.configurationFile, error);
            return false;
        case NotFound:
            break;
        }
    }
    error = info.isDir() ? QStringLiteral("no tour configuration found in the folder \"%1\"").arg(path)
                         : QStringLiteral("no tour configuration found in \"%1\" nor in its folder").arg(path);
    return false;
}
