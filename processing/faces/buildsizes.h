#ifndef BUILDSIZES_H
#define BUILDSIZES_H

#include <QtGlobal>

// The sizes a face build works at: how much a source is enlarged, and whether a
// source is small enough to build faces from at all.
class BuildSizes
{
public:
    // The factor n by which a build enlarges a width x height source.
    static int upscaleFactor(int width, int height);
    // Whether faces of that kind can be built from a width x height source.
    static bool fit(qint64 width, qint64 height, bool preview);
};

#endif
