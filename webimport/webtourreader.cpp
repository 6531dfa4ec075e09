/*
 * Finds the tour configuration in a folder, page or script and hands it to the Marzipano or
 * Pannellum reader, which fills a WebTour. readWebTour tries candidate files in order, and
 * readFile splits a page into code and markup, looks for a configuration there and then follows
 * the scripts it names. Patterns are matched against the code view, while values and objects are
 * cut from the original text at the same offsets, so both must stay equally long. A Context
 * carries what the page revealed down into its scripts. NotFound lets the search go on; Read and
 * Failed end it.
 */
#include "webimport/webtourreader.h"

#include "webimport/marzipanoreader.h"
#include "webimport/pannellumreader.h"
#include "webimport/scriptobject.h"
#include "webimport/tourfolder.h"
#include "webimport/webtour.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>

namespace {

// NotFound means the file holds no configuration and the next one may be tried. Failed means that
// reading broke off with an error set, and no other file is tried after it.
enum Found { NotFound, Read, Failed };

// Files a tour folder is searched for, in this order, before any other page.
const char *const folderCandidates[] = {"mtour.js",  "ptour.js",   "data.js",    "config.json",
                                        "tour.json", "index.html", "ptour.html", "mtour.html"};

// Scripts loaded from scripts (module imports) are followed this deep.
const int MaxScriptDepth = 3;

// What the editor writes at the top of its configurations.
const char *const GeneratorMark = "Vantora";

// Lists the viewers define; values in any other list are of the page's own and are
// neither read nor reported.
const char *const viewerLists[] = {"scenes",        "levels",   "linkHotspots", "infoHotspots",
                                   "mediaHotspots", "hotSpots", "cubeMap"};

// Handed to readFile by value: a script inherits what the page and the scripts above it revealed,
// but nothing it adds reaches its caller. readWebTour starts each candidate file with a fresh one.
struct Context {
    bool loadsMarzipano = false;
    bool loadsPannellum = false;
    QSet<QString> elementIds; // of the page, for the viewer's container
    // 0 for the candidate file itself, one more for each script followed from it.
    int depth = 0;
    // Files on the way here and those already searched from here, as paths relative to the tour
    // folder.
    QStringList visited;
};

// Adds the values left out of one literal to the tour's list, without those that sit in lists of
// the page's own.
void noteLeftOut(const ScriptObject::Literal &literal, const QString &file, WebTour &tour)
{
    // The count can exceed the entries kept; the difference is reported as a single line at the
    // end.
    int unnoted = literal.leftOutCount - literal.leftOut.size();
    for (const ScriptObject::LeftOut &leftOut : literal.leftOut) {
        bool inViewerData = true;
        for (int k = 0; k + 1 < leftOut.path.size() && inViewerData; ++k) {
            if (!leftOut.path.at(k + 1).startsWith(QLatin1Char('[')))
                continue;
            // A step followed by an index is a list, and its name must be one the viewers define.
            // The path scenes, [0], extras, [2] passes at scenes and fails at extras, so it is not
            // reported. A list directly inside a list fails too, as its own step is an index.
            inViewerData = false;
            for (const char *list : viewerLists)
                if (leftOut.path.at(k) == QLatin1String(list))
                    inViewerData = true;
        }
        if (inViewerData)
            tour.leftOut << ScriptObject::describe(leftOut, file);
    }
    if (unnoted > 0)
        tour.leftOut << QStringLiteral("%1: %2 more values are script, left out").arg(file).arg(unnoted);
}

// Only a plain file name in the tour's own folder is taken; anything else is no logo
// of ours.
void readOwnLogo(const QJsonObject &config, WebTour &tour)
{
    // A missing or mistyped value turns into an empty object and then an empty file name, which
    // the pattern below rejects.
    const QJsonObject logo = config.value(QStringLiteral("vantoraLogo")).toObject();
    const QString file = logo.value(QStringLiteral("file")).toString();
    static const QRegularExpression plainName(QStringLiteral("^vtlogo\\.(png|jpg|jpeg|svg)$"));
    if (!plainName.match(file).hasMatch())
        return;
    tour.logoFile = file;
    // 30 stands in when the size is missing or is not a whole number.
    tour.logoSize = logo.value(QStringLiteral("size")).toInt(30);
}

void markOwnExport(const QJsonObject &config, const QString &file, WebTour &tour)
{
    const bool marked = config.value(QStringLiteral("generator")).toString() == QLatin1String(GeneratorMark);
    const QString name = QFileInfo(file).fileName();
    // The two file names are enough to count as an own export, but escaped texts and the logo
    // depend on the generator mark alone.
    tour.ownExport = marked || name == QLatin1String("mtour.js") || name == QLatin1String("ptour.js");
    tour.escapedTexts = marked;
    if (marked)
        readOwnLogo(config, tour);
}

// Reads the literal itself or, when it merely points to another file, that file. The link is
// followed once: a "config" key in the linked file is not looked at here.
Found readPannellum(const ScriptObject::Literal &literal, bool editorExport, const TourFolder &folder,
                    const QString &file, WebTour &tour, QString &error)
{
    const QJsonObject &config = literal.object;
    // A page may only name the file that holds its configuration.
    const QString linked = config.value(QStringLiteral("config")).toString();
    // With any of these keys the object describes a scene or a tour itself, so its own content is
    // read and the link is ignored.
    if (!linked.isEmpty() && !config.contains(QStringLiteral("scenes")) && !config.contains(QStringLiteral("panorama"))
        && !config.contains(QStringLiteral("multiRes")) && !config.contains(QStringLiteral("cubeMap"))) {
        QByteArray bytes;
        if (!folder.readText(linked, bytes, error))
            return Failed;
        ScriptObject::Literal linkedLiteral;
        if (!ScriptObject::readWhole(QString::fromUtf8(bytes), folder.shown(linked), linkedLiteral, error))
            return Failed;
        // Set before the tour is read, because readWebTour puts this name in front of errors that
        // do not start with a quoted one.
        tour.configurationFile = folder.shown(linked);
        noteLeftOut(linkedLiteral, tour.configurationFile, tour);
        // QJsonObject sorts its keys, so the order in which the scenes were written has to come
        // from the literal. The linked file is read as a foreign tour, not as an export of the
        // editor.
        return readPannellumTour(linkedLiteral.object, linkedLiteral.keysInOrder({QStringLiteral("scenes")}), false,
                                 tour, error)
            ? Read
            : Failed;
    }
    tour.configurationFile = file;
    noteLeftOut(literal, file, tour);
    if (editorExport)
        markOwnExport(config, file, tour);
    // The key order is passed separately here too, since the JSON object has lost it.
    return readPannellumTour(config, literal.keysInOrder({QStringLiteral("scenes")}), editorExport, tour, error)
        ? Read
        : Failed;
}

Found readMarzipano(const ScriptObject::Literal &literal, const TourFolder &folder, const QString &file, WebTour &tour,
                    QString &error)
{
    tour.configurationFile = file;
    noteLeftOut(literal, file, tour);
    // Must come before the reader runs, so that it finds the export flags already set in the tour.
    markOwnExport(literal.object, file, tour);
    return readMarzipanoTour(literal.object, folder, tour, error) ? Read : Failed;
}

// One place in the code where a viewer configuration seems to start. Nothing is parsed yet;
// readText parses just the one that is chosen.
struct Candidate {
    enum Kind { AppData, Data, TourData, ViewerCall };
    Kind kind;
    int brace; // offset of the object's opening brace
    QString what; // as a note names it
};

// The text of the string literal whose opening quote is at `quote` in the code.
QString stringAt(const QString &text, const QString &code, int quote)
{
    // The closing quote is searched for in the code view and the content taken from the original
    // text. An unclosed string gives an empty result, the same as an empty one.
    const QChar mark = code.at(quote);
    const int end = code.indexOf(mark, quote + 1);
    return end < 0 ? QString() : text.mid(quote + 1, end - quote - 1);
}

// Lists possible configurations grouped by kind, not by their position in the file; chosen()
// therefore compares offsets itself.
QVector<Candidate> candidatesIn(const QString &text, const QString &code, const Context &context)
{
    // Matches APP_DATA alone or as a property of the global object. The lookbehind refuses longer
    // names such as myAPP_DATA and properties of other objects such as page.APP_DATA.
    static const QRegularExpression appData(
        QStringLiteral("(?:\\b(?:window|self|globalThis)\\s*\\.\\s*|(?<![\\w$.]))APP_DATA\\s*=\\s*\\{"));
    static const QRegularExpression data(QStringLiteral("\\b(?:var|let|const)\\s+data\\s*=\\s*\\{"));
    static const QRegularExpression tourData(
        QStringLiteral("(?:\\b(?:window|self|globalThis)\\s*\\.\\s*|(?<![\\w$.]))tourdata\\s*=\\s*\\{"));
    // The first argument may hold one level of parentheses, as in document.getElementById('pano'),
    // and the second must be an object literal. The limit of 200 pieces keeps an unfinished call
    // from being scanned far into the text.
    static const QRegularExpression viewerCall(QStringLiteral(
        "(?<![\\w$])pannellum\\s*\\.\\s*viewer\\s*\\(\\s*((?:[^,;{}()]|\\([^,;{}()]*\\)){1,200}?)\\s*,\\s*\\{"));
    // A variable called data is too common to count by itself. A data.js tried alone without the
    // word Marzipano gives nothing, but the same file counts when it is reached from a page that
    // loads marzipano.js.
    const bool marzipano = context.loadsMarzipano || code.contains(QLatin1String("Marzipano"));
    QVector<Candidate> found;
    const auto collect = [&](const QRegularExpression &expression, Candidate::Kind kind, const QString &what) {
        for (auto it = expression.globalMatch(code); it.hasNext();) {
            const QRegularExpressionMatch match = it.next();
            // Every pattern ends with the opening brace, so the last matched character is where
            // the object starts.
            Candidate candidate{kind, match.capturedEnd() - 1, what};
            if (kind == Candidate::ViewerCall) {
                const int argument = match.capturedStart(1);
                const QChar first = code.at(argument);
                // Only a container given as a string literal can be compared with the ids of the
                // page; for any other expression the plain description stays.
                if (first == QLatin1Char('\'') || first == QLatin1Char('"') || first == QLatin1Char('`'))
                    candidate.what = QStringLiteral("pannellum.viewer for \"%1\"").arg(stringAt(text, code, argument));
            }
            found.append(candidate);
            // Bounds the work on a text full of matches. The list is shared by the patterns, so
            // once it is past the limit each later one adds at most one match.
            if (found.size() > 1000)
                return;
        }
    };
    collect(appData, Candidate::AppData, QStringLiteral("APP_DATA"));
    if (marzipano)
        collect(data, Candidate::Data, QStringLiteral("var data"));
    collect(tourData, Candidate::TourData, QStringLiteral("tourdata"));
    collect(viewerCall, Candidate::ViewerCall, QStringLiteral("pannellum.viewer"));
    return found;
}

// The candidate the page uses: the last assignment of the viewer's data (it is what
// the variable ends up holding), or the viewer call whose container the page has.
int chosen(const QVector<Candidate> &candidates, const Context &context)
{
    // When both libraries are loaded, or neither is known to be, no kind is ruled out.
    const bool onlyPannellum = context.loadsPannellum && !context.loadsMarzipano;
    const bool onlyMarzipano = context.loadsMarzipano && !context.loadsPannellum;
    // The kind outranks the position: an APP_DATA is taken before a later tourdata. Position
    // decides only among candidates of the same kind.
    for (Candidate::Kind kind : {Candidate::AppData, Candidate::Data, Candidate::TourData}) {
        if ((onlyPannellum && kind != Candidate::TourData) || (onlyMarzipano && kind == Candidate::TourData))
            continue;
        int last = -1;
        for (int k = 0; k < candidates.size(); ++k)
            if (candidates.at(k).kind == kind && (last < 0 || candidates.at(k).brace > candidates.at(last).brace))
                last = k;
        if (last >= 0)
            return last;
    }
    // A page that loads only Marzipano cannot use a pannellum.viewer call.
    if (onlyMarzipano)
        return -1;
    int first = -1;
    for (int k = 0; k < candidates.size(); ++k) {
        const Candidate &candidate = candidates.at(k);
        if (candidate.kind != Candidate::ViewerCall)
            continue;
        // The container is taken back out of the description made in candidatesIn: from
        // pannellum.viewer for "pano" the part after the first quote is pano", and dropping the
        // last character leaves pano. Changing that wording breaks the match with the page's ids.
        const int quote = candidate.what.indexOf(QLatin1Char('"'));
        const QString container = quote < 0 ? QString() : candidate.what.mid(quote + 1).chopped(1);
        if (!container.isEmpty() && context.elementIds.contains(container))
            return k;
        // Kept as the fallback for when no call names an element of the page, which is also the
        // case when the container is made by script.
        if (first < 0)
            first = k;
    }
    return first;
}

// Reads the configuration held directly in this text, without following other files. NotFound
// makes readFile go on to the scripts.
Found readText(const QString &text, const QString &code, const QString &file, const TourFolder &folder,
               const Context &context, WebTour &tour, QString &error)
{
    const QVector<Candidate> candidates = candidatesIn(text, code, context);
    const int pick = chosen(candidates, context);
    if (pick < 0)
        return NotFound;
    const Candidate &candidate = candidates.at(pick);
    ScriptObject::Literal literal;
    QString why;
    // Parsed from the original text at the offset found in the code view. The error starts with
    // the quoted file name, so readWebTour does not add one again.
    if (!ScriptObject::readObject(text, candidate.brace, literal, why)) {
        error = QStringLiteral("\"%1\": the configuration cannot be read: %2").arg(file, why);
        return Failed;
    }
    if (candidates.size() > 1)
        tour.notes << QStringLiteral(
                          "\"%1\" holds %2 tour configurations; the one the page uses, %3 on line %4, is read")
                          .arg(file)
                          .arg(candidates.size())
                          .arg(candidate.what)
                          .arg(ScriptObject::lineAt(text, candidate.brace));
    if (candidate.kind == Candidate::AppData || candidate.kind == Candidate::Data)
        return readMarzipano(literal, folder, file, tour, error);
    // Only tourdata is treated as an export of the editor; a viewer call is read as a foreign
    // page.
    return readPannellum(literal, candidate.kind == Candidate::TourData, folder, file, tour, error);
}

Found readJson(const QString &text, const QString &file, const TourFolder &folder, WebTour &tour, QString &error)
{
    ScriptObject::Literal literal;
    if (!ScriptObject::readWhole(text, file, literal, error))
        return Failed;
    // Both viewers use the key "scenes": an array of them is read as Marzipano, while an object
    // keyed by scene id, or no such key, goes to the Pannellum reader. A JSON file thus never
    // yields NotFound.
    if (literal.object.value(QStringLiteral("scenes")).isArray())
        return readMarzipano(literal, folder, file, tour, error);
    return readPannellum(literal, false, folder, file, tour, error);
}

Found readFile(const QString &file, const TourFolder &folder, Context context, WebTour &tour, QString &error);

// Scripts and configuration files a page or script names, in the order it names them.
// Every search here goes once over the text: a page of a million unfinished tags or
// imports costs no more than its size.
QStringList namedFiles(const QString &text, const QString &code, const QString &markup)
{
    // The value stops at a query or fragment: src="js/app.js?v=3" gives js/app.js, which can be
    // looked up as a file.
    static const QRegularExpression source(QStringLiteral("\\ssrc\\s*=\\s*[\"']?([^\"'?#\\s>]+)"),
                                           QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression importWord(QStringLiteral("(?<![\\w$.])import\\b"));
    static const QRegularExpression standalone(QStringLiteral("pannellum\\.html?[?#]([^\"'>\\s]{0,2000})"),
                                               QRegularExpression::CaseInsensitiveOption);
    const int MaxTag = 4000;
    const int MaxImportHead = 200;
    QStringList names;
    // A script tag ends at its '>', or where the next tag starts when that comes first.
    int nextClose = -1;
    // nextClose and nextOpen only move forward. Searching anew from every tag would take quadratic
    // time on a text where the character hardly occurs.
    int nextOpen = -1;
    for (int at = markup.indexOf(QLatin1String("<script"), 0, Qt::CaseInsensitive); at >= 0;) {
        // Each is searched for again only once passed; "none" is the end of the text.
        if (nextClose < at) {
            nextClose = markup.indexOf(QLatin1Char('>'), at);
            if (nextClose < 0)
                nextClose = markup.size();
        }
        if (nextOpen <= at) {
            nextOpen = markup.indexOf(QLatin1Char('<'), at + 1);
            if (nextOpen < 0)
                nextOpen = markup.size();
        }
        const int end = qMin(nextClose, nextOpen);
        // A tag without src is an inline script and names no file.
        const QRegularExpressionMatch match = source.match(markup.mid(at, qMin(end - at, MaxTag)));
        if (match.hasMatch())
            names << match.captured(1);
        // Starts at least one character further on, so the loop moves forward whatever the end
        // was.
        at = markup.indexOf(QLatin1String("<script"), qMax(end, at + 1), Qt::CaseInsensitive);
    }
    // import … from "name", import "name", import("name")
    for (auto it = importWord.globalMatch(code); it.hasNext();) {
        const int from = it.next().capturedEnd();
        // Walks over what may stand between the word and its string, such as { a, b } from. Any
        // other character ends the attempt: import.meta stops at the dot and names nothing.
        for (int k = from; k < code.size() && k < from + MaxImportHead; ++k) {
            const QChar c = code.at(k);
            if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
                const QString name = stringAt(text, code, k);
                if (!name.isEmpty())
                    names << name;
                break;
            }
            if (!c.isLetterOrNumber() && !c.isSpace() && !QStringLiteral("_$*{},()").contains(c))
                break;
        }
    }
    // The viewer's own page, told which configuration to load.
    for (auto it = standalone.globalMatch(markup); it.hasNext();) {
        // For pannellum.htm#config=my%20tour.json&autoLoad=true the first parameter gives "my
        // tour.json" and the second is passed over. More than 7 characters means that something
        // follows "config=".
        const QStringList parameters = it.next().captured(1).split(QLatin1Char('&'));
        for (const QString &parameter : parameters)
            if (parameter.startsWith(QLatin1String("config=")) && parameter.size() > 7)
                names << QUrl::fromPercentEncoding(parameter.mid(7).section(QLatin1Char('#'), 0, 0).toUtf8());
    }
    return names;
}

// Records which viewer libraries the page loads, going by the file names of its scripts, and the
// ids of its elements. It has to run before readText, whose choice rests on both.
void learnPage(const QString &markup, const QStringList &names, Context &context)
{
    static const QRegularExpression id(QStringLiteral("\\sid\\s*=\\s*[\"']?([^\"'\\s>]+)"),
                                       QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : names) {
        const QString base = QFileInfo(name).fileName().toLower();
        context.loadsMarzipano = context.loadsMarzipano || base.contains(QLatin1String("marzipano"));
        context.loadsPannellum = context.loadsPannellum || base.contains(QLatin1String("pannellum"));
    }
    for (auto it = id.globalMatch(markup); it.hasNext() && context.elementIds.size() < 10000;)
        context.elementIds.insert(it.next().captured(1));
}

// Looks in one file and then, depth first, in the files it names. The first result other than
// NotFound is passed straight up, so a broken configuration is reported and not skipped.
Found readFile(const QString &file, const TourFolder &folder, Context context, WebTour &tour, QString &error)
{
    QByteArray bytes;
    if (!folder.readText(file, bytes, error))
        return Failed;
    const QString text = QString::fromUtf8(bytes);
    const QString shown = folder.shown(file);
    if (file.endsWith(QLatin1String(".json"), Qt::CaseInsensitive))
        return readJson(text, shown, folder, tour, error);
    const bool page = file.endsWith(QLatin1String(".html"), Qt::CaseInsensitive)
        || file.endsWith(QLatin1String(".htm"), Qt::CaseInsensitive);
    QString code;
    QString markup;
    if (page) {
        ScriptObject::PageParts parts = ScriptObject::pageParts(text);
        code = parts.code;
        markup = parts.markup;
    } else {
        code = ScriptObject::codeOnly(text);
    }
    // The markup is empty for a script, so there only imports can give names.
    const QStringList names = namedFiles(text, code, markup);
    if (page)
        learnPage(markup, names, context);
    // Entered before the named files are followed, so two modules that import each other do not
    // lead back here.
    context.visited << file;

    const Found found = readText(text, code, shown, folder, context, tour, error);
    // With a limit of 3, a page at depth 0 leads to scripts at depths 1, 2 and 3, and those at
    // depth 3 are searched but not followed.
    if (found != NotFound || context.depth >= MaxScriptDepth)
        return found;
    // A page (or a module) whose configuration is in a file it loads.
    for (const QString &name : names) {
        QString relative = name;
        if (relative.startsWith(QLatin1String("./")))
            relative.remove(0, 2);
        // Names are taken relative to the file that holds them: "./data.js" in js/main.js becomes
        // js/data.js, and "../data.js" there is cleaned to data.js. A file directly in the tour
        // folder has the path "." and needs no prefix.
        if (!QFileInfo(file).path().isEmpty() && QFileInfo(file).path() != QLatin1String("."))
            relative = QFileInfo(file).path() + QLatin1Char('/') + relative;
        relative = QDir::cleanPath(relative);
        QString unsafe;
        // Names that cannot be resolved, or are not in the folder, such as a library loaded from
        // the web, are passed over without an error; the reason in unsafe is dropped.
        if (context.visited.contains(relative) || folder.resolve(relative, unsafe).isEmpty()
            || !folder.exists(relative))
            continue;
        Context inner = context;
        ++inner.depth;
        const Found inScript = readFile(relative, folder, inner, tour, error);
        if (inScript != NotFound)
            return inScript;
        // Remembered for the remaining names, so a script named twice is searched once from here.
        context.visited << relative;
    }
    return NotFound;
}

} // namespace

