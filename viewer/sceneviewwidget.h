#ifndef SCENEVIEWWIDGET_H
#define SCENEVIEWWIDGET_H

#include "model/node.h"
#include "processing/faces/face.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QMatrix4x4>
#include <QOpenGLFunctions>
#include <QOpenGLShaderProgram>
#include <QOpenGLWidget>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QVector>
#include <QVector2D>
#include <QVector3D>

#include <memory>

class QOpenGLTexture;
class TourDocument;

// The panorama display: the six faces of the current scene drawn as the inside of a
// cube around the camera, with node markers, a compass on the floor and a crosshair.
// The GL function table is a public base so that callers holding the widget can use it
// as their QOpenGLFunctions while its context is current. It draws into the frame
// buffer object that QOpenGLWidget composes into the window; grabFramebuffer() reads it.
class SceneViewWidget : public QOpenGLWidget, public QOpenGLFunctions
{
    Q_OBJECT
public:
    explicit SceneViewWidget(QWidget *parent = nullptr);
    ~SceneViewWidget() override;

    void setScene(const QList<Node> &nodes, const Face &face0, const Face &face1, const Face &face2, const Face &face3,
                  const Face &face4, const Face &face5);
    // A face as its texture takes it: flipped for OpenGL, in the texture's pixel format.
    // Safe on any thread, so the pictures of a scene to be shown are made ready off
    // the GUI thread.
    static QImage textureImage(const QImage &face);
    // As setScene, with the six faces (front, right, back, left, up, down) already
    // made by textureImage(): only the upload is left to the GUI thread.
    void setSceneTextures(const QList<Node> &nodes, const QVector<QImage> &textureImages);
    bool clearScene();
    void refresh();

    // The markers follow the nodes of this scene of the document: a node added,
    // removed, edited or undone there shows at once, and a scene deleted or a tour
    // replaced leaves no marker behind. The viewer keeps a copy of the nodes, so it
    // never reads the tour's own storage. An empty id shows no markers.
    void followNodes(const TourDocument *document, const QString &sceneId);
    QString followedSceneId() const { return nodesSceneId; }

    void setView(int lat, int lon);
    void setNorthOffset(int north);
    // The compass lies on the floor, where a logo painted over the tripod is; it is
    // left out while the faces shown carry one, so the logo is seen as visitors see it.
    void setCompassShown(bool shown);
    void setSelectedNode(const QString &id);
    int currentLat() const;
    int currentLon() const;

    // Dragging the view keeps the grabbed point under the cursor, as the exported
    // tours do. The classic drag turns the view the other way and much faster, for
    // those used to the editor's earlier feel.
    void setClassicDrag(bool classic);
    bool isClassicDrag() const { return classicDrag; }

    // Text of the last shader compile or link failure; empty while the shaders are fine.
    QString shaderErrorLog() const { return errorLog; }

    // Id of the node whose marker is drawn under a widget position, or empty. Where
    // markers overlap, the one whose centre is nearest wins.
    QString markerAt(const QPoint &pos) const;

signals:
    void realBearingChanged(int lat, int lon);
    // A left press on a node's marker.
    void nodePicked(const QString &id);
    // A node's marker dragged and let go: where it was dropped, in millidegrees.
    void nodeDragged(const QString &id, int lat, int lon);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void initializeGL() override;
    void resizeGL(int w, int h) override;
    void paintGL() override;

private:
    static constexpr int markerTextureCount = 24;
    static constexpr int cubeFaceCount = 6;

    void setDrawingState();
    void initShaders();
    void initGeometry(float size);
    void initTextures();
    static QMatrix4x4 modelMatrix(float a, float b, float distance, float scale, bool yawFirst);
    void drawQuad(QOpenGLTexture *texture, const QMatrix4x4 &model, bool withView);
    void drawCompass();
    void drawNodeMarkers();
    void drawCrosshair();

