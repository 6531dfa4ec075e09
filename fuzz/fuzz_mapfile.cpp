// Translation map files from arbitrary bytes: a face built from a map file that is
// damaged, cut short or lying in its header ends with a result code, never reads
// or writes outside the source image or the face.

#include "fuzzsupport.h"
#include "processing/faces/face.h"
#include "processing/maps/maptranslation.h"

#include <QFile>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::start(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using FuzzSupport::require;
    if (size < 4)
        return 0;
    // The first bytes choose the sizes the map is asked for; the rest is both files.
    const int face = data[0] % 6;
    const int width = 1 + data[1] % 64;
    const int height = 1 + data[2] % 32;
    const int faceSize = 1 + data[3] % 16;
    QByteArray contents(reinterpret_cast<const char *>(data + 4), int(size) - 4);
    // With the top bit of the first byte set the file has the length a map of these
    // sizes has, so the header and the entries are what is tried.
    if (data[0] & 0x80)
        contents.resize(int(MapTranslation::fileLength(faceSize)));

    MapTranslation map;
    for (int kind : {0, 4}) {
        QFile file(map.fileName(kind, width, height, faceSize));
        require(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        require(file.write(contents) == contents.size());
    }
    QImage source(width, height, QImage::Format_RGB32);
    source.fill(Qt::darkCyan);
    Face built;
    const ResultCode result = built.build(map, source, face, faceSize);
    require(result == Success || result == InvalidMapTranslation || result == InputNotDefined);
    if (result == Success)
        require(built.size() == QSize(faceSize, faceSize));
    return 0;
}
