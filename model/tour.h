#ifndef TOUR_H
#define TOUR_H

#include "model/floorplan.h"
#include "model/scene.h"

#include <QList>
#include <QString>

// The tour being edited: tour-wide properties and the scenes in order.
class Tour
{
public:
    // Project files larger than this are refused unread; real ones are a few kilobytes.
    static constexpr qint64 MaxFileSize = 64 * 1024 * 1024;

    Tour();

    void reset();
    // The tour does not remember its file: whoever opens or saves it keeps the name
    // (the editor in its settings store, as the current project).
    bool load(const QString &fileName);
    bool save(const QString &fileName);

    QString title() const { return m_title; }
    QString author() const { return m_author; }
    QString startingScene() const { return m_startingScene; }
    int startingSceneLat() const { return m_startingSceneLat; }
    int startingSceneLon() const { return m_startingSceneLon; }
    int autoRotate() const { return m_autoRotate; }
    // Degrees per second an idle view turns in the exported tour, to the right when
    // positive; 0 keeps the view still.
    int autoRotateSpeed() const { return m_autoRotateSpeed; }
    int sceneFade() const { return m_sceneFade; }
    bool compass() const { return m_compass; }
    bool autoLoad() const { return m_autoLoad; }
    bool debug() const { return m_debug; }
    bool overwriteLibraryFiles() const { return m_overwriteLibraryFiles; }
    // The picture painted over the tripod on every scene's down face (an absolute
    // path; empty for none) and how many degrees across it covers.
    QString logoPath() const { return m_logoPath; }
    int logoSize() const { return m_logoSize; }
    static constexpr int DefaultLogoSize = 30;
    // The down face spans 90 degrees from edge to edge; a larger logo would be cut off.
    static constexpr int MinLogoSize = 1;
    static constexpr int MaxLogoSize = 90;
    static int boundedLogoSize(int degrees);

    void setTitle(const QString &title);
    void setAuthor(const QString &author);
    void setStartingScene(const QString &id, int lat, int lon);
    void setAutoRotate(int autoRotate);
    void setAutoRotateSpeed(int degreesPerSecond);
    void setSceneFade(int sceneFade);
    void setCompass(bool compass);
    void setAutoLoad(bool autoLoad);
    void setDebug(bool debug);
    void setOverwriteLibraryFiles(bool overwrite);
    void setLogo(const QString &path, int sizeDegrees);

    bool isModified() const;
    // Lets an undo history say whether the tour differs from its saved state: false
    // also lowers the flags of every scene and node, true marks the tour itself.
    void setModified(bool modified);
    int sceneCount() const { return m_scenes.count(); }
    Scene &scene(int index); // placeholder scene when out of range
    Scene &sceneById(const QString &id); // placeholder scene when not found
    const Scene &scene(int index) const;
    const Scene &sceneById(const QString &id) const;
    bool removeScene(const QString &id);
    QList<Scene> &scenes() { return m_scenes; }
    const QList<Scene> &scenes() const { return m_scenes; }
    // The floor plans, in the order the tour lists them.
    QList<FloorPlan> &plans() { return m_plans; }
    const QList<FloorPlan> &plans() const { return m_plans; }

private:
    QString m_title;
    QString m_author;
    QString m_startingScene;
    int m_startingSceneLat = 0;
    int m_startingSceneLon = 0;
    int m_autoRotate = 5000;
    int m_autoRotateSpeed = 0;
    int m_sceneFade = 2000;
    bool m_compass = false;
    bool m_autoLoad = true;
    bool m_debug = false;
    QString m_logoPath;
    int m_logoSize = DefaultLogoSize;
    Scene placeholderScene{true};
    QList<Scene> m_scenes;
    QList<FloorPlan> m_plans;
    bool modified = false;
    bool m_overwriteLibraryFiles = false;
};

#endif
