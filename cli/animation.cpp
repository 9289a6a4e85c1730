#include "animation.h"

#include <algorithm>

namespace {

float& sliderOf(Scene& scene, Vary::Slider slider)
{
    switch (slider) {
    case Vary::Slider::Fineness:
        return scene.fineness;
    case Vary::Slider::Ratio:
        return scene.ratio;
    case Vary::Slider::Thickness:
        return scene.thickness;
    case Vary::Slider::Crossing:
        break;
    }
    return scene.crossing;
}

// Each value worked out at double precision and rounded to float once.
float along(double from, double by, double share) { return static_cast<float>(from + by * share); }

} // namespace

float crossingLimit(const Scene& scene) { return crossingMax(scene.width, spacingAt(scene.fineness)); }

Scene sceneAt(const Scene& first, const Animation& animation, int frame)
{
    const double share = static_cast<double>(frame) / animation.frames;
    Scene scene = first;
    scene.rt2 = along(first.rt2, animation.turnBy, share);
    scene.dx2 = along(first.dx2, animation.moveBy.dx, share);
    scene.dy2 = along(first.dy2, animation.moveBy.dy, share);
    bool crossingVaries = false;
    for (const Vary& vary : animation.vary) {
        sliderOf(scene, vary.slider) = along(vary.from, double(vary.to) - vary.from, share);
        crossingVaries = crossingVaries || vary.slider == Vary::Slider::Crossing;
    }
    if (!crossingVaries) {
        const float limit = crossingLimit(scene);
        scene.crossing = std::clamp(scene.crossing, -limit, limit);
    }
    return scene;
}
