#ifndef SCENEVIEWWIDGET_H
#define SCENEVIEWWIDGET_H

#include "model/node.h"
#include "processing/face.h"

#include <QGLWidget>
#include <QList>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QPoint>
#include <QString>
#include <QVector>
#include <QVector2D>
#include <QVector3D>

class QOpenGLTexture;

// The panorama display: the six faces of the current scene drawn as the inside of a
// cube around the camera, with node markers, a compass on the floor and a crosshair.
class SceneViewWidget : public QGLWidget, protected QOpenGLFunctions
{
    Q_OBJECT
public:
    explicit SceneViewWidget(QWidget *parent = nullptr);
    ~SceneViewWidget() override;

    void setScene(const QList<Node> &nodes, const Face &face0, const Face &face1, const Face &face2,
                  const Face &face3, const Face &face4, const Face &face5);
    bool clearScene();
    void refresh();

    void setView(int lat, int lon);
    void setNorthOffset(int north);
    void setSelectedNode(const QString &id);
    int currentLat() const;
    int currentLon() const;

signals:
    void realBearingChanged(int lat, int lon);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

    // implementation members and helpers are up to the implementer
};

#endif
