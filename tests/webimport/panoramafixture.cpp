/*
 * Makes synthetic panoramas and measures how far a rebuilt one strays from its original. photoLike
 * turns each pixel into a direction and colours it from a sum of sine waves, so size and seed
 * alone decide the picture. colourAt goes the other way, from a direction to a blended colour, and
 * both measures rest on it. Since they compare by direction, the two images may differ in size.
 */
#include "panoramafixture.h"

#include <cmath>

namespace PanoramaFixture {

namespace {

const double Pi = 3.14159265358979323846;

// Takes a point on the unit sphere rather than a pixel, which closes the seam: longitudes -180 and
// 180 give the same point, and so does a whole row at a pole.
double channel(double x, double y, double z, int seed, int channelIndex)
{
    double value = 0.5;
    // Detail down to a few pixels of a 1024-pixel-wide panorama, weaker the finer it
    // is, as in photographs.
    double weight = 0.2;
    double k = 2;
    for (int octave = 0; octave < 10; ++octave, k *= 1.8) {
        const double a = std::sin(seed * 1.3 + channelIndex * 2.1 + octave * 0.7);
        const double b = std::cos(seed * 0.9 + channelIndex * 1.7 + octave * 1.9);
        value += weight * std::sin(k * (a * x + b * y + (1 - a * b) * z) + seed + octave);
        weight *= 0.72;
    }
    // The ten weights add up to about 0.69, so the sum around 0.5 can leave 0 to 1 and would then
    // spill out of an 8-bit channel.
    return qBound(0.0, value, 1.0);
}

} // namespace

QImage photoLike(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int row = 0; row < height; ++row) {
        // Dividing by height - 1 puts the first row at 90 degrees and the last at -90. Width and
        // height must be at least 2.
        const double lat = (0.5 - double(row) / (height - 1)) * Pi;
        for (int column = 0; column < width; ++column) {
            const double lon = (double(column) / (width - 1) - 0.5) * 2 * Pi;
            const double x = std::cos(lat) * std::sin(lon);
            const double y = std::sin(lat);
            const double z = std::cos(lat) * std::cos(lon);
            image.setPixel(column, row,
                           qRgb(int(255 * channel(x, y, z, seed, 0)), int(255 * channel(x, y, z, seed, 1)),
                                int(255 * channel(x, y, z, seed, 2))));
        }
    }
    return image;
}

QColor colourAt(const QImage &panorama, double lon, double lat)
{
    // Undoes photoLike's mapping: at width 361, longitude 0.5 gives fx = 180.5, halfway between
    // columns 180 and 181. Directions out of range stick to the edge and do not wrap.
    const double fx = qBound(0.0, (lon / 360.0 + 0.5) * (panorama.width() - 1), double(panorama.width() - 1));
    const double fy = qBound(0.0, (0.5 - lat / 180.0) * (panorama.height() - 1), double(panorama.height() - 1));
    const int x0 = int(fx), y0 = int(fy);
    const int x1 = qMin(x0 + 1, panorama.width() - 1), y1 = qMin(y0 + 1, panorama.height() - 1);
    const double tx = fx - x0, ty = fy - y0;
    const QRgb p[4] = {panorama.pixel(x0, y0), panorama.pixel(x1, y0), panorama.pixel(x0, y1), panorama.pixel(x1, y1)};
    auto mix = [&](int (*part)(QRgb)) {
        const double top = part(p[0]) * (1 - tx) + part(p[1]) * tx;
        const double bottom = part(p[2]) * (1 - tx) + part(p[3]) * tx;
        return int(std::lround(top * (1 - ty) + bottom * ty));
    };
    return QColor(mix(qRed), mix(qGreen), mix(qBlue));
}

// Samples sit half a degree off the multiples of five, with latitudes from -84.5 to 85.5.
int largestDifference(const QImage &original, const QImage &rebuilt)
{
    int largest = 0;
    for (int lat = -85; lat <= 85; lat += 5) {
        for (int lon = -180; lon < 180; lon += 5) {
            const QColor a = colourAt(original, lon + 0.5, lat + 0.5);
            const QColor b = colourAt(rebuilt, lon + 0.5, lat + 0.5);
            largest = qMax(largest,
                           qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue()))));
        }
    }
    return largest;
}

double psnr(const QImage &original, const QImage &rebuilt)
{
    double sum = 0;
    qint64 count = 0;
    for (int row = 0; row < original.height(); ++row) {
        const double lat = (0.5 - double(row) / (original.height() - 1)) * 180.0;
        for (int column = 0; column < original.width(); ++column) {
            const double lon = (double(column) / (original.width() - 1) - 0.5) * 360.0;
            const QRgb a = original.pixel(column, row);
            const QColor b = colourAt(rebuilt, lon, lat);
            const double dr = qRed(a) - b.red(), dg = qGreen(a) - b.green(), db = qBlue(a) - b.blue();
            sum += dr * dr + dg * dg + db * db;
            count += 3;
        }
    }
    const double mse = sum / count;
    // Equal images have no error and would divide by zero, so 99 stands for them. An mse of 65.025
    // gives 30 dB.
    return mse <= 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

} // namespace PanoramaFixture
