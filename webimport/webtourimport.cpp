#include "webimport/webtourimport.h"

#include "export/exportprogress.h"
#include "model/tour.h"
#include "processing/resultcode.h"
#include "webimport/cubetoequirect.h"
#include "webimport/tiledcube.h"
#include "webimport/tourbuilder.h"
#include "webimport/tourfolder.h"
#include "webimport/webtour.h"
#include "webimport/webtourreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const int RebuiltQuality = 95;
// One face is decoded at a time and brought down to MaxFaceSize at once.
const int MaxCubeFaceSide = 8192;

QString safeName(const QString &id)
{
    static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9._-]"));
    QString name = id.left(60);
    name.replace(unsafe, QStringLiteral("_"));
    return name;
}

} // namespace

WebTourImport::WebTourImport(ExportProgress &progress)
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

bool WebTourImport::run(const QString &tourPath, const QString &projectFile)
{
    m_error.clear();
    m_notes.clear();
    m_leftOut.clear();
    m_ownExport = false;
    m_scenes = m_nodes = m_filledTiles = 0;

    QString root;
    WebTour web;
    m_progress.setText1(QStringLiteral("Reading the tour"));
    if (!readWebTour(tourPath, root, web, m_error))
        return false;
    m_leftOut = web.leftOut;
    m_notes = web.leftOut + web.notes;
    m_ownExport = web.ownExport;

    const QFileInfo project(projectFile);
    const QString imageFolder = imageFolderFor(projectFile);
    if (project.isDir() || project.fileName().isEmpty()) {
        m_error = QStringLiteral("\"%1\" is not a project file name").arg(projectFile);
        return false;
    }
    if (!project.absoluteDir().exists()) {
        m_error = QStringLiteral("the folder \"%1\" does not exist").arg(project.absolutePath());
        return false;
    }
    if (QFileInfo::exists(imageFolder) || QFileInfo(imageFolder).isSymLink()) {
        m_error = QStringLiteral("the folder \"%1\" already exists; choose another project name").arg(imageFolder);
        return false;
    }
    // The panoramas are written into a hidden folder first, which becomes the real
    // one only when every scene is done; a failure removes it with all it holds.
    QTemporaryDir staging(project.absolutePath() + QStringLiteral("/.vantora-import-XXXXXX"));
    if (!staging.isValid()) {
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

    m_progress.setText1(QStringLiteral("Saving the project"));
    Tour tour;
    buildTour(web, images, tour, m_notes);
    if (!QDir().rename(staging.path(), imageFolder)) {
        m_error = QStringLiteral("cannot create the folder \"%1\"").arg(imageFolder);
        return false;
    }
    if (!tour.save(project.absoluteFilePath())) {
        QDir(imageFolder).removeRecursively();
        m_error = QStringLiteral("cannot write the project \"%1\"").arg(projectFile);
        return false;
    }
    m_progress.advanceProgressBase(100);
    m_scenes = tour.sceneCount();
    for (const Scene &scene : tour.scenes())
        m_nodes += scene.nodeCount();
    if (m_filledTiles > 0)
        m_notes << QStringLiteral("%1 missing tile(s) were filled from smaller levels").arg(m_filledTiles);
    return true;
}

bool WebTourImport::writePanorama(const TourFolder &folder, const WebScene &scene, const QString &fileBase,
                                  QString &written)
{
    if (scene.source == WebScene::Equirectangular) {
        // Copied byte for byte, once it is known to be a whole, readable image.
        QImage image;
        if (!folder.readImage(scene.equirectangular, TourFolder::MaxImagePixels, image, m_error))
            return false;
        if (image.width() != 2 * image.height())
            m_notes << QStringLiteral("the panorama of scene \"%1\" is %2 x %3 pixels, not twice as wide as high")
                           .arg(scene.name)
                           .arg(image.width())
                           .arg(image.height());
        const QString source = folder.resolve(scene.equirectangular, m_error);
        QString suffix = QFileInfo(source).suffix().toLower();
        if (suffix.isEmpty())
            suffix = QString::fromLatin1(QImageReader::imageFormat(source));
        const QString target = fileBase + QLatin1Char('.') + suffix;
        if (!QFile::copy(source, target) || QFileInfo(target).size() != QFileInfo(source).size()) {
            m_error = QStringLiteral("cannot copy \"%1\"").arg(folder.shown(scene.equirectangular));
            return false;
        }
        written = QFileInfo(target).fileName();
        return true;
    }

    QVector<QImage> faces;
    if (scene.source == WebScene::CubeFaces) {
        for (const QString &name : scene.faces) {
            QImage face;
            if (!folder.readImage(name, MaxCubeFaceSide, face, m_error))
                return false;
            if (face.width() != face.height() || (!faces.isEmpty() && face.size() != faces.first().size())) {
                m_error = QStringLiteral("\"%1\" is not a square face of the cube's size").arg(folder.shown(name));
                return false;
            }
            if (face.width() > MaxFaceSize)
                face = face.scaled(MaxFaceSize, MaxFaceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            faces << face;
            m_progress.setProgress(faces.size() * 50 / 6);
            if (cancelled())
                return false;
        }
    } else {
        TiledCube cube(folder, scene);
        if (!cube.chooseLevel(MaxFaceSize, m_error))
            return false;
        int percent = 0;
        cube.setRowPoll([this, &percent]() {
            m_progress.setProgress(percent);
            return m_progress.cancelRequested();
        });
        for (int i = 0; i < 6; ++i) {
            percent = i * 50 / 6;
            QImage face;
            if (!cube.face(i, face, m_error))
                return false;
            faces << face;
            m_progress.setProgress((i + 1) * 50 / 6);
            if (cancelled())
                return false;
        }
        m_filledTiles += cube.filledTiles();
    }
    written = QFileInfo(fileBase).fileName() + QStringLiteral(".jpg");
    return rebuild(faces, fileBase + QStringLiteral(".jpg"));
}

bool WebTourImport::rebuild(const QVector<QImage> &faces, const QString &path)
{
    // Four faces side by side go once around the horizon: the panorama keeps the
    // faces' detail. The editor's own exports were cut from panoramas twice as wide
    // as a face, and come back at that size, so that a round trip keeps it.
    const int side = faces.first().width();
    const int across = m_ownExport ? 2 : 4;
    const QImage panorama = equirectangularFromCube(faces, across * side, across / 2 * side, [this](int percent) {
        m_progress.setProgress(50 + percent / 2);
        return m_progress.cancelRequested();
    });
    if (panorama.isNull()) {
        if (!cancelled())
            m_error = QStringLiteral("not enough memory for a panorama of %1 x %2 pixels").arg(across * side).arg(across / 2 * side);
        return false;
    }
    QImageWriter writer(path, "jpg");
    writer.setQuality(RebuiltQuality);
    if (!writer.write(panorama) || QFileInfo(path).size() <= 0) {
        m_error = QStringLiteral("cannot write \"%1\" (%2)").arg(path, writer.errorString());
        return false;
    }
    return true;
}
