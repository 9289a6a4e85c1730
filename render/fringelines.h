#pragma once

#include "canvas.h"
#include "pattern.h"

class QImage;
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

// The same written straight into the pixels of `band`, which holds rows
// `top` onward of the picture at `scale` device pixels per logical pixel:
// the fastest way, for a band of 32 bits a pixel (RGB32 or ARGB32,
// premultiplied or not), which it must be. Each pixel of a line is white or
// black by where along its curve it lies.
void plotFringes(QImage& band, const PatternSettings& s, float width, double scale, int top);

} // namespace ondula::render
