/*
 * Ties sliders to the scene: valueOf finds a slider's member through kSceneSliders, and rangeIn
 * derives a range from the scene's width and the spacing spacingAt makes of its fineness, so both
 * must be set before it is asked.
 */
#include "scene.h"

#include "numbers.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace ondula::scene {

using render::spacingOf;

float crossingMax(long double width, long double spacing)
{
    // 800 wide at spacing 26 gives 16; 640 wide at spacing 26 gives 12.8, so 13.
    const long double q = width / 800 * 16 * 26 / spacing;
    return static_cast<float>(std::nearbyint(q));
}

long double spacingAt(float fineness) { return spacingOf(kFineness.min, kFineness.max, fineness); }

float& valueOf(Scene& scene, const Slider& slider)
{
    for (const SceneSlider& row : kSceneSliders)
        if (&row.slider == &slider)
            return scene.*row.value;
    throw std::invalid_argument(std::string("no scene slider ") + slider.key);
}

ValueRange rangeIn(const Scene& scene, const Slider& slider)
{
    if (!slider.derivedRange)
        return {slider.min, slider.max};
    const float max = crossingMax(scene.width, spacingAt(scene.fineness));
    return {-max, max};
}

} // namespace ondula::scene
