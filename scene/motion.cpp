#include "motion.h"

#include "scene.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <stdexcept>

namespace ondula::scene {

const MovedRow& movedRow(Moved what)
{
    for (const MovedRow& row : kMovedRows)
        if (row.what == what)
            return row;
    throw std::invalid_argument("no such moved value");
}

std::optional<Moved> movedNamed(const QString& key)
{
    for (const MovedRow& row : kMovedRows)
        if (key == QLatin1String(row.key))
            return row.what;
    return std::nullopt;
}

float& valueOf(Scene& scene, Moved what)
{
    switch (what) {
    case Moved::Dx:
        return scene.first.dx;
    case Moved::Dy:
        return scene.first.dy;
    case Moved::Turn:
        return scene.first.turn;
    default:
        return valueOf(scene, *movedRow(what).slider);
    }
}

namespace {

// How far along its way from start to end the motion is, 0 to 1, at `turns`
// periods after its start.
double progressAt(Repeat repeat, double turns)
{
    const double share = turns - std::floor(turns);
    switch (repeat) {
    case Repeat::Once:
        return std::clamp(turns, 0.0, 1.0);
    case Repeat::Loop:
        return share;
    case Repeat::BackAndForth:
        return share < 0.5 ? 2 * share : 2 - 2 * share;
    }
    return share;
}

double eased(Easing easing, double progress)
{
    if (easing == Easing::EaseInOut)
        return (1 - std::cos(std::numbers::pi * progress)) / 2;
    return progress;
}

// Where a swing about the start value begins its period, so that at time 0
// it is halfway between its ends and rising.
double swingStart(Repeat repeat) { return repeat == Repeat::BackAndForth ? 0.25 : 0.5; }

} // namespace

float valueAt(const Motion& motion, float start, double seconds)
{
    double turns = seconds / motion.period + motion.phase;
    double from = motion.from;
    double to = motion.to;
    if (motion.aboutStart) {
        turns += swingStart(motion.repeat);
        from = double(start) - motion.amplitude;
        to = double(start) + motion.amplitude;
    }
    return static_cast<float>(from + (to - from) * eased(motion.easing, progressAt(motion.repeat, turns)));
}

Scene sceneAt(const Scene& scene, double seconds)
{
    Scene still = scene;
    still.motion.clear();
    Scene start = still;
    for (const Motion& motion : scene.motion)
        valueOf(still, motion.what) = valueAt(motion, valueOf(start, motion.what), seconds);
    // Derived ranges follow the other values: held last.
    for (const bool derived : {false, true})
        for (const SceneSlider& slider : kSceneSliders)
            if (slider.slider.derivedRange == derived) {
                const ValueRange range = rangeIn(still, slider.slider);
                still.*slider.value = std::clamp(still.*slider.value, range.min, range.max);
            }
    return still;
}

std::optional<double> loopSeconds(const std::vector<Motion>& motions, double limit)
{
    const auto millis = [](double seconds) { return std::max<long long>(1, std::llround(seconds * 1000)); };
    const long long most = static_cast<long long>(std::floor(limit * 1000));
    long long loop = 0; // the repeating motions' common multiple
    long long once = 0; // the longest motion that runs once
    for (const Motion& motion : motions) {
        const long long period = millis(motion.period);
        if (period > most)
            return std::nullopt;
        if (motion.repeat == Repeat::Once) {
            once = std::max(once, period);
            continue;
        }
        if (loop == 0) {
            loop = period;
            continue;
        }
        // Checked before multiplying, so that no product can overflow.
        const long long factor = period / std::gcd(loop, period);
        if (loop > most / factor)
            return std::nullopt;
        loop *= factor;
    }
    const long long length = std::max(loop, once);
    if (length == 0)
        return std::nullopt;
    return static_cast<double>(length) / 1000;
}

} // namespace ondula::scene
