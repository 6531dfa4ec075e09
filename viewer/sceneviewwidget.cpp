#include "viewer/sceneviewwidget.h"

#include "model/nodetype.h"
#include "viewer/logging.h"

#include <QImage>
#include <QOpenGLContext>
#include <QOpenGLTexture>
#include <QSurfaceFormat>

SceneViewWidget::SceneViewWidget(QWidget *parent)
    : QOpenGLWidget(parent)
{
    // Faces and markers are depth tested, as the old GL widget's default format did.
    QSurfaceFormat surface = format();
    surface.setDepthBufferSize(24);
    setFormat(surface);
    // Hovering shows what a press would do: move a marker or turn the view.
    setMouseTracking(true);
    setCursor(Qt::OpenHandCursor);
}

SceneViewWidget::~SceneViewWidget()
{
    clearScene();
    // The base class destroys the context after this destructor: it must not call
    // back into what is gone by then.
    if (context())
        disconnect(context(), &QOpenGLContext::aboutToBeDestroyed, this, nullptr);
    releaseGL();
}

void SceneViewWidget::releaseGL()
{
    // Textures and the program can only be released with their context current.
    const bool current = context() && context()->isValid();
    if (current)
        makeCurrent();
    glReady = false;
    deleteTexture(selectedTexture);
    deleteTexture(compassTexture);
    deleteTexture(crosshairTexture);
    for (QOpenGLTexture *&texture : nodeTextures)
        deleteTexture(texture);
    releaseIconTextures();
    deleteFaceTextures();
    program.reset();
    if (current)
        doneCurrent();
}

void SceneViewWidget::uploadFaceTextures()
{
    for (int i = 0; i < cubeFaceCount; ++i) {
        deleteTexture(faceTextures[i]);
        if (facesSet)
            faceTextures[i] = makeTexture(faceImages[i]);
    }
}

void SceneViewWidget::setScene(const QList<Node> &nodes, const Face &face0, const Face &face1, const Face &face2,
                               const Face &face3, const Face &face4, const Face &face5)
{
    const Face *faces[cubeFaceCount] = {&face0, &face1, &face2, &face3, &face4, &face5};
    QVector<QImage> images;
    for (const Face *face : faces)
        images << textureImage(*face);
    setSceneTextures(nodes, images);
}

QImage SceneViewWidget::textureImage(const QImage &face)
{
    return face.mirrored(false, true).convertToFormat(QImage::Format_RGBA8888);
}

void SceneViewWidget::setSceneTextures(const QList<Node> &nodes, const QVector<QImage> &textureImages)
{
    for (int i = 0; i < cubeFaceCount; ++i)
        faceImages[i] = i < textureImages.size() ? textureImages.at(i) : QImage();
    facesSet = true;
    // Uploaded now when the view has its context; otherwise by initializeGL.
    if (glReady) {
        makeCurrent();
        uploadFaceTextures();
        doneCurrent();
    } else {
        qCDebug(lcViewer, "SceneViewWidget::setScene: no OpenGL context yet, the faces are shown once it exists");
    }
    // Shown as given; followNodes keeps them in step with a document from here on.
    this->nodes = nodes;
    forgetIcons();
    nodesSceneId.clear();
    pressedNodeId.clear();
    markerMoving = false;
    viewLat = 0.0f;
    viewLon = 0.0f;
    northOffset = 0;
    selectedNodeId.clear();
    update();
}

bool SceneViewWidget::clearScene()
{
    nodes.clear();
    nodesSceneId.clear();
    selectedNodeId.clear();
    pressedNodeId.clear();
    markerMoving = false;
    if (!glStarted)
        return false;
    // Between two contexts (a move to another window) there is nothing to delete.
    if (glReady) {
        makeCurrent();
        deleteFaceTextures();
        doneCurrent();
    }
    for (QImage &image : faceImages)
        image = QImage();
    facesSet = false;
    northOffset = 0;
    return true;
}

void SceneViewWidget::refresh()
{
    update();
}

void SceneViewWidget::initializeGL()
{
    // Runs again with a new context after the widget moved to another window.
    initializeOpenGLFunctions();
    connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, &SceneViewWidget::releaseGL,
            Qt::UniqueConnection);
    glReady = true;
    glStarted = true;

    setDrawingState();
    errorLog.clear();
    program.reset(new QOpenGLShaderProgram);
    initShaders();
    initGeometry(1.0f);
    initTextures();
    uploadFaceTextures();
}

void SceneViewWidget::setDrawingState()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glClearColor(0.8f, 0.8f, 0.8f, 1.0f);
}

void SceneViewWidget::initShaders()
{
    if (!program->addCacheableShaderFromSourceFile(QOpenGLShader::Vertex, QStringLiteral(":/shaders/vshader.vsh"))) {
        errorLog = QStringLiteral("VShader: ") + program->log();
        close();
        return;
    }
    if (!program->addCacheableShaderFromSourceFile(QOpenGLShader::Fragment,
                                                   QStringLiteral(":/shaders/fshader.fsh"))) {
        errorLog = QStringLiteral("FShader: ") + program->log();
        close();
        return;
    }
    if (!program->link()) {
        errorLog = QStringLiteral("Link: ") + program->log();
        close();
        return;
    }
}

