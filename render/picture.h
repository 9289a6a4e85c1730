#pragma once

#include "bandpool.h"
#include "canvas.h"
#include "pattern.h"
#include "rasteroptions.h"

#include <QSize>

#include <functional>

class QImage;

namespace ondula::render {

// The one way the program renders its picture, for the screen, the export
// and the command line alike: `compose` strokes it, in the logical units of
// the drawing area, on a raster canvas over `target`, which then holds the
// rows options.map.top .. top + target.height() of the picture drawn at
// options.map.scale device pixels per logical pixel (columns from 0). Says
// which engine drew it; a failure in any band is thrown once every thread
// has let go of the image.
RasterEngine renderPicture(QImage& target, BandPool& pool,
                           const std::function<void(Canvas&)>& compose,
                           const RasterOptions& options = {});

// Rows `top` .. `top` + band.height() - 1 of the picture of `pattern` at
// `scale` device pixels per logical pixel, drawn into `band` as the screen
// draws it; throws when drawing fails.
void drawBand(BandPool& pool, const PatternSettings& pattern, double scale, QImage& band, int top);

// The same with the rasteriser's `options` (their map the band's scale and
// top; no overlay of their own): the families, and the fringes the pattern
// asks for (its fringeLine) over them, each band's rows by the thread that
// drew them.
RasterEngine drawPattern(BandPool& pool, const PatternSettings& pattern, QImage& band, RasterOptions options);

// The device pixels of a picture of `logical` size at `scale`: each side
// rounded to the nearest whole pixel, halves up, as Qt rounds a widget's and
// its window's device size (qRound of the product), so that the screen's
// frame covers exactly the drawing area's device pixels and a picture saved
// at that scale is the screen's, pixel for pixel. Sides beyond an int's
// reach are held at its largest.
QSize deviceSize(QSizeF logical, double scale);

} // namespace ondula::render
