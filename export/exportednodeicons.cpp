/*
 * Reads the icon files into memory, gives them names made from their content and later writes them
 * out. collect() has to run first: it fills the maps and the problem list, which the other methods
 * only read. As the bytes are kept from then on, write() stores exactly what was hashed, even if a
 * source file has changed meanwhile.
 */
#include "export/exportednodeicons.h"

#include "export/libraryfiles.h"
#include "model/nodeicon.h"
#include "model/nodetype.h"
#include "model/tour.h"
#include "processing/files/realfolder.h"
#include "processing/files/wholefile.h"

#include <QCryptographicHash>
#include <QDir>

namespace {

const char iconFolder[] = "icons";

// Start markers are not shown in a tour page, so their icons are neither copied nor
// missed.
bool shownInPage(const Node &node)
{
    return nodeTypeCategory(node.type()) != Start;
}

// A name for a marker without a title: where a link leads, or what kind it is.
QString fallbackLabel(const Tour &tour, const Node &node)
{
    if (node.isLink()) {
        const Scene &destination = tour.sceneById(node.destId());
        // A link whose destination is not valid or has no name falls back to "Link".
        if (destination.isValid() && !destination.sceneName().isEmpty())
            return destination.sceneName();
        return QStringLiteral("Link");
    }
    if (node.isMedia())
        return QStringLiteral("Media");
    if (node.isMusic())
        return QStringLiteral("Music");
    return QStringLiteral("Information");
}

} // namespace

void ExportedNodeIcons::collect(const Tour &tour)
{
    // Starting empty lets the same object collect again without keeping names from the earlier
    // tour.
    m_names.clear();
    m_files.clear();
    m_problems.clear();
    for (const Scene &scene : tour.scenes()) {
        for (const Node &node : scene.nodes()) {
            const QString path = node.iconPath();
            // Unusable paths are in m_names too, so a bad file is read and reported once, for the
            // first node that shows it.
            if (path.isEmpty() || !shownInPage(node) || m_names.contains(path))
                continue;
            QByteArray bytes;
            QString why;
            const NodeIcon::Format format = NodeIcon::read(path, &bytes, &why);
            if (format == NodeIcon::Unreadable) {
                m_names.insert(path, QString());
                m_problems << QStringLiteral("The icon \"%1\" of the node \"%2\" in \"%3\" cannot be used (%4); "
                                             "the built-in marker is shown instead.")
                                  .arg(QDir::toNativeSeparators(path), node.title(), scene.sceneName(), why);
                continue;
            }
            const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
            // The name takes the first 16 of the hash's 64 hex digits, as in
            // "icons/0123456789abcdef.png".
            const QString name = QLatin1String(iconFolder) + QLatin1Char('/')
                + QString::fromLatin1(hash.left(HashLength)) + QLatin1Char('.') + NodeIcon::suffixOf(format);
            m_names.insert(path, name);
            // Two paths with equal content and format arrive at the same name; the second insert
            // puts the same bytes there again.
            m_files.insert(name, bytes);
        }
    }
}

QString ExportedNodeIcons::nameFor(const Node &node) const
{
    if (!shownInPage(node))
        return QString();
    // A path that was not collected gives an empty string, just like an unusable one.
    return m_names.value(node.iconPath());
}

QJsonObject ExportedNodeIcons::pageEntry(const Tour &tour, const Node &node) const
{
    const QString name = nameFor(node);
    if (name.isEmpty())
        return QJsonObject();
    const QString label = node.title().isEmpty() ? fallbackLabel(tour, node) : node.title();
    return QJsonObject{{QStringLiteral("image"), name},
                       {QStringLiteral("size"), node.iconSize()},
                       {QStringLiteral("label"), label}};
}

ResultCode ExportedNodeIcons::write(const QString &outputFolder, QString *failure) const
{
    // Without icons no folder is made.
    if (m_files.isEmpty())
        return Success;
    if (!RealFolder::make(outputFolder, QLatin1String(iconFolder)))
        return WriteFailed;
    for (auto it = m_files.constBegin(); it != m_files.constEnd(); ++it) {
        // The key already starts with "icons/", so it is joined to the output folder itself.
        const QString path = outputFolder + QLatin1Char('/') + it.key();
        const WholeFile::Status status = WholeFile::write(path, it.value());
        // A message the caller already holds is kept.
        if (status == WholeFile::DiskFull && failure && failure->isEmpty())
            *failure = diskFullMessage(path);
        // The first failure ends the loop; pictures written before it stay in place.
        if (status != WholeFile::Written)
            return WriteFailed;
    }
    return Success;
}
