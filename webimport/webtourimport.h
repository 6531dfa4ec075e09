#ifndef WEBTOURIMPORT_H
#define WEBTOURIMPORT_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class JobProgress;
class Tour;
class TourFolder;
struct WebTour;
struct WebScene;

// Turns a published web tour into an editor project: reads its configuration,
// rebuilds each scene as an equirectangular panorama (or copies the one it has) into
// a folder beside the project, and writes the project. Either everything is written
// or, after any failure, nothing is.
class WebTourImport
{
public:
    // The largest face an import rebuilds from: its panorama is 4 x 2 faces wide.
    static constexpr int MaxFaceSize = 4096;

    explicit WebTourImport(JobProgress &progress);

    // tourPath: the tour's folder, page or configuration file. An existing project
    // file or panoramas folder is refused unless overwrite is set; then both are
    // replaced (a link standing there is replaced itself, not what it points at).
    bool run(const QString &tourPath, const QString &projectFile, bool overwrite = false);

    QString error() const { return m_error; }
    // Whether the last run was refused because the project or its folder exists.
    bool outputExists() const { return m_outputExists; }
    // Removes what imports into `folder` that are no longer running left behind
    // (staging folders, unfinished projects): those of processes that are gone, and
    // those older than this process that no running import has touched for an hour.
    // Returns how many entries were removed.
    static int removeStaleStaging(const QString &folder);
    // Where the panoramas go for a project file: "<name>-panoramas" beside it.
    static QString imageFolderFor(const QString &projectFile);

    // What the last successful run did.
    int sceneCount() const { return m_scenes; }
    int nodeCount() const { return m_nodes; }
    int filledTiles() const { return m_filledTiles; }
    // Everything worth telling, the values left out first.
    QStringList notes() const { return m_notes; }
    // Values of the configuration left out because they are script, each naming the
    // file, the line and the key.
    QStringList leftOut() const { return m_leftOut; }

private:
    // Copies the logo of one of our own exports beside the panoramas and makes it the tour's.
    void importLogo(const TourFolder &folder, const WebTour &web, const QString &staging, const QString &imageFolder,
                    Tour &tour);
    bool writePanorama(const TourFolder &folder, const WebScene &scene, const QString &fileBase, QString &written);
    // Draws the faces that faceAt(0..5) gives, side pixels wide, into the panorama
    // at path, holding one face at a time.
    bool rebuild(int side, const std::function<bool(int, QImage &)> &faceAt, const QString &path);
    bool cancelled();

    JobProgress &m_progress;
    QString m_error;
    bool m_outputExists = false;
    int m_scenes = 0;
    int m_nodes = 0;
    int m_filledTiles = 0;
    // Where the bar stands while the current face is read.
    int m_stepPercent = 0;
    QStringList m_notes;
    QStringList m_leftOut;
    bool m_ownExport = false;
};

#endif
