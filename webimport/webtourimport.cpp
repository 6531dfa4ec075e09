#include "webimport/webtourimport.h"

#include "processing/jobprogress.h"
#include "model/tour.h"
#include "processing/resultcode.h"
#include "processing/checks/panoramacheck.h"
#include "processing/faces/facelogo.h"
#include "processing/faces/sceneimage.h"
#include "webimport/cubetoequirect.h"
#include "webimport/hotspoticon.h"
#include "webimport/tiledcube.h"
#include "webimport/planbuilder.h"
#include "webimport/tourbuilder.h"
#include "webimport/tourfolder.h"
#include "webimport/webtour.h"
#include "webimport/webtourreader.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <memory>

#include <signal.h>
#include <sys/stat.h>

namespace {

const int RebuiltQuality = 95;
// No import leaves its staging folder untouched this long: each scene adds a file.
const qint64 AbandonedSeconds = 60 * 60;
// Taken when the program is loaded: staging left from before is not this run's.
const qint64 processStartMs = QDateTime::currentMSecsSinceEpoch();
// One face is decoded at a time and brought down to MaxFaceSize at once.
const int MaxCubeFaceSide = 8192;

QString safeName(const QString &id)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = id.left(60);
    name.replace(unsafe, QStringLiteral("_"));
    return name;
}

QString stagingPrefix()
{
    return QStringLiteral(".vantora-import-");
}

bool processRuns(qint64 pid)
{
    if (pid <= 0 || pid > 0x7FFFFFFF)
        return false;
    return ::kill(pid_t(pid), 0) == 0 || errno != ESRCH;
}

mode_t creationMask()
{
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// What a new folder made with mkdir would have had; temporary folders start private.
bool giveUsualFolderMode(const QString &folder)
{
    return ::chmod(QFile::encodeName(folder).constData(), 0777 & ~creationMask()) == 0;
}

// Removes a folder or a file, never following a link: a link itself is removed.
bool removeEntry(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir() && !info.isSymLink())
        return QDir(path).removeRecursively();
    return !info.exists() && !info.isSymLink() ? true : QFile::remove(path);
}

// Copies a regular file in pieces to a new file of the usual mode.
bool copyFile(const QString &source, const QString &target)
{
    QFile in(source);
    QFile out(target);
    if (!in.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    const qint64 chunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray piece = in.read(chunk);
        if (piece.isEmpty() || out.write(piece) != piece.size())
            return false;
    }
    return in.error() == QFileDevice::NoError && out.flush() && out.error() == QFileDevice::NoError;
}

} // namespace

WebTourImport::WebTourImport(JobProgress &progress)
    : m_progress(progress)
{
}

QString WebTourImport::imageFolderFor(const QString &projectFile)
{
    const QFileInfo project(projectFile);
    return QDir::cleanPath(project.absolutePath() + QLatin1Char('/') + project.completeBaseName()
                           + QStringLiteral("-panoramas"));
}

bool WebTourImport::cancelled()
{
    if (!m_progress.cancelRequested())
        return false;
    m_error = resultMessage(OperationCancelled);
    return true;
}

