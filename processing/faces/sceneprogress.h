#ifndef SCENEPROGRESS_H
#define SCENEPROGRESS_H

#include <QString>

#include <functional>

// A scene's progress as one percentage over its build (0-100) and load (100-200)
// phases, and the sink that tells it: the jobs of a scene report here, on the
// calling thread only, and SceneImage passes it on as its signals.
class SceneProgress
{
public:
    std::function<void(const QString &)> onMessage;
    std::function<void(int)> onPercent;

    void tell(const QString &message) const
    {
        if (onMessage)
            onMessage(message);
    }
    void percent(int value) const
    {
        if (onPercent)
            onPercent(value);
    }

    // units out of the whole operation, in percent.
    int overall(int units) const
    {
        // Called without loadScene (total 0) the current phase is the whole operation.
        const int whole = total > 0 ? total : 100;
        return units * 100 / whole;
    }
    // The overall percent of a step that has reached `stepPercent`.
    int ofStep(int stepPercent) const
    {
        const int stepCount = steps > 0 ? steps : 1;
        return overall(((stepsDone * 100) + stepPercent) / stepCount + base);
    }

    // Units of the whole operation (100 per phase) and where the current phase starts.
    int total = 0;
    int base = 0;
    // The steps of the current build (translation maps, then a step per face).
    int steps = 0;
    int stepsDone = 0;
};

#endif
