#pragma once

#include "pattern.h"
#include "scene.h"

namespace ondula::scene {

// What the renderer draws for a scene: the fineness slider at its designed
// range, the drawing area at the scene's size. A family alone (`layer`) is
// drawn over a transparent background, or over the scene's background when
// `keepBackground` (for a format without alpha).
render::PatternSettings patternOf(const Scene& scene, render::Layer layer = render::Layer::Both,
                                  bool keepBackground = false);

} // namespace ondula::scene