void SceneViewWidget::initGeometry(float size)
{
    const float h = size / 2.0f;
    // Two counter-clockwise triangles facing +z. The images are uploaded mirrored
    // top to bottom, so texture row 0 (image bottom) sits at -y.
    vertices.clear();
    textureCoords.clear();
    vertices << QVector3D(-h, h, 0.0f) << QVector3D(-h, -h, 0.0f) << QVector3D(h, -h, 0.0f) << QVector3D(h, -h, 0.0f)
             << QVector3D(h, h, 0.0f) << QVector3D(-h, h, 0.0f);
    textureCoords << QVector2D(0.0f, 1.0f) << QVector2D(0.0f, 0.0f) << QVector2D(1.0f, 0.0f) << QVector2D(1.0f, 0.0f)
                  << QVector2D(1.0f, 1.0f) << QVector2D(0.0f, 1.0f);
}

QImage SceneViewWidget::markerImage(const char *path)
{
    const QImage image(QString::fromLatin1(path));
    if (image.isNull())
        return image;
    return image.scaled(200, 200, Qt::IgnoreAspectRatio, Qt::FastTransformation).mirrored(false, true);
}

void SceneViewWidget::initTextures()
{
    deleteTexture(crosshairTexture);
    crosshairTexture = makeTexture(QImage(QStringLiteral(":/texture/crosshairs-black.png")));

    deleteTexture(compassTexture);
    compassTexture = makeTexture(QImage(QStringLiteral(":/texture/compass.png")).mirrored(false, true));

    deleteTexture(selectedTexture);
    selectedTexture = makeTexture(markerImage(":/texture/selected.png"));

    for (int i = 0; i < markerTextureCount; ++i) {
        deleteTexture(nodeTextures[i]);
        nodeTextures[i] = makeTexture(markerImage(nodeTypeTexture(i)));
    }
}

QOpenGLTexture *SceneViewWidget::makeTexture(const QImage &image)
{
    // A picture that failed to load still gets a (storage-less) texture object, so that
    // drawing carries on exactly as with a real one.
    // Minified to the nearest texel, a texture never reads its mipmaps: none are made,
    // which spares the GUI thread their computation each time a scene is shown.
    auto *texture = image.isNull() ? new QOpenGLTexture(QOpenGLTexture::Target2D)
                                   : new QOpenGLTexture(image, QOpenGLTexture::DontGenerateMipMaps);
    texture->setMinificationFilter(QOpenGLTexture::Nearest);
    texture->setMagnificationFilter(QOpenGLTexture::Linear);
    texture->setWrapMode(QOpenGLTexture::Repeat);
    return texture;
}

void SceneViewWidget::deleteTexture(QOpenGLTexture *&texture)
{
    delete texture;
    texture = nullptr;
}

void SceneViewWidget::deleteFaceTextures()
{
    for (QOpenGLTexture *&texture : faceTextures)
        deleteTexture(texture);
}

void SceneViewWidget::resizeGL(int w, int h)
{
    if (!glReady)
        return;
    viewportWidth = w;
    viewportHeight = h;
    projectionMatrix.setToIdentity();
    projectionMatrix.perspective(70.0f, float(w) / float(h), 1.0f, 60.0f);
    glViewport(0, 0, w, h);
}

QMatrix4x4 SceneViewWidget::modelMatrix(float a, float b, float distance, float scale, bool yawFirst)
{
    QMatrix4x4 yaw;
    yaw.rotate(-a, 0.0f, 1.0f, 0.0f);
    QMatrix4x4 pitch;
    pitch.rotate(b, 1.0f, 0.0f, 0.0f);
    QMatrix4x4 result = yawFirst ? yaw * pitch : pitch * yaw;
    result.translate(0.0f, 0.0f, -distance);
    result.scale(scale);
    return result;
}

void SceneViewWidget::drawQuad(QOpenGLTexture *texture, const QMatrix4x4 &model, bool withView)
{
    if (!texture || !glReady || !program)
        return;
    if (!program->bind())
        return;
    texture->bind(0);
    const QMatrix4x4 mvp = withView ? projectionMatrix * viewMatrix * model : projectionMatrix * model;
    program->setUniformValue(mvpUniformName, mvp);
    program->setUniformValue(samplerUniformName, 0);
    program->setAttributeArray(textureCoordAttributeName, textureCoords.constData());
    program->setAttributeArray(vertexAttributeName, vertices.constData());
    program->enableAttributeArray(textureCoordAttributeName);
    program->enableAttributeArray(vertexAttributeName);
    glDrawArrays(GL_TRIANGLES, 0, vertices.size());
    program->disableAttributeArray(vertexAttributeName);
    program->disableAttributeArray(textureCoordAttributeName);
    program->release();
}

void SceneViewWidget::paintGL()
{
    if (!glReady)
        return;
    // The context is the widget's own, but Qt composes the widget with it too: the
    // state is set for every frame rather than trusted from initializeGL.
    setDrawingState();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // Each face is 40.1 units wide at distance 20, so it reaches a little past the
    // cube's edges and no background shows along the seams.
    static const float faceAngles[cubeFaceCount][2] = {{0.0f, 0.0f},   {90.0f, 0.0f}, {180.0f, 0.0f},
                                                       {-90.0f, 0.0f}, {0.0f, 90.0f}, {0.0f, -90.0f}};
    for (int i = 0; i < cubeFaceCount; ++i)
        drawQuad(faceTextures[i], modelMatrix(faceAngles[i][0], faceAngles[i][1], 20.0f, 40.1f, false), true);

    drawCompass();
    drawNodeMarkers();
    drawCrosshair();
}
