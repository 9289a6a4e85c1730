#include "picture.h"

#include "fringelines.h"
#include "rastercanvas.h"

#include <QImage>
#include <QPainter>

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
    // The families alone go to the raster engines, which draw them fastest
    // as families; the fringes follow over the drawn band.
    PatternSettings families = pattern;
    families.fringeLine = 0;
    renderPicture(band, pool, [&families](Canvas& canvas) { composePattern(canvas, families); },
                  {.map = {scale, static_cast<double>(top)}});
    drawFringesOver(band, pattern, scale, top);
}

void drawFringesOver(QImage& band, const PatternSettings& pattern, double scale, int top)
{
    if (!(pattern.fringeLine > 0))
        return;
    if (band.depth() == 32) {
        plotFringes(band, pattern, pattern.fringeLine, scale, top);
        return;
    }
    QPainter painter(&band);
    painter.translate(0, -top);
    painter.scale(scale, scale);
    paintFringes(painter, pattern, pattern.fringeLine);
}

QSize deviceSize(QSizeF logical, double scale)
{
    const auto round = [scale](double length) {
        return qRound(std::clamp(length * scale, 0.0, double(std::numeric_limits<int>::max())));
    };
    return {round(logical.width()), round(logical.height())};
}

} // namespace ondula::render
