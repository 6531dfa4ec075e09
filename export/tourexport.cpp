/*
 * Drives one export from the refusal check to the finished page. Scenes come first, each with its
 * tiles and thumbnail, then the logo, floor plans, configuration, library and viewer files, icons
 * and page. The steps share a result code, the warning list and a failure text, and the first step
 * that does not succeed ends the run. The configuration is serialised only after the scenes, logo
 * and plans have added their part, so those steps cannot move behind it.
 */
#include "export/tourexport.h"

#include "export/exportfiles.h"
#include "processing/faces/facelogo.h"
#include "export/exporticons.h"
#include "processing/jobprogress.h"
#include "export/exportsettings.h"
#include "export/libraryfiles.h"
#include "export/planexport.h"
#include "export/scenethumbnail.h"
#include "export/sourceprotection.h"
#include "model/tour.h"
#include "processing/files/wholefile.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

const int iconSize = 256;

} // namespace

// The viewer, tour and progress are kept as references and must outlive this object; the library
// folder's path is copied.
TourExport::TourExport(const ExportViewer &viewer, const Tour &tour, const QString &libraryFolder,
                       JobProgress &progress)
    : viewer(viewer)
    , tour(tour)
    , libraryFolder(libraryFolder)
    , progress(progress)
{
}

TourExport::~TourExport() = default;

ResultCode TourExport::run(const QString &outputFolder, const QString &projectFile)
{
    // A second run on the same object must not repeat the first one's warnings or name its logo
    // file.
    m_warnings.clear();
    m_logoFile.clear();
    // The message doubles as the verdict: empty lets the run go on, anything else stays in failure
    // for failureText.
    failure = sourceOverwriteError(tour, outputFolder, projectFile);
    if (!failure.isEmpty())
        return WriteFailed;
    // Deletes files, so it waits until the folder has passed the check above.
    removeLeftovers(outputFolder);
    // Read before the hotspots are written, which name them; an icon that cannot be
    // used leaves its nodes with the built-in marker and is reported.
    nodeIcons.collect(tour);
    m_warnings << nodeIcons.problems();
    // Comes before the first addScene, so a viewer can reset what it gathers per run.
    startConfiguration();
    ResultCode result = Success;
    int number = 0;
    // Checked once: a logo that cannot be used is told once, not for every scene.
    const QString logoProblem = FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), 0).problem();
    if (!logoProblem.isEmpty())
        m_warnings << logoProblem;
    for (const Scene &scene : tour.scenes()) {
        // Built anew for each scene because it depends on the scene's north offset. A logo that is
        // not set reaches the tile step as a null pointer.
        const FaceLogo logo = FaceLogo::fromFile(tour.logoPath(), tour.logoSize(), scene.northOffsetLon());
        progress.startScene(++number, tour.sceneCount(), scene.sceneName());
        progress.setText1(QStringLiteral("Exporting ") + scene.sceneName());
        const SceneTiles tiles =
            exportSceneTiles(scene, ExportSettings::maxTileSize, ExportSettings::tilePathPatterns(),
                             outputFolder + QLatin1Char('/') + scene.exportId(), ExportSettings::previewFaceSize,
                             ExportSettings::previewFaceOrder, progress, logo.isSet() ? &logo : nullptr);
        // Called before the result is looked at, so implementations also receive the tiles of a
        // scene that failed. The run then returns below, before any configuration is written.
        addScene(scene, tiles);
        if (!tiles.note.isEmpty())
            m_warnings << tiles.note;
        progress.advanceProgressBase(100);
        result = tiles.result;
        if (result != Success) {
            // The detail may be empty; failureText then falls back to the result's own message.
            failure = tiles.detail;
            return result;
        }
        // The picture of the scene in the tour's gallery.
        double lon = 0, lat = 0;
        SceneThumbnail::firstView(tour, scene, &lon, &lat);
        // Gets the folder and face order the tiles were just exported with; the two calls must
        // keep agreeing.
        result = SceneThumbnail::write(outputFolder + QLatin1Char('/') + scene.exportId(),
                                       ExportSettings::previewFaceOrder, lon, lat);
        if (result != Success)
            return result;
    }

    // Also true for a tour without a logo; writeLogo returns early on the empty path.
    if (logoProblem.isEmpty()) {
        result = writeLogo(outputFolder);
        if (result != Success)
            return result;
    }
    if (!tour.plans().isEmpty()) {
        progress.setText1(QStringLiteral("Saving Floor Plans"));
        QJsonArray plans;
        result = PlanExport::write(tour, outputFolder, plans, m_warnings, &failure);
        if (result != Success)
            return result;
        // Success can still leave the array empty, and addPlans is promised at least one plan.
        if (!plans.isEmpty())
            addPlans(plans);
    }

    progress.setText1(QStringLiteral("Saving Tour Configuration"));
    result = writeConfigurationFile(outputFolder + QLatin1Char('/') + QLatin1String(viewer.configurationFile),
                                    QByteArray(viewer.configurationPrefix), configurationJson(), &failure);
    progress.advanceProgressBase(100);
    if (result != Success)
        return result;

    progress.setText1(QString::fromLatin1(viewer.libraryStepText));
    QStringList foreign;
    // Library files that were kept although they differ come back in foreign; they become warnings
    // and do not stop the run.
    if (!copyLibraryFiles(libraryFolder, outputFolder, tour.overwriteLibraryFiles(), &failure, &foreign))
        return ResourceTransferFailed;
    for (const QString &kept : foreign)
        m_warnings << foreignLibraryMessage(kept);
    result = writeViewerFiles(outputFolder);
    if (result != Success)
        return result;

    progress.setText1(QStringLiteral("Saving Custom Icons"));
    if (!exportIcons(outputFolder + QStringLiteral("/vticons"), iconSize, true, &failure))
        return ResourceTransferFailed;
    result = nodeIcons.write(outputFolder, &failure);
    if (result != Success)
        return result;
    const QString page = QLatin1Char('/') + QLatin1String(viewer.page);
    // The template has the same name in the library folder as the page has in the output folder.
    return writePage(libraryFolder + page, outputFolder + page, pageSubstitutions(), &failure);
}

