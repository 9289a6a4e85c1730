/*
 * Sends every picture through one raster canvas: renderPicture runs a compose callback on it and
 * renders. drawPattern gives that canvas only the families and draws the fringes through an
 * overlay, and deviceSize turns logical sizes into whole device pixels.
 */
#include "picture.h"

#include "fringeoverlay.h"
#include "rastercanvas.h"

#include <QImage>

#include <algorithm>
#include <limits>

namespace ondula::render {

RasterEngine renderPicture(QImage& target, BandPool& pool,
                           const std::function<void(Canvas&)>& compose,
                           const RasterOptions& options)
{
    RasterCanvas canvas(target, pool, options);
    compose(canvas);
    return canvas.render();
}

void drawBand(BandPool& pool, const PatternSettings& pattern, double scale, QImage& band, int top)
{
    drawPattern(pool, pattern, band, {.map = {scale, static_cast<double>(top)}});
}

RasterEngine drawPattern(BandPool& pool, const PatternSettings& pattern, QImage& band, RasterOptions options)
{
    // The families alone go to the raster engines, which draw them fastest
    // as families; the fringes follow over them.
    PatternSettings families = pattern;
    // Zeroed so that composePattern does not also stroke the fringes on the canvas.
    families.fringeLine = 0;
    const auto compose = [&families](Canvas& canvas) { composePattern(canvas, families); };
    options.overlay = nullptr;
    if (!(pattern.fringeLine > 0))
        return renderPicture(band, pool, compose, options);
    // In the rasteriser's format, and detached, before any thread writes.
    if (band.format() != QImage::Format_ARGB32_Premultiplied)
        band.convertTo(QImage::Format_ARGB32_Premultiplied);
    FringeOverlay fringes(pattern, band, options.map);
    // The overlay pointer names this local object, so it is valid only for the renderPicture call
    // below.
    options.overlay = &fringes;
    return renderPicture(band, pool, compose, options);
}

QSize deviceSize(QSizeF logical, double scale)
{
    const auto round = [scale](double length) {
        // Clamping before qRound keeps a huge or negative product within int; for example, 100.5
        // logical pixels at scale 1 round to 101.
        return qRound(std::clamp(length * scale, 0.0, double(std::numeric_limits<int>::max())));
    };
    return {round(logical.width()), round(logical.height())};
}

} // namespace ondula::render
