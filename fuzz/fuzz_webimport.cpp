// Published tours from arbitrary bytes: the configuration text is one file of a small
// tour folder that also holds tiles, an equirectangular image and the viewers' script
// names. Reading never crashes, hangs or grows without bound; a tour that is read is
// imported as a whole, and what it gives holds together.
//
// An input's first line names the file it becomes (index.html, data.js, ptour.js,
// mtour.js, tour.json, config.json or app.mjs; data.js otherwise), the rest is its text.

#include "processing/jobprogress.h"
#include "fuzzsupport.h"
#include "model/tour.h"
#include "webimport/scriptobject.h"
#include "webimport/webtour.h"
#include "webimport/webtourimport.h"
#include "webimport/webtourreader.h"

#include <QFile>
#include <QImage>

namespace {

QString tourFolder;
QString outputFolder;

const char *const fileNames[] = {"index.html", "data.js",     "ptour.js", "mtour.js",
                                 "tour.json",  "config.json", "app.mjs"};
const char *const faceLetters[] = {"f", "r", "b", "l", "u", "d"};

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

void makeTourFolder()
{
    QImage tile(8, 8, QImage::Format_RGB32);
    for (int face = 0; face < 6; ++face) {
        tile.fill(qRgb(40 * face, 255 - 40 * face, 128));
        for (const QString &base : {QStringLiteral("tiles/a/"), QStringLiteral("a/"), QStringLiteral("tiles/b/")}) {
            for (int level = 0; level < 2; ++level) {
                const QString path = tourFolder + QLatin1Char('/') + base + QString::number(level) + QLatin1Char('/')
                    + QLatin1String(faceLetters[face]) + QStringLiteral("/0/0.jpg");
                QDir().mkpath(QFileInfo(path).absolutePath());
                FuzzSupport::require(tile.save(path));
            }
        }
    }
    QImage panorama(16, 8, QImage::Format_RGB32);
    panorama.fill(qRgb(10, 20, 30));
    QDir().mkpath(tourFolder + QStringLiteral("/img"));
    FuzzSupport::require(panorama.save(tourFolder + QStringLiteral("/img/360.jpg")));
    for (const char *name : {"marzipano.js", "pannellum.js", "js/pannellum.js"})
        FuzzSupport::require(writeFile(tourFolder + QLatin1Char('/') + QLatin1String(name), QByteArray("// viewer\n")));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    const QString scratch = FuzzSupport::start(argc, argv);
    tourFolder = scratch + QStringLiteral("/tour");
    outputFolder = scratch + QStringLiteral("/out");
    makeTourFolder();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzSupport::require;
    const QByteArray input(reinterpret_cast<const char *>(data), int(size));
    const int lineEnd = input.indexOf('\n');
    const QByteArray firstLine = lineEnd < 0 ? QByteArray() : input.left(lineEnd).trimmed();
    QString name = QStringLiteral("data.js");
    for (const char *known : fileNames)
        if (firstLine == known)
            name = QLatin1String(known);
    const QByteArray text = name == QLatin1String("data.js") && firstLine != "data.js" ? input : input.mid(lineEnd + 1);

    // The reader of object literals alone, at every brace of the text.
    const QString decoded = QString::fromUtf8(text);
    int braces = 0;
    for (int i = decoded.indexOf(QLatin1Char('{')); i >= 0 && braces < 8;
         i = decoded.indexOf(QLatin1Char('{'), i + 1), ++braces) {
        ScriptObject::Literal literal;
        QString error;
        if (ScriptObject::readObject(decoded, i, literal, error)) {
            require(literal.end > literal.start && literal.end <= decoded.size());
            require(literal.leftOut.size() <= ScriptObject::MaxLeftOutNoted);
            for (const QString &key : literal.keysInOrder({}))
                require(literal.object.contains(key));
        } else {
            require(!error.isEmpty());
        }
    }
    ScriptObject::keysInOrder(decoded, {QStringLiteral("scenes")});
    require(ScriptObject::codeOnly(decoded).size() == decoded.size());
    require(ScriptObject::pageParts(decoded).code.size() == decoded.size());

    // The whole import of the tour folder with this file in it.
    const QString file = tourFolder + QLatin1Char('/') + name;
    require(writeFile(file, text));
    QString root;
    WebTour tour;
    QString error;
    if (readWebTour(file, root, tour, error) && tour.scenes.size() <= 4) {
        QDir(outputFolder).removeRecursively();
        QDir().mkpath(outputFolder);
        JobProgress silent;
        WebTourImport import(silent);
        const QString project = outputFolder + QStringLiteral("/tour.vtp");
        if (import.run(file, project)) {
            Tour loaded;
            require(loaded.load(project));
            require(loaded.sceneCount() == tour.scenes.size());
        } else {
            require(!import.error().isEmpty());
        }
    } else if (!error.isEmpty()) {
        require(tour.scenes.isEmpty() || !error.isEmpty());
    }
    QFile::remove(file);
    return 0;
}