// An empty hotspot object stays empty, so a node without a hotspot does not turn into one that
// holds nothing but an icon.
QJsonObject TourExport::withNodeIcon(QJsonObject spot, const Node &node) const
{
    const QJsonObject icon = nodeIcons.pageEntry(tour, node);
    if (!spot.isEmpty() && !icon.isEmpty())
        spot.insert(QStringLiteral("customIcon"), icon);
    return spot;
}

QByteArray TourExport::configurationJson() const
{
    return QJsonDocument(configuration()).toJson(QJsonDocument::Indented);
}

ResultCode TourExport::writeViewerFiles(const QString &)
{
    return Success;
}

// Searches only the folders a run writes to. The output folder itself is not searched recursively,
// so unrelated subfolders in it are left alone.
void TourExport::removeLeftovers(const QString &outputFolder) const
{
    // A run killed while writing leaves its temporary files; a new run into the same
    // folder takes them away, so it ends with the same files as an undisturbed run.
    const QStringList pattern{WholeFile::temporaryPrefix() + QLatin1Char('*')};
    const auto removeIn = [&pattern, &outputFolder](const QString &folder, QDirIterator::IteratorFlags flags) {
        // A link in the output folder is replaced later, never looked into.
        if (folder != outputFolder && QFileInfo(folder).isSymLink())
            return;
        // Without Hidden the iterator would pass over names that start with a dot.
        QDirIterator it(folder, pattern, QDir::Files | QDir::Hidden | QDir::System, flags);
        while (it.hasNext())
            QFile::remove(it.next());
    };
    removeIn(outputFolder, QDirIterator::NoIteratorFlags);
    removeIn(outputFolder + QStringLiteral("/vticons"), QDirIterator::NoIteratorFlags);
    removeIn(outputFolder + QStringLiteral("/icons"), QDirIterator::NoIteratorFlags);
    removeIn(outputFolder + QStringLiteral("/plans"), QDirIterator::NoIteratorFlags);
    // Scene folders are the only ones searched in depth; the iterator does not follow links to
    // folders inside them.
    for (const Scene &scene : tour.scenes())
        removeIn(outputFolder + QLatin1Char('/') + scene.exportId(), QDirIterator::Subdirectories);
    for (const QString &entry : libraryListEntries(libraryFolder)) {
        // An entry such as js/lib/a.js gives the folder js/lib; one without a slash lies in the
        // output folder, which was searched above.
        if (entry.contains(QLatin1Char('/')))
            removeIn(outputFolder + QLatin1Char('/') + entry.section(QLatin1Char('/'), 0, -2),
                     QDirIterator::NoIteratorFlags);
    }
}

// A logo that cannot be read, is empty or is too large still returns Success, but leaves
// m_logoFile empty, so the configuration says nothing of it. Only a failed write ends the run.
ResultCode TourExport::writeLogo(const QString &outputFolder)
{
    if (tour.logoPath().isEmpty())
        return Success;
    // Its picture goes with the tour, so the web import can bring the logo back.
    QFile source(tour.logoPath());
    if (!source.open(QIODevice::ReadOnly))
        return Success;
    // One byte more than the limit is asked for, so a file that is too large shows itself without
    // being read whole.
    const QByteArray bytes = source.read(FaceLogo::MaxFileBytes + 1);
    if (bytes.isEmpty() || bytes.size() > FaceLogo::MaxFileBytes)
        return Success;
    // Logo.JPEG ends as vtlogo.jpeg; a suffix other than these three, or none, ends as png.
    QString suffix = QFileInfo(tour.logoPath()).suffix().toLower();
    if (suffix != QLatin1String("svg") && suffix != QLatin1String("jpg") && suffix != QLatin1String("jpeg"))
        suffix = QStringLiteral("png");
    const QString name = QStringLiteral("vtlogo.") + suffix;
    // Written beside and renamed over, never through a link standing at its name.
    const WholeFile::Status status = WholeFile::write(outputFolder + QLatin1Char('/') + name, bytes);
    if (status != WholeFile::Written) {
        failure = QStringLiteral("Unable to write the logo into ") + QDir::toNativeSeparators(outputFolder);
        return WriteFailed;
    }
    // Set only after the write succeeded, since logoSettings takes a name here as proof of the
    // file.
    m_logoFile = name;
    return Success;
}

// Gives an empty object until writeLogo has run, so it is of use only from the configuration step
// on.
QJsonObject TourExport::logoSettings() const
{
    if (m_logoFile.isEmpty())
        return QJsonObject();
    return QJsonObject{{QStringLiteral("file"), m_logoFile},
                       {QStringLiteral("size"), tour.logoSize()},
                       {QStringLiteral("painted"), true}};
}

QString TourExport::failureText(ResultCode result) const
{
    return failure.isEmpty() ? resultMessage(result) : failure;
}
