#ifndef CUBESTRIP_H
#define CUBESTRIP_H

#include "processing/resultcode.h"

#include <QImage>
#include <QString>

// The preview strip: six face images, each scaled to size by size, stacked in `order`.
class CubeStrip
{
public:
    static ResultCode write(const QImage faces[6], int size, const int order[6], const QString &path);
};

#endif
