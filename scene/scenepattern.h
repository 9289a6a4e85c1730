#pragma once

#include "pattern.h"
#include "scene.h"

// What the renderer draws for a scene: the fineness slider at its designed
// range, the drawing area at the scene's size.
PatternSettings patternOf(const Scene& scene);
