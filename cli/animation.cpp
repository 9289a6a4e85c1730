#include "animation.h"

#include <algorithm>

namespace ondula::cli {

using scene::Scene;
using scene::SceneSlider;
using scene::Slider;
using scene::ValueRange;
using scene::kSceneSliders;
using scene::rangeIn;
using scene::valueOf;

namespace {

// Each value worked out at double precision and rounded to float once.
float along(double from, double by, double share) { return static_cast<float>(from + by * share); }

bool varies(const Animation& animation, const Slider& slider)
{
    return std::any_of(animation.vary.begin(), animation.vary.end(),
                       [&](const Vary& vary) { return vary.slider == &slider; });
}

} // namespace

Scene sceneAt(const Scene& first, const Animation& animation, int frame)
{
    const double share = static_cast<double>(frame) / animation.frames;
    Scene scene = first;
    scene.first.turn = along(first.first.turn, animation.turnBy, share);
    scene.first.dx = along(first.first.dx, animation.moveBy.dx, share);
    scene.first.dy = along(first.first.dy, animation.moveBy.dy, share);
    for (const Vary& vary : animation.vary)
        valueOf(scene, *vary.slider) = along(vary.from, double(vary.to) - vary.from, share);
    for (const SceneSlider& slider : kSceneSliders)
        if (slider.slider.derivedRange && !varies(animation, slider.slider)) {
            const ValueRange range = rangeIn(scene, slider.slider);
            scene.*slider.value = std::clamp(scene.*slider.value, range.min, range.max);
        }
    return scene;
}

} // namespace ondula::cli
