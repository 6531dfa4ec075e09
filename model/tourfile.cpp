// Reading and writing project files: a flat INI settings file holding the tour's
// properties, then scene_<i>_<field> and scene_<i>_node_<j>_<field> keys.

#include "model/tour.h"

#include "model/initextcheck.h"
#include "model/nodetype.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryFile>

namespace {

QString sceneKey(int scene, const char *field)
{
    return QStringLiteral("scene_%1_%2").arg(scene).arg(QLatin1String(field));
}

QString nodeKey(int scene, int node, const char *field)
{
    return QStringLiteral("scene_%1_node_%2_%3").arg(scene).arg(node).arg(QLatin1String(field));
}

// Only an ordinary file may be replaced, never a folder or a device, and not a
// project the user protected. Root passes the system's access check even for files
// marked read-only, so the marks are asked too.
bool mayReplace(const QFileInfo &info)
{
    if (!info.isFile() || !info.isWritable())
        return false;
    const QFile::Permissions writeBits =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & writeBits) != 0;
}

void writeTourKeys(QSettings &settings, const Tour &tour, const QDir &base)
{
    settings.setValue(QStringLiteral("numScenes"), tour.sceneCount());
    settings.setValue(QStringLiteral("title"), tour.title());
    settings.setValue(QStringLiteral("author"), tour.author());
    settings.setValue(QStringLiteral("startingScene"), tour.startingScene());
    settings.setValue(QStringLiteral("startingSceneLat"), tour.startingSceneLat());
    settings.setValue(QStringLiteral("startingSceneLon"), tour.startingSceneLon());
    settings.setValue(QStringLiteral("autoRotate"), tour.autoRotate());
    settings.setValue(QStringLiteral("sceneFade"), tour.sceneFade());
    settings.setValue(QStringLiteral("compass"), tour.compass());
    settings.setValue(QStringLiteral("autoLoad"), tour.autoLoad());
    settings.setValue(QStringLiteral("debug"), tour.debug());

    const QList<Scene> &scenes = tour.scenes();
    for (int i = 0; i < scenes.count(); ++i) {
        const Scene &scene = scenes.at(i);
        // Relative to the project file, so a project folder moved together with its
        // images keeps working.
        settings.setValue(sceneKey(i, "id"), scene.id());
        settings.setValue(sceneKey(i, "imageFolder"),
                          base.relativeFilePath(QDir::cleanPath(scene.imageFolder())));
        settings.setValue(sceneKey(i, "sceneName"), scene.sceneName());
        settings.setValue(sceneKey(i, "northOffsetLon"), scene.northOffsetLon());
        settings.setValue(sceneKey(i, "numNodes"), scene.nodeCount());
        const QList<Node> &nodes = scene.nodes();
        for (int j = 0; j < nodes.count(); ++j) {
            const Node &node = nodes.at(j);
            settings.setValue(nodeKey(i, j, "id"), node.id());
            settings.setValue(nodeKey(i, j, "type"), node.type());
            settings.setValue(nodeKey(i, j, "lat"), node.lat());
            settings.setValue(nodeKey(i, j, "lon"), node.lon());
            settings.setValue(nodeKey(i, j, "arrivalLat"), node.arrivalLat());
            settings.setValue(nodeKey(i, j, "arrivalLon"), node.arrivalLon());
            settings.setValue(nodeKey(i, j, "title"), node.title());
            settings.setValue(nodeKey(i, j, "description"), node.description());
            settings.setValue(nodeKey(i, j, "destId"), node.destId());
            settings.setValue(nodeKey(i, j, "url"), node.url());
        }
    }
}

Node readNode(const QSettings &settings, int i, int j)
{
    Node node(false);
    node.setId(settings.value(nodeKey(i, j, "id")).toString());
    int type = settings.value(nodeKey(i, j, "type"), 0).toInt();
    if (type < 0 || type >= NodeTypeOfferedCount)
        type = 0;
    node.setType(type);
    node.setLat(settings.value(nodeKey(i, j, "lat"), 0).toInt());
    node.setLon(settings.value(nodeKey(i, j, "lon"), 0).toInt());
    node.setArrivalLat(settings.value(nodeKey(i, j, "arrivalLat"), 0).toInt());
    node.setArrivalLon(settings.value(nodeKey(i, j, "arrivalLon"), 0).toInt());
    node.setTitle(settings.value(nodeKey(i, j, "title")).toString());
    node.setDescription(settings.value(nodeKey(i, j, "description")).toString());
    node.setDestId(settings.value(nodeKey(i, j, "destId")).toString());
    node.setUrl(settings.value(nodeKey(i, j, "url")).toString());
    return node;
}

} // namespace

