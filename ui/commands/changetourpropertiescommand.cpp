#include "ui/commands/changetourpropertiescommand.h"

ChangeTourPropertiesCommand::ChangeTourPropertiesCommand(Tour &tour, const TourProperties &before,
                                                         const TourProperties &after, const QString &text)
    : TourCommand(tour, QString(), QString(), text)
    , before(before)
    , after(after)
{
}
