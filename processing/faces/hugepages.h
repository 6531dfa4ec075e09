#ifndef HUGEPAGES_H
#define HUGEPAGES_H

#include <QImage>

// Asks the system to back a freshly allocated, not yet written image with large
// memory pages. Faces and upscaled panoramas are hundreds of megabytes read and
// written in an order that jumps between distant rows; with ordinary 4 KiB pages
// nearly every jump misses the address translation cache. Only a hint: where it is
// not supported nothing changes, and the pixels are the same either way.
void adviseHugePages(QImage &image);

#endif
