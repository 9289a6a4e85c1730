#pragma once

#include "canvas.h"
#include "pattern.h"

class QPainter;

namespace ondula::render {

// Strokes the fringes traceFringes finds for `s` on `canvas`, `width` wide
// (one device pixel, in the canvas's units): each curve solid white, then
// black dashes over it, so that it shows on any colours. The dashes are
// short solid lines, which every canvas can stroke.
void drawFringes(Canvas& canvas, const PatternSettings& s, float width);

// The same through a QPainter, in its own units, with its own dashes: the
// fast way for pixels, on the screen and in raster pictures.
void paintFringes(QPainter& painter, const PatternSettings& s, float width);

} // namespace ondula::render
