#include "picture.h"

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
    renderPicture(band, pool, [&pattern](Canvas& canvas) { composePattern(canvas, pattern); },
                  {.map = {scale, static_cast<double>(top)}});
}

QSize deviceSize(QSizeF logical, double scale)
{
    const auto round = [scale](double length) {
        return qRound(std::clamp(length * scale, 0.0, double(std::numeric_limits<int>::max())));
    };
    return {round(logical.width()), round(logical.height())};
}

} // namespace ondula::render