// Entry point of the reader. On success root holds the absolute folder that the tour's file names
// are relative to; on failure error says why, and the tour may be partly filled.
bool readWebTour(const QString &path, QString &root, WebTour &tour, QString &error)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        error = QStringLiteral("\"%1\" does not exist").arg(path);
        return false;
    }
    // A file is read first; when it holds no configuration, its folder is searched as
    // if the folder had been given.
    root = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QStringList candidates;
    if (!info.isDir())
        candidates << info.fileName();
    for (const char *name : folderCandidates)
        candidates << QLatin1String(name);
    for (const QString &page :
         QDir(root).entryList({QStringLiteral("*.html"), QStringLiteral("*.htm")}, QDir::Files, QDir::Name))
        candidates << page;
    // Keeps the first of equal names, so the file that was given stays in front and index.html is
    // not read again as one of the other pages.
    candidates.removeDuplicates();
    const TourFolder folder(root);
    for (int i = 0; i < candidates.size(); ++i) {
        const QString &candidate = candidates.at(i);
        // A file the caller named is read without this check, so that a problem with it is
        // reported and not passed over.
        if ((info.isDir() || i > 0) && !folder.exists(candidate))
            continue;
        // Whatever an earlier candidate left behind is cleared before the next is tried.
        tour = WebTour();
        error.clear();
        switch (readFile(candidate, folder, Context(), tour, error)) {
        case Read:
            return true;
        // Ends the whole search: a damaged configuration in an early candidate is reported instead
        // of another file being imported in its place.
        case Failed:
            // Messages about the configuration's content name the file it came from.
            if (!tour.configurationFile.isEmpty() && !error.startsWith(QLatin1Char('"')))
                error = QStringLiteral("\"%1\": %2").arg(tour.configurationFile, error);
            // What was left out may be why: a list of scenes built by script.
            if (!tour.leftOut.isEmpty())
                error += QStringLiteral(" (%1%2)").arg(QStringList(tour.leftOut.mid(0, 3)).join(QStringLiteral("; ")),
                                                       tour.leftOut.size() > 3 ? QStringLiteral("; …") : QString());
            return false;
        case NotFound:
            break;
        }
    }
    // Reached when every candidate gave NotFound or did not exist. The wording tells whether a
    // folder or a file was given.
    error = info.isDir() ? QStringLiteral("no tour configuration found in the folder \"%1\"").arg(path)
                         : QStringLiteral("no tour configuration found in \"%1\" nor in its folder").arg(path);
    return false;
}
