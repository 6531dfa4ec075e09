/*
 * Advises the kernel on the whole 2 MiB blocks inside an image's pixel buffer.
 */
#include "processing/faces/hugepages.h"

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

void adviseHugePages(QImage &image)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    const quintptr hugePage = 2 * 1024 * 1024;
    if (image.isNull() || image.sizeInBytes() < qsizetype(4 * hugePage))
        return;
    // constBits: no detach. The image's own buffer is only advised, never written here.
    const quintptr begin = reinterpret_cast<quintptr>(image.constBits());
    const quintptr end = begin + quintptr(image.sizeInBytes());
    // Start rounds up and end rounds down, leaving out partly covered blocks: a buffer from 3 to
    // 13 MiB is advised from 4 to 12.
    const quintptr first = (begin + hugePage - 1) & ~(hugePage - 1);
    const quintptr last = end & ~(hugePage - 1);
    if (last > first)
        madvise(reinterpret_cast<void *>(first), last - first, MADV_HUGEPAGE);
#else
    Q_UNUSED(image)
#endif
}
