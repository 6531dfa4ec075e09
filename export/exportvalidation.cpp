/*
 * Decides whether a tour may be exported and words the reason when it may not.
 * exportValidationError() goes from the output folder through the scene names, their uniqueness,
 * the title and the starting scene to the overwrite check, and returns the first message it meets.
 * Names are judged by the export id, the folder name a scene gets, against the reserved names
 * built from a fixed list and both viewers' library lists. exportWarnings() stands apart: it
 * gathers one line per dangling link and stops nothing.
 */
#include "export/exportvalidation.h"

#include "export/libraryfiles.h"
#include "export/sourceprotection.h"
#include "model/tour.h"
#include "processing/faces/sceneimage.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Longest file name the usual file systems take, in bytes of its encoded form.
const int maxFolderNameBytes = 255;

// Names the export itself writes at the top of the output folder, for both viewers,
// besides the files their libraries list.
QStringList fixedTopLevelNames()
{
    return {QStringLiteral("mtour.js"),     QStringLiteral("mtour.html"),   QStringLiteral("ptour.js"),
            QStringLiteral("ptour.html"),   QStringLiteral("vticons"),      QStringLiteral("files.lst"),
            QStringLiteral("marzipano.js"), QStringLiteral("pannellum.js"), QStringLiteral("pannellum.css")};
}

// Both viewers' names are reserved whichever one is exported, so a scene name is accepted or
// refused alike for both. The lists are read from disk on each call; one that cannot be read adds
// no names.
QStringList topLevelNames()
{
    QStringList names = fixedTopLevelNames();
    // The folder of the nodes' own icons.
    names << QStringLiteral("icons");
    for (const char *suffix : {marzipanoLibrarySuffix, pannellumLibrarySuffix}) {
        // Only the first part of an entry lies at the top: "img/a.png" reserves "img", and "a.js"
        // reserves itself. Skipping empty parts makes "/img/a.png" give "img" too.
        for (const QString &entry : libraryListEntries(libraryFolder(suffix)))
            names.append(entry.section(QLatin1Char('/'), 0, 0, QString::SectionSkipEmpty));
    }
    return names;
}

// A NUL would end the name early wherever it is passed on as a C string.
QString shownName(const QString &name)
{
    // Works on a copy, since replace() changes the string in place.
    QString shown = name;
    return shown.replace(QChar(0), QStringLiteral("\\0"));
}

// The image's face folder would be the image itself when its name has no suffix.
bool faceFolderIsImage(const QString &imagePath)
{
    const QString folder = SceneImage::faceFolderFor(imagePath);
    if (folder.isEmpty())
        return false;
    // The comparison is plain text, so the image's folder is made canonical first; a link in the
    // path would otherwise spell the same place differently. The file name is added unresolved,
    // because the face folder would take that very name.
    const QFileInfo image(imagePath);
    return folder == QFileInfo(image.absolutePath()).canonicalFilePath() + QLatin1Char('/') + image.fileName();
}

QString sceneNameError(const Scene &scene)
{
    const QString name = scene.sceneName();
    // Has to come first: the messages below put the name in as it is, and only this one makes the
    // NUL visible.
    if (name.contains(QChar(0)))
        return QStringLiteral("The following scene name holds a NUL character, which no folder name may: ")
            + shownName(name);
    // Counted in encoded bytes, not characters: where names are stored as UTF-8, 200 letters "ä"
    // take 400 bytes and are refused although 200 is below 255.
    if (QFile::encodeName(scene.exportId()).size() > maxFolderNameBytes)
        return QStringLiteral("The following scene name is longer than a folder name may be (%1 bytes): ")
                   .arg(maxFolderNameBytes)
            + name;
    if (!isUsableExportId(scene.exportId()))
        return QStringLiteral("The following scene name does not give a folder name of its own: ") + name;
    if (faceFolderIsImage(scene.imagePath()))
        return QStringLiteral("The image of the following scene has no suffix such as .jpg, so its faces "
                              "cannot be kept beside it: ")
            + name + QStringLiteral(" (") + scene.imagePath() + QLatin1Char(')');
    return QString();
}

} // namespace

QString exportValidationError(const Tour &tour, const QString &outputFolder, const QString &projectFile)
{
    if (outputFolder.isEmpty())
        return QStringLiteral("Output Folder Not Defined.  Please configure in Tour/Properties");

    const QList<Scene> &scenes = tour.scenes();
    for (const Scene &scene : scenes) {
        const QString error = sceneNameError(scene);
        if (!error.isEmpty())
            return error;
    }
    for (const Scene &scene : scenes) {
        const QString id = scene.exportId();
        // The inner loop meets the scene itself as well, so a unique id counts exactly 1. Ids are
        // compared rather than names, because two scenes with one id would share a folder.
        int count = 0;
        for (const Scene &other : scenes) {
            if (other.exportId() == id)
                ++count;
        }
        // "follwing" is the message's historical spelling, kept on purpose: users and tests know it this way.
        if (count != 1)
            return QStringLiteral("The follwing scene name exists multiple times: ") + scene.sceneName();
    }

    if (tour.title().isEmpty())
        return QStringLiteral("Tour Title Not Defined.  Please configure in Tour/Properties");

    // Stays false for a tour without scenes, so an empty tour is refused here.
    bool startFound = false;
    for (const Scene &scene : scenes)
        startFound = startFound || scene.id() == tour.startingScene();
    if (!startFound)
        return QStringLiteral("Invalid Starting Scene.  Please configure in Tour/Properties");
    // Left for last, when the output folder is known not to be empty; its text is passed on
    // unchanged.
    return sourceOverwriteError(tour, outputFolder, projectFile);
}

bool isUsableExportId(const QString &exportId)
{
    if (exportId.isEmpty() || exportId == QLatin1String(".") || exportId == QLatin1String(".."))
        return false;
    // Ignoring case, a scene called "Icons" is refused because of "icons".
    return !topLevelNames().contains(exportId, Qt::CaseInsensitive);
}

QString exportIdOfScene(const Tour &tour, const QString &sceneId)
{
    for (const Scene &scene : tour.scenes()) {
        if (scene.id() == sceneId)
            return scene.exportId();
    }
    return QString();
}

QStringList exportWarnings(const Tour &tour)
{
    QStringList warnings;
    for (const Scene &scene : tour.scenes()) {
        for (const Node &node : scene.nodes()) {
            // A link with no destination set is not reported; only one that names a missing scene
            // is.
            if (!node.isLink() || node.destId().isEmpty())
                continue;
            bool found = false;
            for (const Scene &target : tour.scenes())
                found = found || target.id() == node.destId();
            if (!found)
                warnings.append(QStringLiteral("The link \"%1\" in scene %2 leads to a scene that no longer exists")
                                    .arg(node.title(), scene.sceneName()));
        }
    }
    return warnings;
}
