/*
 * Writes a tour's floor plans as flat, numbered key and value entries and rebuilds them from the
 * settings store. Both directions form a plan's keys with the same two helpers, so the field names
 * on the two sides must stay alike. Reading does not take the file at its word: text(), number()
 * and coordinate() supply fallbacks and limits, and sets kept across the plans drop repeated ids
 * and pins.
 */
#include "model/floorplanfile.h"

#include "model/floorplan.h"
#include "model/tour.h"

#include <QDir>
#include <QSet>
#include <QSettings>

#include <cmath>

namespace {

// A fraction of 0.25 is stored as 250000.
const double PinScale = 1000000.0;

QString planKey(int plan, const char *field)
{
    return QStringLiteral("plan_%1_%2").arg(plan).arg(QLatin1String(field));
}

QString pinKey(int plan, int pin, const char *field)
{
    return QStringLiteral("plan_%1_pin_%2_%3").arg(plan).arg(pin).arg(QLatin1String(field));
}

// As the tour's own texts: a hand-written value with commas comes back as a list.
QString text(const QSettings &settings, const QString &key)
{
    const QVariant value = settings.value(key);
    if (value.userType() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

// A whole number from the file, or fallback when the value is none.
qint64 number(const QSettings &settings, const QString &key, qint64 fallback)
{
    bool ok = false;
    const qint64 value = text(settings, key).trimmed().toLongLong(&ok);
    // Empty text, "1.5" and numbers beyond 64 bits all fail the conversion and give the fallback.
    return ok ? value : fallback;
}

double coordinate(const QSettings &settings, const QString &key)
{
    // A missing or unreadable coordinate becomes 500000, the middle of the plan; a stored 1200000
    // is cut to 1000000 and gives 1.0.
    const qint64 stored = number(settings, key, qint64(PinScale / 2));
    return qBound<qint64>(0, stored, qint64(PinScale)) / PinScale;
}

} // namespace

void addPlanEntries(SettingsEntries &entries, const Tour &tour, const QDir &base)
{
    auto add = [&entries](const QString &key, const QVariant &value) { entries.append(qMakePair(key, value)); };
    const QList<FloorPlan> &plans = tour.plans();
    // A tour without plans writes nothing, so its file is what older versions wrote.
    if (plans.isEmpty())
        return;
    add(QStringLiteral("numPlans"), plans.size());
    for (int i = 0; i < plans.size(); ++i) {
        const FloorPlan &plan = plans.at(i);
        add(planKey(i, "id"), plan.id());
        add(planKey(i, "name"), plan.name());
        add(planKey(i, "image"), base.relativeFilePath(QDir::cleanPath(plan.imagePath())));
        add(planKey(i, "north"), plan.north());
        add(planKey(i, "numPins"), plan.pins().size());
        for (int j = 0; j < plan.pins().size(); ++j) {
            const PlanPin &pin = plan.pins().at(j);
            add(pinKey(i, j, "scene"), pin.sceneId);
            // Rounded, not cut: a product that lands just below a whole number would otherwise
            // lose a millionth.
            add(pinKey(i, j, "x"), int(std::lround(pin.position.x() * PinScale)));
            add(pinKey(i, j, "y"), int(std::lround(pin.position.y() * PinScale)));
        }
    }
}

QList<FloorPlan> readPlans(const QSettings &settings, const QDir &base, const QList<Scene> &scenes)
{
    QList<FloorPlan> plans;
    // No count can exceed the keys the file holds; pins share that budget.
    const int keysHeld = settings.allKeys().count();
    const int numPlans = int(qBound<qint64>(0, number(settings, QStringLiteral("numPlans"), 0), keysHeld));
    // Each plan's claimed pins are taken off this: with 40 keys in the file, a first plan claiming
    // 30 pins leaves at most 10 for the rest.
    qint64 pinBudget = keysHeld;

    QSet<QString> sceneIds;
    for (const Scene &scene : scenes)
        sceneIds.insert(scene.id());
    QSet<QString> pinned;
    QSet<QString> planIds;

    for (int i = 0; i < numPlans; ++i) {
        // A plan the count announces but the file does not describe is left out.
        if (!settings.contains(planKey(i, "id")) && !settings.contains(planKey(i, "image")))
            continue;
        FloorPlan plan(false);
        plan.setId(text(settings, planKey(i, "id")));
        // A repeated id is given up by starting over with a new plan. This replaces the whole
        // object, so it has to come before the name, image and pins are set.
        if (planIds.contains(plan.id()))
            plan = FloorPlan(false);
        planIds.insert(plan.id());
        plan.setName(text(settings, planKey(i, "name")));
        const QString image = text(settings, planKey(i, "image"));
        // An empty path must stay empty, because resolving it against base would give the folder
        // itself.
        plan.setImagePath(image.isEmpty() ? QString() : QDir::cleanPath(base.absoluteFilePath(image)));
        // The remainder is taken in 64 bits, so a huge number is not mangled by the narrowing to
        // int; setNorth brings a negative remainder into range.
        plan.setNorth(int(number(settings, planKey(i, "north"), 0) % 360000));

        const qint64 numPins = qBound<qint64>(0, number(settings, planKey(i, "numPins"), 0), pinBudget);
        pinBudget -= numPins;
        for (int j = 0; j < numPins; ++j) {
            const QString sceneId = text(settings, pinKey(i, j, "scene"));
            // The pinned set outlives the loop over plans, so a scene met again on a later plan is
            // skipped too.
            if (!sceneIds.contains(sceneId) || pinned.contains(sceneId))
                continue;
            pinned.insert(sceneId);
            plan.setPin(sceneId, QPointF(coordinate(settings, pinKey(i, j, "x")),
                                         coordinate(settings, pinKey(i, j, "y"))));
        }
        plans.append(plan);
    }
    return plans;
}
