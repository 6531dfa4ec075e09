#include "processing/files/pngencoder.h"

#include <png.h>

#include <csetjmp>

namespace {

struct Sink {
    QByteArray *out;
    const std::atomic<bool> *stop;
};

bool stopped(const Sink *sink)
{
    return sink->stop && sink->stop->load();
}

void appendBytes(png_structp png, png_bytep data, png_size_t length)
{
    Sink *sink = static_cast<Sink *>(png_get_io_ptr(png));
    if (stopped(sink) || length > png_size_t(INT_MAX - sink->out->size()))
        png_error(png, "encoding stopped");
    sink->out->append(reinterpret_cast<const char *>(data), int(length));
}

void flushNothing(png_structp) { }

// Errors and warnings end here instead of on standard error: a failure is told by
// the result, and the image's own data cannot cause a warning worth showing.
void ignoreWarning(png_structp, png_const_charp) { }

void jumpBack(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

// libpng reports a failure by jumping back to the setjmp below. Only trivially
// destructible objects live in this frame and in the callbacks it jumps over, so the
// jump skips no destructor; the caller, outside the jump, frees libpng's state.
bool encodeRows(png_structp png, png_infop info, const QImage &image, bool alpha, int level, Sink *sink)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_write_fn(png, sink, appendBytes, flushNothing);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8,
                 alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_UP);
    if (level >= 0)
        png_set_compression_level(png, level);
    // Fewer, larger pieces handed to the sink.
    png_set_compression_buffer_size(png, 1 << 16);
    png_write_info(png, info);

    // Rows are 32-bit pixels 0xAARRGGBB in the machine's byte order.
#if Q_BYTE_ORDER == Q_LITTLE_ENDIAN
    png_set_bgr(png);
    if (!alpha)
        png_set_filler(png, 0, PNG_FILLER_AFTER);
#else
    if (alpha)
        png_set_swap_alpha(png);
    else
        png_set_filler(png, 0, PNG_FILLER_BEFORE);
#endif
    for (int y = 0; y < image.height(); ++y) {
        if (stopped(sink))
            return false;
        // libpng copies each row before transforming it; the image is not written to.
        png_write_row(png, const_cast<png_bytep>(image.constScanLine(y)));
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool PngEncoder::encode(const QImage &image, QByteArray &out, int level, const std::atomic<bool> *stop)
{
    out.clear();
    if (image.isNull())
        return false;
    // 32-bit rows as they are; anything else (premultiplied, indexed, grey, 24-bit)
    // once converted, with the pixels' values unchanged.
    QImage rows = image;
    if (rows.format() != QImage::Format_RGB32 && rows.format() != QImage::Format_ARGB32)
        rows = rows.convertToFormat(rows.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    if (rows.isNull())
        return false;
    // Faces kept in memory after a build and faces read back from their files must
    // be the same images, format included.
    const bool alpha = rows.hasAlphaChannel();

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    Sink sink{&out, stop};
    const bool written = info && encodeRows(png, info, rows, alpha, level, &sink);
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!written)
        out.clear();
    return written;
}
