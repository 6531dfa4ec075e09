/*
 * Builds the inputs of the export tests and runs programs for them. Face images are painted
 * straight into the folder that SceneImage names for a panorama and are then stamped, so a scene
 * made with the same image path can be exported without the panorama. Scenes, nodes and tours are
 * plain values that a test combines and saves itself. Failures come back as false, -1 or empty
 * data, so the caller has to check results.
 */
#include "exportfixture.h"

#include "export/marzipanoexport.h"
#include "export/pannellumexport.h"
#include "model/nodetype.h"
#include "processing/faces/facestamp.h"
#include "processing/faces/sceneimage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>

namespace ExportFixture {

// The extern declarations in the header give these constants external linkage; a plain const at
// namespace scope would be invisible to other source files.
const QColor topBand(250, 130, 0);
const QColor leftBand(250, 110, 150);
const QColor bottomBand(90, 50, 10);

// Even scene indexes take the first palette and odd ones the second, so neighbouring scenes differ
// while scenes 0 and 2 look alike. The face index must be 0 to 5.
QColor faceColour(int sceneIndex, int face)
{
    // Far apart from each other and from the bands, also after JPEG compression.
    static const QColor first[6] = {QColor(220, 30, 30),  QColor(30, 190, 40), QColor(40, 40, 150),
                                    QColor(230, 210, 20), QColor(0, 140, 140), QColor(140, 20, 140)};
    static const QColor second[6] = {QColor(120, 120, 0), QColor(0, 60, 110),    QColor(160, 90, 60),
                                     QColor(60, 0, 60),   QColor(250, 250, 120), QColor(0, 250, 0)};
    return sceneIndex % 2 ? second[face] : first[face];
}

bool writeFaces(const QString &imagePath, int size, int sceneIndex)
{
    QDir().mkpath(QFileInfo(imagePath).absolutePath());
    const QString folder = SceneImage::faceFolderFor(imagePath);
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return false;
    // A size of 256 gives bands of 16 pixels; below 16 the division yields 0 and qMax keeps one
    // pixel.
    const int band = qMax(1, size / 16);
    for (int face = 0; face < 6; ++face) {
        QImage image(size, size, QImage::Format_RGB32);
        image.fill(faceColour(sceneIndex, face));
        QPainter painter(&image);
        painter.fillRect(0, 0, size, band, topBand);
        painter.fillRect(0, size - band, size, band, bottomBand);
        // Painted last, so the left colour also covers the ends of the top and bottom bands in
        // both left corners.
        painter.fillRect(0, 0, band, size, leftBand);
        painter.end();
        if (!image.save(folder + QStringLiteral("/face00") + QString::number(face) + QStringLiteral(".png")))
            return false;
    }
    // Stamped as a finished build of a photo that is no longer there.
    const QByteArray stamp = "source=" + QFileInfo(imagePath).fileName().toUtf8() + "\nsize=0\nmodified=0\n";
    return FaceStamp::write(folder, false, stamp);
}

Tour tourWithTarget()
{
    Tour tour;
    Scene target;
    target.setSceneName(QStringLiteral("Hall B"));
    tour.scenes().append(target);
    return tour;
}

int nodeTypeNamed(const char *name)
{
    for (int type = 0; type < NodeTypeCount; ++type) {
        if (qstrcmp(nodeTypeName(type), name) == 0)
            return type;
    }
    return -1;
}

Node node(int type, int lat, int lon, const QString &title)
{
    Node n;
    n.setType(type);
    n.setLat(lat);
    n.setLon(lon);
    n.setTitle(title);
    return n;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A short write counts as a failure, and so does a folder that could not be created, because
    // open then fails.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Scene scene(const QString &name, const QString &imagePath)
{
    Scene scene;
    scene.setSceneName(name);
    scene.setImagePath(imagePath);
    return scene;
}

std::unique_ptr<TourExport> exporterFor(bool marzipano, const Tour &tour, const QString &library, JobProgress &progress)
{
    if (marzipano)
        return std::unique_ptr<TourExport>(new MarzipanoExport(tour, library, progress));
    return std::unique_ptr<TourExport>(new PannellumExport(tour, library, progress));
}

Run runProgram(const QString &program, const QStringList &arguments, int milliseconds)
{
    QProcess process;
    process.start(program, arguments);
    Run run;
    // Reached when the program cannot start or runs out of time: the result keeps its -1 and empty
    // texts. A crash also gives -1 below, but with the output written so far.
    if (!process.waitForFinished(milliseconds))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

} // namespace ExportFixture
