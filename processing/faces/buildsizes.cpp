/*
 * Picks how much a source is enlarged and refuses sources whose enlarged picture or faces would
 * pass MapTranslation's limits.
 */
#include "processing/faces/buildsizes.h"

#include "processing/faces/facefolder.h"
#include "processing/maps/maptranslation.h"

int BuildSizes::upscaleFactor(int width, int height)
{
    // A 2000 x 1000 source gets 4, as 5 would make it 10000 wide. Larger sources still get 2.
    int n = 7;
    while ((qint64(n) * width > 8192 || qint64(n) * height > 4096) && n > 2)
        --n;
    return n;
}

bool BuildSizes::fit(qint64 width, qint64 height, bool preview)
{
    if (width <= 0 || height <= 0 || width > MapTranslation::MaxSourceSide || height > MapTranslation::MaxSourceSide)
        return false;
    const qint64 n = upscaleFactor(int(width), int(height));
    const qint64 faceSize = preview ? FaceFolder::PreviewSide : 3 * height;
    return n * width <= MapTranslation::MaxSourceSide && n * height <= MapTranslation::MaxSourceSide
        && faceSize <= MapTranslation::MaxFaceSize;
}
