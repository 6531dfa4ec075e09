#include "export/exportvalidation.h"

#include "model/tour.h"

QString exportValidationError(const Tour &tour, const QString &outputFolder)
{
    if (outputFolder.isEmpty())
        return QStringLiteral("Output Folder Not Defined.  Please configure in Tour/Properties");

    const QList<Scene> &scenes = tour.scenes();
    for (const Scene &scene : scenes) {
        if (!isUsableExportId(scene.exportId()))
            return QStringLiteral("The following scene name does not give a folder name of its own: ")
                + scene.sceneName();
    }
    for (const Scene &scene : scenes) {
        const QString id = scene.exportId();
        int count = 0;
        for (const Scene &other : scenes) {
            if (other.exportId() == id)
                ++count;
        }
        if (count != 1)
            return QStringLiteral("The follwing scene name exists multiple times: ") + scene.sceneName();
    }

    if (tour.title().isEmpty())
        return QStringLiteral("Tour Title Not Defined.  Please configure in Tour/Properties");

    bool startFound = false;
    for (const Scene &scene : scenes)
        startFound = startFound || scene.id() == tour.startingScene();
    if (!startFound)
        return QStringLiteral("Invalid Starting Scene.  Please configure in Tour/Properties");
    return QString();
}

bool isUsableExportId(const QString &exportId)
{
    return !exportId.isEmpty() && exportId != QLatin1String(".") && exportId != QLatin1String("..");
}

QString exportIdOfScene(const Tour &tour, const QString &sceneId)
{
    for (const Scene &scene : tour.scenes()) {
        if (scene.id() == sceneId)
            return scene.exportId();
    }
    return QString();
}