bool Tour::save(const QString &fileName)
{
    if (!isModified())
        return true;

    const QString target = fileName.isEmpty() ? m_fileName : fileName;
    m_fileName = target;
    if (target.isEmpty())
        return false;

    const QFileInfo info(target);
    if (info.exists() && !mayReplace(info))
        return false;
    const QDir base = info.absoluteDir();
    if (!base.exists())
        return false;

    // The settings store writes only to a named file, so it writes a staging file
    // beside the target first; the target is replaced in one step once everything
    // has reached the disk. A failed save leaves the old project as it was and the
    // tour marked unsaved.
    QTemporaryFile staging(base.filePath(QLatin1Char('.') + info.fileName()
                                         + QStringLiteral(".XXXXXX")));
    if (!staging.open())
        return false;
    staging.close();
    {
        QSettings settings(staging.fileName(), QSettings::IniFormat);
        settings.clear();
        writeTourKeys(settings, *this, base);
        settings.sync();
        if (settings.status() != QSettings::NoError)
            return false;
    }

    QFile written(staging.fileName());
    if (!written.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = written.readAll();
    written.close();

    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    if (out.write(text) != text.size()) {
        out.cancelWriting();
        return false;
    }
    if (!out.commit())
        return false;

    modified = false;
    for (Scene &scene : m_scenes)
        scene.clearModified();
    return true;
}

bool Tour::load(const QString &fileName)
{
    reset();
    m_fileName = fileName;

    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;

    // The settings store keeps files it has read and trusts them while their size
    // and time stamp are unchanged, which misses a project saved twice within one
    // millisecond. Reading a private copy always sees what is on the disk now.
    QTemporaryFile copy;
    QString readFrom = fileName;
    if (copy.open()) {
        if (!checkIniText(file, &copy) || !copy.flush())
            return false;
        copy.close();
        readFrom = copy.fileName();
    } else if (!checkIniText(file)) {
        return false;
    }
    file.close();

    const QDir base = info.absoluteDir();
    QSettings settings(readFrom, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;

    // Counts come from the file. No count can be larger than the number of keys
    // the file holds (each scene and each node writes several), so a damaged or
    // hostile count is cut down before it can make the editor spin or run out of
    // memory. The node budget is shared by all scenes for the same reason.
    const int keysHeld = settings.allKeys().count();
    const int numScenes = qMin(settings.value(QStringLiteral("numScenes"), 0).toInt(), keysHeld);
    int nodeBudget = keysHeld;

    m_title = settings.value(QStringLiteral("title")).toString();
    m_author = settings.value(QStringLiteral("author")).toString();
    m_startingScene = settings.value(QStringLiteral("startingScene")).toString();
    m_startingSceneLat = settings.value(QStringLiteral("startingSceneLat"), 0).toInt();
    m_startingSceneLon = settings.value(QStringLiteral("startingSceneLon"), 0).toInt();
    m_autoRotate = settings.value(QStringLiteral("autoRotate"), 5000).toInt();
    m_sceneFade = settings.value(QStringLiteral("sceneFade"), 2000).toInt();
    m_compass = settings.value(QStringLiteral("compass"), false).toBool();
    m_autoLoad = settings.value(QStringLiteral("autoLoad"), true).toBool();
    m_debug = settings.value(QStringLiteral("debug"), false).toBool();

    for (int i = 0; i < numScenes; ++i) {
        Scene scene(false);
        const int numNodes = qMin(settings.value(sceneKey(i, "numNodes"), 0).toInt(), nodeBudget);
        for (int j = 0; j < numNodes; ++j)
            scene.nodes().append(readNode(settings, i, j));
        if (numNodes > 0)
            nodeBudget -= numNodes;

        // An empty folder resolves to the project file's own folder.
        scene.setImageFolder(QDir::cleanPath(
            base.absoluteFilePath(settings.value(sceneKey(i, "imageFolder")).toString())));
        scene.setSceneName(settings.value(sceneKey(i, "sceneName")).toString());
        scene.setNorthOffsetLon(settings.value(sceneKey(i, "northOffsetLon"), 0).toInt());
        scene.setId(settings.value(sceneKey(i, "id")).toString());
        m_scenes.append(scene);
    }

    modified = false;
    for (Scene &scene : m_scenes)
        scene.clearModified();
    return true;
}
