#pragma once

#include "pattern.h"
#include "scene.h"

namespace ondula::scene {

// What the renderer draws for a scene: the fineness slider at its designed
// range, the drawing area at the scene's size.
render::PatternSettings patternOf(const Scene& scene);

} // namespace ondula::scene
