#ifndef DISPLAYFRAME_H
#define DISPLAYFRAME_H

#include "viewer/sceneviewwidget.h"

#include <QImage>

// Draws one frame of a window's scene view into its frame buffer object and reads it back,
// the way the viewer tests read their own view.
inline QImage displayFrame(SceneViewWidget *view)
{
    struct Drawing : SceneViewWidget {
        using SceneViewWidget::paintGL;
    };
    view->makeCurrent();
    (view->*(&Drawing::paintGL))();
    return view->grabFramebuffer().convertToFormat(QImage::Format_RGB32);
}

#endif
