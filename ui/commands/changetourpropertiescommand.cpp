/*
 * Replaces the tour's properties as one set, with the later copy on redo and the earlier on undo,
 * so the caller must fill in unchanged properties too.
 */
#include "ui/commands/changetourpropertiescommand.h"

#include "model/tourdocument.h"

ChangeTourPropertiesCommand::ChangeTourPropertiesCommand(TourDocument &document, const TourProperties &before,
                                                         const TourProperties &after, const QString &text)
    : TourCommand(document, QString(), QString(), text)
    , before(before)
    , after(after)
{
}

void ChangeTourPropertiesCommand::redo()
{
    document.setProperties(after);
}

void ChangeTourPropertiesCommand::undo()
{
    document.setProperties(before);
}
