#ifndef TOURPROPERTIESEDITOR_H
#define TOURPROPERTIESEDITOR_H

#include <QString>

class QUndoStack;
class TourDocument;

// Tour > Properties: runs the dialog on the tour's properties and makes what it
// changed one step of the history.
class TourPropertiesEditor
{
public:
    TourPropertiesEditor(TourDocument &document, QUndoStack &history);

    // The current scene and view, offered as the first view; an empty id offers none.
    void edit(const QString &currentSceneId, int lat, int lon);

private:
    TourDocument &document;
    QUndoStack &history;
};

#endif