int WebTourImport::removeStaleStaging(const QString &folder)
{
    // ".vantora-import-" PID "-" six characters: the staging folder, and the same with
    // ".vtp" (the project before it is renamed) or "-old" (a replaced folder on its way
    // out). Names without a process id come from older versions.
    static const QRegularExpression name(
        QStringLiteral("^\\.vantora-import-(?:([0-9]{1,10})-)?[A-Za-z0-9]{6}(?:\\.vtp|-old)?$"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QDateTime started = QDateTime::fromMSecsSinceEpoch(processStartMs, Qt::UTC);
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QRegularExpressionMatch match = name.match(entry.fileName());
        if (!match.hasMatch())
            continue;
        const QDateTime modified = entry.lastModified().toUTC();
        const bool beforeUs = modified < started;
        bool stale;
        if (match.captured(1).isEmpty()) {
            stale = beforeUs;
        } else {
            const qint64 pid = match.captured(1).toLongLong();
            // A run of another import that is still working keeps its folder.
            stale = !processRuns(pid) || (beforeUs && modified.secsTo(now) > AbandonedSeconds);
        }
        if (stale && removeEntry(entry.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

bool WebTourImport::run(const QString &tourPath, const QString &projectFile, bool overwrite)
{
    m_error.clear();
    m_notes.clear();
    m_outputExists = false;
    m_leftOut.clear();
    m_ownExport = false;
    m_scenes = m_nodes = m_filledTiles = 0;

    const QFileInfo project(projectFile);
    const QString imageFolder = imageFolderFor(projectFile);
    if ((project.isDir() && !project.isSymLink()) || project.fileName().isEmpty()) {
        m_error = QStringLiteral("\"%1\" is not a project file name").arg(projectFile);
        return false;
    }
    if (!project.absoluteDir().exists()) {
        m_error = QStringLiteral("the folder \"%1\" does not exist").arg(project.absolutePath());
        return false;
    }
    // Nothing is replaced unless the caller said so (the window asks first).
    if (!overwrite && (project.exists() || project.isSymLink())) {
        m_outputExists = true;
        m_error = QStringLiteral("the project \"%1\" already exists").arg(projectFile);
        return false;
    }
    if (!overwrite && (QFileInfo::exists(imageFolder) || QFileInfo(imageFolder).isSymLink())) {
        m_outputExists = true;
        m_error = QStringLiteral("the folder \"%1\" already exists; choose another project name").arg(imageFolder);
        return false;
    }

    QString root;
    WebTour web;
    m_progress.setText1(QStringLiteral("Reading the tour"));
    if (!readWebTour(tourPath, root, web, m_error))
        return false;
    m_leftOut = web.leftOut;
    m_notes = web.leftOut + web.notes;
    m_ownExport = web.ownExport;

    // Left by imports that were killed.
    removeStaleStaging(project.absolutePath());
    // The panoramas are written into a hidden folder first, which becomes the real
    // one only when every scene is done; a failure removes it with all it holds.
    QTemporaryDir staging(project.absolutePath() + QLatin1Char('/') + stagingPrefix()
                          + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
    if (!staging.isValid() || !giveUsualFolderMode(staging.path())) {
        m_error = QStringLiteral("cannot create a folder in \"%1\"").arg(project.absolutePath());
        return false;
    }

    const TourFolder folder(root);
    QStringList images;
    for (int i = 0; i < web.scenes.size(); ++i) {
        const WebScene &scene = web.scenes.at(i);
        m_progress.setText1(QStringLiteral("Importing ") + scene.name);
        m_progress.setProgress(0);
        const QString base = QStringLiteral("%1-%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(safeName(scene.id));
        QString written;
        if (!writePanorama(folder, scene, staging.path() + QLatin1Char('/') + base, written)) {
            if (!m_error.startsWith(QLatin1Char('"')) && m_error != resultMessage(OperationCancelled))
                m_error = QStringLiteral("scene \"%1\": %2").arg(scene.name, m_error);
            return false;
        }
        images << imageFolder + QLatin1Char('/') + written;
        m_progress.setProgress(100);
        m_progress.advanceProgressBase(100);
    }

    // The nodes' own icons go beside the panoramas.
    if (!copyHotspotIcons(folder, web, staging.path(), imageFolder, m_notes, m_error))
        return false;
    const QStringList planImages = copyPlanImages(folder, web, staging.path(), imageFolder, m_notes);

    m_progress.setText1(QStringLiteral("Saving the project"));
    Tour tour;
    buildTour(web, images, tour, m_notes);
    importLogo(folder, web, staging.path(), imageFolder, tour);
    buildPlans(web, planImages, tour, m_notes);
    // The project is written under a new name beside its place and renamed over it, so
    // a link standing there is replaced, never written through.
    const QString stagedProject = staging.path() + QStringLiteral(".vtp");
    const QString oldFolder = staging.path() + QStringLiteral("-old");
    const auto removeStagedProject = [&stagedProject]() { QFile::remove(stagedProject); };
    if (!tour.save(stagedProject) || QFileInfo(stagedProject).isSymLink()) {
        removeStagedProject();
        m_error = QStringLiteral("cannot write the project \"%1\"").arg(projectFile);
        return false;
    }
    const bool replacing = QFileInfo::exists(imageFolder) || QFileInfo(imageFolder).isSymLink();
    if (replacing && !QDir().rename(imageFolder, oldFolder)) {
        removeStagedProject();
        m_error = QStringLiteral("cannot replace the folder \"%1\"").arg(imageFolder);
        return false;
    }
    if (!QDir().rename(staging.path(), imageFolder)) {
        if (replacing)
            QDir().rename(oldFolder, imageFolder);
        removeStagedProject();
        m_error = QStringLiteral("cannot create the folder \"%1\"").arg(imageFolder);
        return false;
    }
    if (std::rename(QFile::encodeName(stagedProject).constData(),
                    QFile::encodeName(project.absoluteFilePath()).constData())
        != 0) {
        QDir(imageFolder).removeRecursively();
        if (replacing)
            QDir().rename(oldFolder, imageFolder);
        removeStagedProject();
        m_error = QStringLiteral("cannot write the project \"%1\"").arg(projectFile);
        return false;
    }
    if (replacing)
        removeEntry(oldFolder);
    m_progress.advanceProgressBase(100);
    m_scenes = tour.sceneCount();
    for (const Scene &scene : tour.scenes())
        m_nodes += scene.nodeCount();
    if (m_filledTiles > 0)
        m_notes << QStringLiteral("%1 missing tile(s) were filled from smaller levels").arg(m_filledTiles);
    return true;
}

void WebTourImport::importLogo(const TourFolder &folder, const WebTour &web, const QString &staging,
                               const QString &imageFolder, Tour &tour)
{
    if (web.logoFile.isEmpty())
        return;
    QString error;
    const QString source = folder.resolve(web.logoFile, error);
    // Checked as the editor checks a logo it is given: a file that is no picture is
    // left out and named.
    if (source.isEmpty() || !folder.exists(web.logoFile) || !FaceLogo::fromFile(source, web.logoSize, 0).isSet()) {
        m_notes << QStringLiteral("the logo \"%1\" could not be read, left out").arg(folder.shown(web.logoFile));
        return;
    }
    const QString name = QStringLiteral("logo.") + QFileInfo(web.logoFile).suffix().toLower();
    if (!copyFile(source, staging + QLatin1Char('/') + name)) {
        m_notes << QStringLiteral("the logo \"%1\" could not be copied, left out").arg(folder.shown(web.logoFile));
        return;
    }
    tour.setLogo(imageFolder + QLatin1Char('/') + name, web.logoSize);
    // The panoramas were made from faces that show the logo. A new export paints the
    // same picture at the same place and size over it, which covers that copy; only
    // a smaller or another logo would leave it in sight.
    m_notes << QStringLiteral("the panoramas already show the tour's logo; it is kept as the tour's logo, and a "
                              "smaller or different logo would not hide it");
}

bool WebTourImport::writePanorama(const TourFolder &folder, const WebScene &scene, const QString &fileBase,
                                  QString &written)
{
    if (scene.source == WebScene::Equirectangular) {
        // Copied byte for byte, once it is known to be a whole, readable image.
        // Refused as the export would refuse it: what imports, exports.
        QSize claimed;
        if (!folder.imageSize(scene.equirectangular, claimed, m_error))
            return false;
        if (!SceneImage::buildSizesFit(claimed.width(), claimed.height(), false)) {
            m_error = QStringLiteral("\"%1\" is %2 x %3 pixels, more than a scene can be built from")
                          .arg(folder.shown(scene.equirectangular))
                          .arg(claimed.width())
                          .arg(claimed.height());
            return false;
        }
        QImage image;
        if (!folder.readImage(scene.equirectangular, TourFolder::MaxImagePixels, image, m_error))
            return false;
        if (!PanoramaCheck::hasPanoramaRatio(image.size()))
            m_notes << QStringLiteral("the panorama of scene \"%1\" is %2 x %3 pixels, not twice as wide as high")
                           .arg(scene.name)
                           .arg(image.width())
                           .arg(image.height());
        const QString source = folder.resolve(scene.equirectangular, m_error);
        QString suffix = QFileInfo(source).suffix().toLower();
        if (suffix.isEmpty())
            suffix = QString::fromLatin1(QImageReader::imageFormat(source));
        const QString target = fileBase + QLatin1Char('.') + suffix;
        if (!copyFile(source, target) || QFileInfo(target).size() != QFileInfo(source).size()) {
            m_error = QStringLiteral("cannot copy \"%1\"").arg(folder.shown(scene.equirectangular));
            return false;
        }
        written = QFileInfo(target).fileName();
        return true;
    }

    // One face at a time is read, or put together from its tiles, drawn into the
    // panorama and let go.
    int side = 0;
    std::function<bool(int, QImage &)> faceAt;
    std::unique_ptr<TiledCube> cube;
    if (scene.source == WebScene::CubeFaces) {
        QSize first;
        if (scene.faces.size() != 6 || !folder.imageSize(scene.faces.first(), first, m_error)) {
            if (m_error.isEmpty())
                m_error = QStringLiteral("the cube does not have six faces");
            return false;
        }
        side = qMin(first.width(), MaxFaceSize);
        faceAt = [this, &folder, &scene, first](int i, QImage &face) {
            const QString &name = scene.faces.at(i);
            if (!folder.readImage(name, MaxCubeFaceSide, face, m_error))
                return false;
            if (face.width() != face.height() || face.size() != first) {
                m_error = QStringLiteral("\"%1\" is not a square face of the cube's size").arg(folder.shown(name));
                return false;
            }
            if (face.width() > MaxFaceSize)
                face = face.scaled(MaxFaceSize, MaxFaceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            return true;
        };
    } else {
        cube.reset(new TiledCube(folder, scene));
        if (!cube->chooseLevel(MaxFaceSize, m_error))
            return false;
        side = cube->faceSize();
        cube->setRowPoll([this]() {
            m_progress.setProgress(m_stepPercent);
            return m_progress.cancelRequested();
        });
        TiledCube *tiles = cube.get();
        faceAt = [this, tiles](int i, QImage &face) { return tiles->face(i, face, m_error); };
    }
    written = QFileInfo(fileBase).fileName() + QStringLiteral(".jpg");
    if (!rebuild(side, faceAt, fileBase + QStringLiteral(".jpg")))
        return false;
    if (cube)
        m_filledTiles += cube->filledTiles();
    return true;
}

bool WebTourImport::rebuild(int side, const std::function<bool(int, QImage &)> &faceAt, const QString &path)
{
    // Four faces side by side go once around the horizon: the panorama keeps the
    // faces' detail. The editor's own exports were cut from panoramas twice as wide
    // as a face, and come back at that size, so that a round trip keeps it. The
    // panorama is made once the first face has been read, so a scene whose tiles are
    // refused costs no more than that face.
    const int across = m_ownExport ? 2 : 4;
    std::unique_ptr<EquirectangularBuilder> builder;
    // Each face takes a sixth of the bar: half to read it, half to draw it.
    for (int i = 0; i < 6; ++i) {
        m_stepPercent = i * 100 / 6;
        QImage face;
        if (!faceAt(i, face))
            return false;
        m_progress.setProgress((i * 100 + 50) / 6);
        if (cancelled())
            return false;
        if (!builder) {
            builder.reset(new EquirectangularBuilder(across * side, across / 2 * side));
            if (builder->isNull()) {
                m_error = QStringLiteral("not enough memory for a panorama of %1 x %2 pixels")
                              .arg(across * side)
                              .arg(across / 2 * side);
                return false;
            }
        }
        const bool drawn = builder->addFace(i, face, [this, i](int percent) {
            m_progress.setProgress((i * 100 + 50 + percent / 2) / 6);
            return m_progress.cancelRequested();
        });
        if (!drawn) {
            if (!cancelled())
                m_error = QStringLiteral("face %1 is %2 x %3 pixels, not %4 x %4")
                              .arg(i)
                              .arg(face.width())
                              .arg(face.height())
                              .arg(side);
            return false;
        }
    }
    const QImage panorama = builder->take();
    QImageWriter writer(path, "jpg");
    writer.setQuality(RebuiltQuality);
    if (!writer.write(panorama) || QFileInfo(path).size() <= 0) {
        m_error = QStringLiteral("cannot write \"%1\" (%2)").arg(path, writer.errorString());
        return false;
    }
    return true;
}
