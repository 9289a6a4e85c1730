#include "picture.h"

#include <QImage>

#include <cmath>

RasterEngine renderPicture(QImage& target, BandPool& pool,
                           const std::function<void(Canvas&)>& compose,
                           const RasterOptions& options)
{
    RasterCanvas canvas(target, pool, options);
    compose(canvas);
    return canvas.render();
}

QSize deviceSize(QSizeF logical, double scale)
{
    // A hair below a whole number is that number: 641 * 1.1 is 705.1000000000001.
    const auto cover = [scale](double length) {
        return static_cast<int>(std::ceil(length * scale - 1e-9));
    };
    return {cover(logical.width()), cover(logical.height())};
}
