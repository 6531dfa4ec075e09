#ifndef CHANGETOURPROPERTIESCOMMAND_H
#define CHANGETOURPROPERTIESCOMMAND_H

#include "ui/commands/tourcommand.h"
#include "model/tourproperties.h"

// What one run of the tour properties dialog changed: every property before and after.
class ChangeTourPropertiesCommand : public TourCommand
{
public:
    ChangeTourPropertiesCommand(TourDocument &document, const TourProperties &before, const TourProperties &after,
                                const QString &text);

    void redo() override;
    void undo() override;

private:
    TourProperties before;
    TourProperties after;
};

#endif
