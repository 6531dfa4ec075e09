// Reading and writing project files: a flat INI settings file holding the tour's
// properties, then scene_<i>_<field> and scene_<i>_node_<j>_<field> keys.

#include "model/tour.h"

#include "model/floorplanfile.h"
#include "model/initextcheck.h"
#include "model/nodetype.h"
#include "model/settingsfilewriter.h"
#include "model/stagingfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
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
    const QFile::Permissions writeBits = QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return (info.permissions() & writeBits) != 0;
}

// The logo keys are written only for a tour that has a logo, so a project without
// one is saved exactly as before.
void addLogoEntries(const Tour &tour, const QDir &base, SettingsEntries &entries)
{
    if (tour.logoPath().isEmpty())
        return;
    entries.append(
        qMakePair(QStringLiteral("logoImage"), QVariant(base.relativeFilePath(QDir::cleanPath(tour.logoPath())))));
    entries.append(qMakePair(QStringLiteral("logoSize"), QVariant(tour.logoSize())));
}

// A node's own icon, only for nodes that have one, so that projects without icons
// keep exactly the keys they always had. The path is relative to the project file,
// as the scenes' images are.
void addIconEntries(SettingsEntries &entries, int scene, int node, const Node &n, const QDir &base)
{
    if (n.iconPath().isEmpty())
        return;
    const QString relative = base.relativeFilePath(QDir::cleanPath(n.iconPath()));
    entries.append(qMakePair(nodeKey(scene, node, "iconImage"), QVariant(relative)));
    entries.append(qMakePair(nodeKey(scene, node, "iconSize"), QVariant(n.iconSize())));
}

// The project's keys and values in the order they are written.
SettingsEntries tourEntries(const Tour &tour, const QDir &base)
{
    SettingsEntries entries;
    auto add = [&entries](const QString &key, const QVariant &value) { entries.append(qMakePair(key, value)); };
    add(QStringLiteral("numScenes"), tour.sceneCount());
    add(QStringLiteral("title"), tour.title());
    add(QStringLiteral("author"), tour.author());
    add(QStringLiteral("startingScene"), tour.startingScene());
    add(QStringLiteral("startingSceneLat"), tour.startingSceneLat());
    add(QStringLiteral("startingSceneLon"), tour.startingSceneLon());
    add(QStringLiteral("autoRotate"), tour.autoRotate());
    add(QStringLiteral("autoRotateSpeed"), tour.autoRotateSpeed());
    add(QStringLiteral("sceneFade"), tour.sceneFade());
    add(QStringLiteral("compass"), tour.compass());
    add(QStringLiteral("autoLoad"), tour.autoLoad());
    add(QStringLiteral("debug"), tour.debug());
    addLogoEntries(tour, base, entries);

    const QList<Scene> &scenes = tour.scenes();
    for (int i = 0; i < scenes.count(); ++i) {
        const Scene &scene = scenes.at(i);
        // Relative to the project file, so a project folder moved together with its
        // images keeps working.
        add(sceneKey(i, "id"), scene.id());
        add(sceneKey(i, "imageFolder"), base.relativeFilePath(QDir::cleanPath(scene.imagePath())));
        add(sceneKey(i, "sceneName"), scene.sceneName());
        add(sceneKey(i, "northOffsetLon"), scene.northOffsetLon());
        add(sceneKey(i, "numNodes"), scene.nodeCount());
        const QList<Node> &nodes = scene.nodes();
        for (int j = 0; j < nodes.count(); ++j) {
            const Node &node = nodes.at(j);
            add(nodeKey(i, j, "id"), node.id());
            add(nodeKey(i, j, "type"), node.type());
            add(nodeKey(i, j, "lat"), node.lat());
            add(nodeKey(i, j, "lon"), node.lon());
            add(nodeKey(i, j, "arrivalLat"), node.arrivalLat());
            add(nodeKey(i, j, "arrivalLon"), node.arrivalLon());
            add(nodeKey(i, j, "title"), node.title());
            add(nodeKey(i, j, "description"), node.description());
            add(nodeKey(i, j, "destId"), node.destId());
            add(nodeKey(i, j, "url"), node.url());
            addIconEntries(entries, i, j, node, base);
        }
    }
    addPlanEntries(entries, tour, base);
    return entries;
}

