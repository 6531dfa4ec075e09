#include "ui/tourpropertieseditor.h"

#include "model/tourdocument.h"
#include "ui/commands/changetourpropertiescommand.h"
#include "ui/tourpropertiesdialog.h"

#include <QCoreApplication>
#include <QUndoStack>

TourPropertiesEditor::TourPropertiesEditor(TourDocument &document, QUndoStack &history)
    : document(document)
    , history(history)
{
}

void TourPropertiesEditor::edit(const QString &currentSceneId, int lat, int lon)
{
    const Tour &tour = document.tour();
    TourPropertiesDialog dialog;
    dialog.loadFromTour(&tour);
    if (document.scene(currentSceneId).isValid())
        dialog.setCurrentView(currentSceneId, lat, lon);
    dialog.show();
    dialog.exec();
    dialog.hide();
    // There is no way to discard edits: OK, Escape and the window frame all keep them.
    // What they changed becomes one step of the history: the tour goes back to how it
    // was and the step puts the new values in.
    Tour edited = tour;
    dialog.saveToTour(&edited);
    // The export preference is never saved, so it is no step of the history.
    document.setOverwriteLibraryFiles(edited.overwriteLibraryFiles());
    const TourProperties before = TourProperties::of(tour);
    const TourProperties after = TourProperties::of(edited);
    if (after != before)
        history.push(new ChangeTourPropertiesCommand(document, before, after,
                                                     QCoreApplication::translate("MainWindow",
                                                                                 "Change Tour Properties")));
}
