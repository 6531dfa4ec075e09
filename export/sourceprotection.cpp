#include "export/sourceprotection.h"

#include "export/libraryfiles.h"
#include "model/tour.h"
#include "processing/faces/sceneimage.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// The canonical form of a path that may not exist yet: its nearest existing folder
// resolved, the rest as written.
QString canonicalPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing)) {
        const int slash = existing.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = existing.mid(slash) + rest;
        existing = existing.left(slash);
    }
    return QFileInfo(existing).canonicalFilePath() + rest;
}

// The path as the export would meet it: its folder resolved, its own name as written,
// so a link at the path is not followed.
QString placeOf(const QString &path)
{
    const QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    return canonicalPath(info.absolutePath()) + QLatin1Char('/') + info.fileName();
}

// The paths an export may write, relative to the output folder: whole patterns for the
// tiles, whose level, row and column counts are only known once the faces are loaded.
class WrittenPaths
{
public:
    explicit WrittenPaths(const Tour &tour)
    {
        QStringList ids;
        for (const Scene &scene : tour.scenes())
            ids.append(QRegularExpression::escape(scene.exportId()));
        const QString scene = QStringLiteral("(?:") + ids.join(QLatin1Char('|')) + QLatin1Char(')');
        QStringList files = {scene + QStringLiteral("/(?:preview|thumbnail)\\.jpg"),
                             scene + QStringLiteral("/fallback/[frblud]\\.jpg"),
                             scene + QStringLiteral("/\\d+/[frblud]/\\d+/\\d+\\.jpg"),
                             QStringLiteral("[mp]tour\\.(?:js|html)"), QStringLiteral("vticons/[^/]+")};
        QStringList folders = {scene + QStringLiteral("(?:/\\d+(?:/[frblud](?:/\\d+)?)?|/fallback)?"),
                               QStringLiteral("vticons")};
        for (const char *suffix : {marzipanoLibrarySuffix, pannellumLibrarySuffix}) {
            for (const QString &entry : libraryListEntries(libraryFolder(suffix))) {
                const QString clean = QDir::cleanPath(entry);
                files.append(QRegularExpression::escape(clean));
                for (int slash = clean.indexOf(QLatin1Char('/')); slash > 0;
                     slash = clean.indexOf(QLatin1Char('/'), slash + 1))
                    folders.append(QRegularExpression::escape(clean.left(slash)));
            }
        }
        m_file.setPattern(QRegularExpression::anchoredPattern(files.join(QLatin1Char('|'))));
        m_folder.setPattern(QRegularExpression::anchoredPattern(folders.join(QLatin1Char('|'))));
    }

    bool isFile(const QString &relative) const { return m_file.match(relative).hasMatch(); }
    // True when something is written inside the folder.
    bool isFolder(const QString &relative) const { return m_folder.match(relative).hasMatch(); }

private:
    QRegularExpression m_file;
    QRegularExpression m_folder;
};

// path relative to folder, or "" when it lies outside (or is the folder itself).
QString inside(const QString &folder, const QString &path)
{
    if (!path.startsWith(folder + QLatin1Char('/')))
        return QString();
    return path.mid(folder.size() + 1);
}

QString native(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

QString sourceOverwriteError(const Tour &tour, const QString &outputFolder, const QString &projectFile)
{
    const QString output = canonicalPath(outputFolder);
    const WrittenPaths written(tour);

    // A file is in the way when the export would write its path (replacing the file,
    // or the link by which the tour reaches it) or the place a link there leads to.
    const auto writtenOver = [&](const QString &file) {
        for (const QString &place : {placeOf(file), canonicalPath(file)}) {
            const QString relative = inside(output, place);
            if (!relative.isEmpty() && written.isFile(relative))
                return place;
        }
        return QString();
    };

    const QString project = projectFile.isEmpty() ? QString() : writtenOver(projectFile);
    if (!project.isEmpty())
        return QStringLiteral("The export would write %1, which is the project file").arg(native(project));

    for (const Scene &scene : tour.scenes()) {
        if (scene.imagePath().isEmpty())
            continue;
        const QString image = writtenOver(scene.imagePath());
        if (!image.isEmpty())
            return QStringLiteral("The export would write %1, which is the image of scene %2")
                .arg(native(image), scene.sceneName());

        const QString faces = SceneImage::faceFolderFor(scene.imagePath());
        if (faces.isEmpty())
            continue;
        if (output == faces || !inside(faces, output).isEmpty())
            return QStringLiteral("The export would write into %1, which is inside the face folder of scene %2, %3")
                .arg(native(output), scene.sceneName(), native(faces));
        const QString facesInside = inside(output, faces);
        if (!facesInside.isEmpty() && (written.isFolder(facesInside) || written.isFile(facesInside)))
            return QStringLiteral("The export would write into %1, which is the face folder of scene %2")
                .arg(native(faces), scene.sceneName());
    }
    return QString();
}