// A private copy of text for the settings store to read: it keeps files it has read
// and trusts them while their size and time stamp are unchanged, which misses a
// project saved twice within one millisecond, and it must read exactly the bytes
// that were checked.
bool writePrivateCopy(QTemporaryFile &copy, const QByteArray &text)
{
    if (!copy.open())
        return false;
    const bool written = copy.write(text) == text.size() && copy.flush();
    copy.close();
    return written;
}

// Text as the settings store gives it back. A hand-written value with commas and
// no quotes comes back as a list; it was meant as one text, so it is joined again.
QString textValue(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// The file a save through a symbolic link must change: the link's target (through
// any chain of links), so the link stays and the project it points to is saved.
// Empty when the links go round in a circle.
QString linkTarget(const QString &fileName)
{
    QFileInfo info(fileName);
    for (int hops = 0; info.isSymLink(); ++hops) {
        if (hops == 40)
            return QString();
        info = QFileInfo(info.symLinkTarget());
    }
    return info.absoluteFilePath();
}

void readIcon(const QSettings &settings, int i, int j, const QDir &base, Node &node)
{
    const QString icon = textValue(settings, nodeKey(i, j, "iconImage"));
    if (icon.isEmpty())
        return;
    node.setIcon(QDir::cleanPath(base.absoluteFilePath(icon)),
                 settings.value(nodeKey(i, j, "iconSize"), Node::DefaultIconSize).toInt());
}

Node readNode(const QSettings &settings, int i, int j, const QDir &base)
{
    Node node(false);
    node.setId(textValue(settings, nodeKey(i, j, "id")));
    int type = settings.value(nodeKey(i, j, "type"), 0).toInt();
    if (type < 0 || type >= NodeTypeOfferedCount)
        type = 0;
    node.setType(type);
    node.setLat(settings.value(nodeKey(i, j, "lat"), 0).toInt());
    node.setLon(settings.value(nodeKey(i, j, "lon"), 0).toInt());
    node.setArrivalLat(settings.value(nodeKey(i, j, "arrivalLat"), 0).toInt());
    node.setArrivalLon(settings.value(nodeKey(i, j, "arrivalLon"), 0).toInt());
    node.setTitle(textValue(settings, nodeKey(i, j, "title")));
    node.setDescription(textValue(settings, nodeKey(i, j, "description")));
    node.setDestId(textValue(settings, nodeKey(i, j, "destId")));
    node.setUrl(textValue(settings, nodeKey(i, j, "url")));
    readIcon(settings, i, j, base, node);
    return node;
}

// A size out of range (a hand edit, a damaged file) is brought within range rather
// than refused: the logo is still shown, at the nearest size that fits.
void readLogo(const QSettings &settings, const QDir &base, QString &path, int &size)
{
    const QString stored = textValue(settings, QStringLiteral("logoImage"));
    path = stored.isEmpty() ? QString() : QDir::cleanPath(base.absoluteFilePath(stored));
    bool isNumber = false;
    const int degrees = settings.value(QStringLiteral("logoSize"), Tour::DefaultLogoSize).toInt(&isNumber);
    size = isNumber ? Tour::boundedLogoSize(degrees) : Tour::DefaultLogoSize;
}

} // namespace

bool Tour::save(const QString &fileName)
{
    if (!isModified())
        return true;

    if (fileName.isEmpty())
        return false;

    const QString written = linkTarget(fileName);
    if (written.isEmpty())
        return false;
    const QFileInfo info(written);
    if (info.exists() && !mayReplace(info))
        return false;
    const QDir base = info.absoluteDir();
    if (!base.exists())
        return false;

    if (!writeSettingsFile(written, tourEntries(*this, base)))
        return false;

    modified = false;
    for (Scene &scene : m_scenes)
        scene.clearModified();
    return true;
}

