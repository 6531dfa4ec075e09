#ifndef IMPORTIMAGECHECK_H
#define IMPORTIMAGECHECK_H

#include <QString>

class QWidget;

// Looks at an image before it becomes a scene, with the same check the scene
// pipeline and the exporters make (PanoramaCheck). A file that check refuses is
// refused here with a message naming it; one whose shape is not a panorama's 2:1
// (within the check's tolerance) is imported only if the user says so.
// True: import it.
bool checkImportImage(QWidget *parent, const QString &fileName);

#endif
