#include "scenepattern.h"

namespace ondula::scene {

using render::PatternSettings;

PatternSettings patternOf(const Scene& scene)
{
    return {
        .first = scene.first,
        .second = scene.second,
        .background = scene.background,
        .spacing = static_cast<float>(spacingAt(scene.fineness)),
        .ratio = scene.ratio,
        .thickness = scene.thickness,
        .crossing = scene.crossing,
        .width = static_cast<float>(scene.width),
        .height = static_cast<float>(scene.height),
    };
}

} // namespace ondula::scene
