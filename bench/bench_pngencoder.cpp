// Face PNG writing: PngEncoder (the program's only PNG writer) beside Qt's own PNG
// writer, on a photo-like face or on a face file given, and PngEncoder on the same
// face held without alpha (RGB32), which it writes as RGB. Prints CPU time, wall time
// and file size of each, and whether the pixels read back are the same. A benchmark,
// not a test: it checks nothing.
//
//   bench_pngencoder [FACE.png | SIDE]     a face file, or a synthetic face SIDE pixels
//                                          square (default 4096)

#include "processing/files/pngencoder.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QImageWriter>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

double cpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + now.tv_nsec / 1e9;
}

// Smooth value noise over several octaves, stored as JPEG and read back: the grain
// and block edges of a photograph rather than flat areas that compress unrealistically.
QImage photoLikeFace(int side)
{
    QImage image(side, side, QImage::Format_ARGB32);
    const auto lattice = [](int x, int y, int salt) {
        quint32 h = quint32(x) * 374761393u + quint32(y) * 668265263u + quint32(salt) * 2246822519u;
        h = (h ^ (h >> 13)) * 1274126177u;
        return double((h ^ (h >> 16)) & 0xffff) / 65535.0;
    };
    const auto noise = [&](double x, double y, int salt) {
        const int x0 = int(std::floor(x));
        const int y0 = int(std::floor(y));
        const double fx = x - x0;
        const double fy = y - y0;
        const double top = lattice(x0, y0, salt) * (1 - fx) + lattice(x0 + 1, y0, salt) * fx;
        const double bottom = lattice(x0, y0 + 1, salt) * (1 - fx) + lattice(x0 + 1, y0 + 1, salt) * fx;
        return top * (1 - fy) + bottom * fy;
    };
    for (int y = 0; y < side; ++y) {
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < side; ++x) {
            double channel[3];
            for (int c = 0; c < 3; ++c) {
                double sum = 0;
                double scale = 512.0;
                double weight = 0.5;
                for (int octave = 0; octave < 6; ++octave, scale /= 2.5, weight /= 1.8)
                    sum += weight * noise(x / scale, y / scale, c * 7 + octave);
                channel[c] = qBound(0.0, sum * 255.0, 255.0);
            }
            line[x] = qRgb(int(channel[0]), int(channel[1]), int(channel[2]));
        }
    }
    QBuffer jpeg;
    jpeg.open(QIODevice::WriteOnly);
    image.save(&jpeg, "JPEG", 90);
    return QImage::fromData(jpeg.data(), "JPEG").convertToFormat(QImage::Format_ARGB32);
}

bool samePixels(const QImage &a, const QByteArray &png)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32) == a;
}

void measure(const char *name, const QImage &face, const std::function<QByteArray()> &encode)
{
    // The best of three: the machine is shared, and the least disturbed run is the
    // one that tells the cost.
    double bestCpu = 1e9;
    double bestWall = 1e9;
    QByteArray bytes;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer wall;
        wall.start();
        const double cpu = cpuSeconds();
        bytes = encode();
        bestCpu = qMin(bestCpu, cpuSeconds() - cpu);
        bestWall = qMin(bestWall, wall.nsecsElapsed() / 1e9);
    }
    std::printf("  %-36s cpu %6.2f s   wall %6.2f s   %7.1f MiB   %s\n", name, bestCpu, bestWall,
                bytes.size() / 1048576.0, samePixels(face, bytes) ? "same pixels" : "PIXELS DIFFER");
    std::fflush(stdout);
}

QByteArray qtPng(const QImage &face, int compression)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setCompression(compression);
    writer.write(face);
    return buffer.data();
}

QByteArray ourPng(const QImage &face, int level)
{
    QByteArray bytes;
    PngEncoder::encode(face, bytes, level);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QString argument = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    bool isSide = false;
    const int side = argument.isEmpty() ? 4096 : argument.toInt(&isSide);
    const QImage face =
        !argument.isEmpty() && !isSide ? QImage(argument).convertToFormat(QImage::Format_ARGB32) : photoLikeFace(side);
    if (face.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(argument));
        return 1;
    }
    std::printf("PNG encoding of a %dx%d face (%s), one thread:\n", face.width(), face.height(),
                !argument.isEmpty() && !isSide ? qPrintable(argument) : "synthetic, photo-like");
    // Qt's compression 11 is zlib level 1, the level full-size faces were written at.
    measure("Qt writer, zlib level 1", face, [&] { return qtPng(face, 11); });
    measure("PngEncoder, zlib level 1, Up filter", face, [&] { return ourPng(face, PngEncoder::FastestLevel); });
    // An opaque face held as RGB32 is written without its alpha channel.
    const QImage opaque = face.convertToFormat(QImage::Format_RGB32);
    measure("PngEncoder, zlib level 1, Up, RGB", face, [&] { return ourPng(opaque, PngEncoder::FastestLevel); });
    measure("Qt writer, zlib default", face, [&] { return qtPng(face, -1); });
    measure("PngEncoder, zlib default, Up filter", face, [&] { return ourPng(face, PngEncoder::DefaultLevel); });
    return 0;
}
