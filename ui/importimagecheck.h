#ifndef IMPORTIMAGECHECK_H
#define IMPORTIMAGECHECK_H

#include <QString>

class QWidget;

// Looks at an image before it becomes a scene. A file that is no readable image is
// refused with a message naming it; one that is not twice as wide as high (so not an
// equirectangular panorama) is imported only if the user says so. True: import it.
bool checkImportImage(QWidget *parent, const QString &fileName);

#endif
