#ifndef WEBTOURIMPORT_H
#define WEBTOURIMPORT_H

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

class ExportProgress;
class TourFolder;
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

    explicit WebTourImport(ExportProgress &progress);

    // tourPath: the tour's folder, page or configuration file.
    bool run(const QString &tourPath, const QString &projectFile);

    QString error() const { return m_error; }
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
    bool writePanorama(const TourFolder &folder, const WebScene &scene, const QString &fileBase, QString &written);
    bool rebuild(const QVector<QImage> &faces, const QString &path);
    bool cancelled();

    ExportProgress &m_progress;
    QString m_error;
    int m_scenes = 0;
    int m_nodes = 0;
    int m_filledTiles = 0;
    QStringList m_notes;
    QStringList m_leftOut;
    bool m_ownExport = false;
};

#endif