bool Tour::load(const QString &fileName)
{
    reset();

    const QFileInfo info(fileName);
    if (!info.exists() || !info.isFile() || !info.isReadable())
        return false;
    // Left by saves that were killed; the folder may be read-only, which is fine.
    const QString target = linkTarget(fileName);
    if (!target.isEmpty())
        StagingFiles::removeStale(QFileInfo(target));
    // Anything larger is no project; reading stops there even if the file grows.
    if (info.size() > MaxFileSize)
        return false;
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read in pieces: asking for the whole limit at once reserves 64 MiB for every
    // project, however small.
    QByteArray text;
    while (text.size() <= MaxFileSize) {
        const QByteArray piece = file.read(qMin<qint64>(1024 * 1024, MaxFileSize + 1 - text.size()));
        if (piece.isEmpty())
            break;
        text += piece;
    }
    if (file.error() != QFileDevice::NoError || text.size() > MaxFileSize)
        return false;
    file.close();
    if (!checkIniText(text))
        return false;
    QTemporaryFile copy;
    if (!writePrivateCopy(copy, text))
        return false;
    const QString readFrom = copy.fileName();

    // Image paths are relative to the project file itself, not to a link to it.
    const QDir base = QFileInfo(target.isEmpty() ? fileName : target).absoluteDir();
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

    m_title = textValue(settings, QStringLiteral("title"));
    m_author = textValue(settings, QStringLiteral("author"));
    m_startingScene = textValue(settings, QStringLiteral("startingScene"));
    m_startingSceneLat = settings.value(QStringLiteral("startingSceneLat"), 0).toInt();
    m_startingSceneLon = settings.value(QStringLiteral("startingSceneLon"), 0).toInt();
    m_autoRotate = settings.value(QStringLiteral("autoRotate"), 5000).toInt();
    // Projects older than the speed never turned their tours: without the key they still don't.
    m_autoRotateSpeed = settings.value(QStringLiteral("autoRotateSpeed"), 0).toInt();
    m_sceneFade = settings.value(QStringLiteral("sceneFade"), 2000).toInt();
    m_compass = settings.value(QStringLiteral("compass"), false).toBool();
    m_autoLoad = settings.value(QStringLiteral("autoLoad"), true).toBool();
    m_debug = settings.value(QStringLiteral("debug"), false).toBool();
    readLogo(settings, base, m_logoPath, m_logoSize);

    // Every scene and node the counts announce must have keys of its own. One the
    // file does not describe is damage (a count gone wrong, a file cut short), not
    // an empty scene to invent: the whole file is refused.
    QSet<QString> described;
    static const QRegularExpression owner(QStringLiteral("^scene_(\\d+)_(?:node_(\\d+)_)?"));
    for (const QString &key : settings.allKeys()) {
        const QRegularExpressionMatch match = owner.match(key);
        if (!match.hasMatch())
            continue;
        described.insert(match.captured(1));
        if (match.capturedLength(2) > 0)
            described.insert(match.captured(1) + QLatin1Char('/') + match.captured(2));
    }

    for (int i = 0; i < numScenes; ++i) {
        if (!described.contains(QString::number(i))) {
            reset();
            return false;
        }
        Scene scene(false);
        const int numNodes = qMin(settings.value(sceneKey(i, "numNodes"), 0).toInt(), nodeBudget);
        for (int j = 0; j < numNodes; ++j) {
            if (!described.contains(QString::number(i) + QLatin1Char('/') + QString::number(j))) {
                reset();
                return false;
            }
            scene.nodes().append(readNode(settings, i, j, base));
        }
        if (numNodes > 0)
            nodeBudget -= numNodes;

        // An empty folder resolves to the project file's own folder.
        scene.setImagePath(QDir::cleanPath(base.absoluteFilePath(textValue(settings, sceneKey(i, "imageFolder")))));
        scene.setSceneName(textValue(settings, sceneKey(i, "sceneName")));
        scene.setNorthOffsetLon(settings.value(sceneKey(i, "northOffsetLon"), 0).toInt());
        scene.setId(textValue(settings, sceneKey(i, "id")));
        m_scenes.append(scene);
    }
    m_plans = readPlans(settings, base, m_scenes);

    modified = false;
    for (Scene &scene : m_scenes)
        scene.clearModified();
    return true;
}