    // Hotspots under the mouse (sceneviewhotspots.cpp).
    bool pointedDirection(const QPoint &pos, QVector3D &direction) const;
    bool pressMarker(QMouseEvent *event);
    bool dragMarker(QMouseEvent *event);
    void showCursorFor(const QPoint &pos);
    void followGrabbedPoint(const QPoint &pos);

    // Nodes' own icons (sceneviewicons.cpp). A picture read from an icon file, or
    // none when the file cannot be used: its node then shows the built-in marker.
    struct IconPicture {
        bool usable = false;
        QSizeF natural; // the picture's own size, for its proportions
        QImage png;
        QByteArray svg;
    };
    const IconPicture &iconPicture(const QString &path) const;
    // Drops the pictures and textures read so far, so changed files are read again.
    void forgetIcons();
    // The node's marker square (or icon rectangle) at distance, spanning -0.5 .. 0.5.
    QMatrix4x4 markerModel(const Node &node, float yaw, float pitch, float distance) const;
    QOpenGLTexture *iconTexture(const QString &path, int pixels);
    void releaseIconTextures();

    // The document's node announcements (sceneviewnodes.cpp).
    void takeDocumentNodes();
    void followNodeChange(const QString &sceneId);

    static QOpenGLTexture *makeTexture(const QImage &image);
    static QImage markerImage(const char *path);
    static void deleteTexture(QOpenGLTexture *&texture);
    void deleteFaceTextures();
    void uploadFaceTextures();
    // The context goes when the widget moves to another window (and at the end): every
    // GL object made in it goes first, to be made again by the next initializeGL.
    void releaseGL();

    bool glReady = false;
    // initializeGL has run once: from then on the widget has shown a scene or none,
    // even while its context is being replaced.
    bool glStarted = false;
    float viewLat = 0.0f;
    float viewLon = 0.0f;

    // Made in initializeGL, in the context it belongs to.
    std::unique_ptr<QOpenGLShaderProgram> program;
    const char *const mvpUniformName = "modelViewProjectionMat4Uniform";
    const char *const vertexAttributeName = "vertexCoordinatesVec4Attribute";
    const char *const textureCoordAttributeName = "textureCoordinatesVec2Attribute";
    const char *const samplerUniformName = "textureDataSampler2DUniform";
    QString errorLog;

    QMatrix4x4 viewMatrix;
    QMatrix4x4 projectionMatrix;
    QVector<QVector3D> vertices;
    QVector<QVector2D> textureCoords;

    QOpenGLTexture *nodeTextures[markerTextureCount] = {};
    QOpenGLTexture *faceTextures[cubeFaceCount] = {};
    // The shown faces as uploaded (mirrored), kept to upload again into a new context.
    QImage faceImages[cubeFaceCount];
    bool facesSet = false;
    QOpenGLTexture *crosshairTexture = nullptr;
    QOpenGLTexture *compassTexture = nullptr;
    QOpenGLTexture *selectedTexture = nullptr;

    mutable QHash<QString, IconPicture> iconPictures;
    // Per file and size in device pixels, made in the current context.
    QHash<QString, QOpenGLTexture *> iconTextures;
    bool iconTexturesStale = false;

    // The shown scene's nodes, a copy kept in step with the document they come from.
    QList<Node> nodes;
    QPointer<const TourDocument> nodesDocument;
    QString nodesSceneId;
    QString selectedNodeId;
    int northOffset = 0;
    bool compassShown = true;

    QPoint dragStartPos;
    float dragStartLat = 0.0f;
    float dragStartLon = 0.0f;
    bool classicDrag = false;
    // The world direction under the mouse when it was pressed.
    QVector3D grabDirection;
    bool grabValid = false;

    // A press on a marker moves its node instead of the view. The dragged marker is
    // drawn where the mouse takes it; the node itself changes only when it is let go.
    QString pressedNodeId;
    bool markerMoving = false;
    int pressedNodeLat = 0;
    int pressedNodeLon = 0;
    QVector3D pressDirection;
    int draggedLat = 0;
    int draggedLon = 0;

    int viewportWidth = 10;
    int viewportHeight = 10;
};

#endif
