/*
 * Draws one band of a pattern's picture on the raster path.
 */
#include "drawing.h"

#include "picture.h"

#include <QImage>

void drawBand(BandPool& pool, const PatternSettings& pattern, double scale, QImage& band, int top)
{
    RasterOptions options;
    // The map pairs the scale with the band's top row.
    options.map = {scale, static_cast<double>(top)};
    renderPicture(band, pool, [&pattern](Canvas& canvas) { composePattern(canvas, pattern); }, options);
}
