// Nodes' own icons: the author's PNG or SVG picture drawn in place of the built-in
// marker, as many screen pixels across as the node asks, whatever the window's size.
// SVG pictures are rendered at the size they are shown, so they stay sharp. A file
// that cannot be read leaves the node with its built-in marker.

#include "viewer/sceneviewwidget.h"

#include "model/nodeicon.h"

#include <QBuffer>
#include <QImageReader>
#include <QOpenGLTexture>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>

namespace {

// Half the vertical field of view of the projection (resizeGL), in radians.
const double halfFieldOfView = 35.0 * 3.14159265358979323846 / 180.0;
constexpr float markerDistance = 19.0f;
constexpr float markerScale = 3.0f;

} // namespace

const SceneViewWidget::IconPicture &SceneViewWidget::iconPicture(const QString &path) const
{
    auto found = iconPictures.constFind(path);
    if (found != iconPictures.constEnd())
        return found.value();
    IconPicture picture;
    QByteArray bytes;
    const NodeIcon::Format format = NodeIcon::read(path, &bytes);
    if (format == NodeIcon::Png) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        picture.png = reader.read();
        picture.natural = picture.png.size();
    } else if (format == NodeIcon::Svg) {
        QSvgRenderer renderer(bytes);
        if (renderer.isValid()) {
            picture.svg = bytes;
            picture.natural = renderer.viewBoxF().size();
            if (picture.natural.isEmpty())
                picture.natural = renderer.defaultSize();
        }
    }
    picture.usable = !picture.natural.isEmpty() && (!picture.png.isNull() || !picture.svg.isEmpty());
    return iconPictures.insert(path, picture).value();
}

void SceneViewWidget::forgetIcons()
{
    iconPictures.clear();
    iconTexturesStale = true;
}

QMatrix4x4 SceneViewWidget::markerModel(const Node &node, float yaw, float pitch, float distance) const
{
    if (node.iconPath().isEmpty() || height() <= 0)
        return modelMatrix(yaw, pitch, distance, markerScale, true);
    const IconPicture &picture = iconPicture(node.iconPath());
    if (!picture.usable)
        return modelMatrix(yaw, pitch, distance, markerScale, true);
    // The longer side is iconSize pixels on screen: the view's height spans
    // 2 d tan(35 degrees) units at distance d.
    const double unitsPerPixel = 2.0 * double(markerDistance) * std::tan(halfFieldOfView) / double(height());
    const double longer = node.iconSize() * unitsPerPixel;
    const QSizeF natural = picture.natural;
    const double across = natural.width() >= natural.height() ? longer : longer * natural.width() / natural.height();
    const double high = natural.width() >= natural.height() ? longer * natural.height() / natural.width() : longer;
    QMatrix4x4 model = modelMatrix(yaw, pitch, distance, 1.0f, true);
    model.scale(float(across), float(high), 1.0f);
    return model;
}

QOpenGLTexture *SceneViewWidget::iconTexture(const QString &path, int pixels)
{
    if (iconTexturesStale)
        releaseIconTextures();
    const QString key = QString::number(pixels) + QLatin1Char(':') + path;
    auto found = iconTextures.constFind(key);
    if (found != iconTextures.constEnd())
        return found.value();
    const IconPicture &picture = iconPicture(path);
    QImage image;
    if (picture.usable) {
        const QSize size = picture.natural.scaled(pixels, pixels, Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
        if (!picture.svg.isEmpty()) {
            image = QImage(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QSvgRenderer renderer(picture.svg);
            QPainter painter(&image);
            renderer.render(&painter);
        } else {
            image = picture.png.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
        image = image.convertToFormat(QImage::Format_RGBA8888).mirrored(false, true);
    }
    QOpenGLTexture *texture = image.isNull() ? nullptr : makeTexture(image);
    if (texture) {
        // Drawn at the size it was made for: neither filter has anything to invent.
        texture->setMinificationFilter(QOpenGLTexture::Linear);
        texture->setWrapMode(QOpenGLTexture::ClampToEdge);
    }
    iconTextures.insert(key, texture);
    return texture;
}

void SceneViewWidget::releaseIconTextures()
{
    for (QOpenGLTexture *&texture : iconTextures)
        deleteTexture(texture);
    iconTextures.clear();
    iconTexturesStale = false;
}
