// Project files from arbitrary bytes: loading never fails badly, and whatever a
// load gives back is saved and loaded again unchanged.

#include "fuzzsupport.h"
#include "model/tour.h"

#include <QFile>

namespace {

// Set once at start-up, before any input is tried, and shared by all of them.
QString folder;

// Compares exactly and by position, so a rounded angle or two swapped scenes count as a
// difference. A field left out here can change in a save without being noticed.
bool sameTour(const Tour &a, const Tour &b)
{
    if (a.title() != b.title() || a.author() != b.author() || a.startingScene() != b.startingScene()
        || a.startingSceneLat() != b.startingSceneLat() || a.startingSceneLon() != b.startingSceneLon()
        || a.autoRotate() != b.autoRotate() || a.sceneFade() != b.sceneFade() || a.compass() != b.compass()
        || a.autoLoad() != b.autoLoad() || a.debug() != b.debug() || a.scenes().size() != b.scenes().size())
        return false;
    // The sizes were found equal above, so the same index is valid in both tours; the nodes below
    // rely on the same check.
    for (int i = 0; i < a.scenes().size(); ++i) {
        const Scene &s = a.scenes().at(i);
        const Scene &t = b.scenes().at(i);
        if (s.id() != t.id() || s.imagePath() != t.imagePath() || s.sceneName() != t.sceneName()
            || s.northOffsetLon() != t.northOffsetLon() || s.nodes().size() != t.nodes().size())
            return false;
        for (int j = 0; j < s.nodes().size(); ++j) {
            const Node &n = s.nodes().at(j);
            const Node &m = t.nodes().at(j);
            if (n.id() != m.id() || n.type() != m.type() || n.lat() != m.lat() || n.lon() != m.lon()
                || n.arrivalLat() != m.arrivalLat() || n.arrivalLon() != m.arrivalLon() || n.title() != m.title()
                || n.description() != m.description() || n.destId() != m.destId() || n.url() != m.url())
                return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    folder = FuzzSupport::start(argc, argv) + QStringLiteral("/projects");
    QDir().mkpath(folder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzSupport::require;
    const QString input = folder + QStringLiteral("/input.vtp");
    const QString saved = folder + QStringLiteral("/saved.vtp");
    {
        // The inner block closes the file, which flushes it before the load opens it by name.
        QFile file(input);
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(reinterpret_cast<const char *>(data), qint64(size)) == qint64(size));
    }
    Tour loaded;
    // A refused input is a fair outcome; tours of more than 200 scenes are dropped before the save
    // and second load.
    if (!loaded.load(input) || loaded.scenes().size() > 200)
        return 0;

    // Marked modified without changing anything, so the save writes.
    const QString title = loaded.title();
    loaded.setTitle(title + QLatin1Char('#'));
    loaded.setTitle(title);
    // With the file of an earlier input gone, the second load can only read what this save wrote.
    QFile::remove(saved);
    require(loaded.save(saved));
    Tour again;
    require(again.load(saved));
    // Compares with the tour as loaded, not with the raw input, so a load may tidy values as long
    // as they then stay put.
    require(sameTour(loaded, again));
    return 0;
}
