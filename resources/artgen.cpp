// artgen: renders one drawing from resources/art into a PNG for the resource bundle.
//
//   artgen SOURCE.svg TARGET.png --size N [--set white|black] [--turn DEGREES] [--opacity F]
//
// The marker drawings are written once, in the white set's colours: #ffffff is the
// marker colour and #000000 its halo and shading. --set black swaps the two, so both
// sets share every shape and every opacity and can only ever differ in colour.
// --turn draws the picture turned clockwise about its centre; the link arrows are all
// the one upward arrow drawn this way. --opacity fades the finished picture as a whole,
// which keeps overlapping parts from showing through each other.

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QCoreApplication>
#include <QHash>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTextStream>

#include <cstdio>

namespace {

int fail(const QString &message)
{
    QTextStream(stderr) << "artgen: " << message << '\n';
    return 1;
}

// Colours of a marker set, keyed by the colour the drawing is written in.
QHash<QString, QString> setPalette(const QString &set)
{
    if (set == QLatin1String("white"))
        return {{"#ffffff", "#ffffff"}, {"#000000", "#000000"}};
    if (set == QLatin1String("black"))
        return {{"#ffffff", "#000000"}, {"#000000", "#ffffff"}};
    return {};
}

// Swaps every colour in one pass, so a swap never feeds into the next one. A colour
// outside the palette is an error: it would be the same in both sets and quietly break
// the rule that the sets differ only in colour.
bool recolour(QString &svg, const QHash<QString, QString> &palette, QString *stray)
{
    static const QRegularExpression colour(QStringLiteral("#[0-9a-fA-F]{6}\\b"));
    QString result;
    int last = 0;
    auto it = colour.globalMatch(svg);
    while (it.hasNext()) {
        const auto match = it.next();
        const QString from = match.captured().toLower();
        if (!palette.contains(from)) {
            *stray = match.captured();
            return false;
        }
        result += svg.midRef(last, match.capturedStart() - last);
        result += palette.value(from);
        last = match.capturedEnd();
    }
    result += svg.midRef(last);
    svg = result;
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // The drawings are paths only, so no fonts and no display are involved: a core
    // application is enough, and the build needs no window system.
    QCoreApplication app(argc, argv);

    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addPositionalArgument("source", "SVG drawing to render.");
    parser.addPositionalArgument("target", "PNG file to write.");
    const QCommandLineOption sizeOption("size", "Width and height in pixels.", "pixels");
    const QCommandLineOption setOption("set", "Marker colour set: white or black.", "set");
    const QCommandLineOption turnOption("turn", "Clockwise turn in degrees.", "degrees", "0");
    const QCommandLineOption opacityOption("opacity", "Opacity of the whole picture.", "factor", "1");
    parser.addOptions({sizeOption, setOption, turnOption, opacityOption});
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    if (files.size() != 2)
        return fail("expected a source drawing and a target file");
    bool ok = false;
    const int size = parser.value(sizeOption).toInt(&ok);
    if (!ok || size <= 0)
        return fail("--size needs a positive number of pixels");
    const double turn = parser.value(turnOption).toDouble(&ok);
    if (!ok)
        return fail("--turn needs a number of degrees");
    const double opacity = parser.value(opacityOption).toDouble(&ok);
    if (!ok || opacity <= 0.0 || opacity > 1.0)
        return fail("--opacity needs a factor above 0 and at most 1");

    QFile source(files.at(0));
    if (!source.open(QIODevice::ReadOnly))
        return fail(QString("cannot read %1").arg(source.fileName()));
    QString svg = QString::fromUtf8(source.readAll());

    if (parser.isSet(setOption)) {
        const QHash<QString, QString> palette = setPalette(parser.value(setOption));
        if (palette.isEmpty())
            return fail(QString("unknown colour set '%1'").arg(parser.value(setOption)));
        QString stray;
        if (!recolour(svg, palette, &stray))
            return fail(QString("%1 uses %2, which is not a marker colour").arg(source.fileName(), stray));
    }

    QSvgRenderer renderer(svg.toUtf8());
    if (!renderer.isValid())
        return fail(QString("%1 is not a drawing Qt can render").arg(source.fileName()));

    QImage picture(size, size, QImage::Format_ARGB32);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        painter.translate(size / 2.0, size / 2.0);
        painter.rotate(turn); // y points down, so a positive angle turns clockwise
        painter.translate(-size / 2.0, -size / 2.0);
        renderer.render(&painter, QRectF(0, 0, size, size));
    }

    QImage result = picture;
    if (opacity < 1.0) {
        result = QImage(size, size, QImage::Format_ARGB32);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        painter.setOpacity(opacity);
        painter.drawImage(0, 0, picture);
    }

    const QFileInfo target(files.at(1));
    QDir().mkpath(target.absolutePath());
    QImageWriter writer(target.absoluteFilePath(), "png");
    writer.setQuality(0); // PNG reads quality as zlib effort: 0 packs tightest, still lossless
    if (!writer.write(result))
        return fail(QString("cannot write %1: %2").arg(target.filePath(), writer.errorString()));
    return 0;
}
