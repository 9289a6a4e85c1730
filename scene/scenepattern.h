#pragma once

#include "pattern.h"
#include "scene.h"

// What the renderer draws for a scene: the fineness slider at its designed
// range, the drawing area at the scene's size.
PatternSettings patternOf(const Scene& scene);

// The scene of a picture. A fineness slider with another range keeps its
// spacing; a figure kind other than lines (no list row chosen) is rings,
// as the renderer draws it; the sizes (whole pixels, as widgets have them)
// are rounded to the nearest.
Scene sceneOf(const PatternSettings& pattern);
