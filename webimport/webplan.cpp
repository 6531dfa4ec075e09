/*
 * Copies floor plans from a configuration's JSON into tour.plans, bringing numbers into range on
 * the way. A value that is not an array reads as an empty list, so the tour is left unchanged.
 */
#include "webimport/webplan.h"

#include "webimport/jsonfields.h"
#include "webimport/webtour.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace JsonFields;

void readWebPlans(const QJsonValue &plans, WebTour &tour)
{
    const QJsonArray list = plans.toArray();
    for (const QJsonValue &value : list) {
        // Counts the plans kept, so entries skipped for lack of an image do not use up the limit.
        if (tour.plans.size() >= WebPlan::MaxPlans) {
            tour.notes << QStringLiteral("only the first %1 floor plans were read").arg(WebPlan::MaxPlans);
            return;
        }
        const QJsonObject object = value.toObject();
        WebPlan plan;
        plan.name = text(object, QStringLiteral("name"));
        plan.image = text(object, QStringLiteral("image"));
        if (plan.image.isEmpty())
            continue;
        plan.north = wrappedDegrees(number(object, QStringLiteral("north")));
        const QJsonArray pins = object.value(QStringLiteral("pins")).toArray();
        for (const QJsonValue &pinValue : pins) {
            if (plan.pins.size() >= WebTour::MaxScenes)
                break;
            const QJsonObject pinObject = pinValue.toObject();
            WebPlan::Pin pin;
            pin.scene = text(pinObject, QStringLiteral("scene"));
            // Positions are fractions of the image, held between its edges: 1.7 becomes 1.0.
            pin.x = qBound(0.0, number(pinObject, QStringLiteral("x"), 0.5), 1.0);
            pin.y = qBound(0.0, number(pinObject, QStringLiteral("y"), 0.5), 1.0);
            // Tells a north stated as 0 from one that is absent.
            pin.hasNorth = hasNumber(pinObject, QStringLiteral("north"));
            pin.north = wrappedDegrees(number(pinObject, QStringLiteral("north")));
            plan.pins.append(pin);
        }
        tour.plans.append(plan);
    }
}
