/*
 * Maps a Scene onto the renderer's PatternSettings, turning the fineness slider into a member
 * spacing and the whole-pixel size into floats.
 */
#include "scenepattern.h"

namespace ondula::scene {

using render::PatternSettings;

PatternSettings patternOf(const Scene& scene, render::Layer layer, bool keepBackground)
{
    constexpr render::TAlphaColor kTransparent = 0;
    // Only a single family's layer without keepBackground loses the background; Layer::Both keeps
    // it either way.
    return {
        .first = scene.first,
        .second = scene.second,
        .background = layer == render::Layer::Both || keepBackground ? scene.background : kTransparent,
        .spacing = static_cast<float>(spacingAt(scene.fineness)),
        .ratio = scene.ratio,
        .thickness = scene.thickness,
        .crossing = scene.crossing,
        .width = static_cast<float>(scene.width),
        .height = static_cast<float>(scene.height),
        .layer = layer,
        .wholeArea = scene.wholeArea,
    };
}

} // namespace ondula::scene
