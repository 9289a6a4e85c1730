#pragma once

#include "bandpool.h"
#include "family.h"
#include "fieldfiller.h"

#include <QImage>

#include <algorithm>

// The picture of `pair` drawn by the field filler alone into `image` at
// `scale` device pixels per logical pixel, its rows cut into bands over the
// pool's threads as a frame is drawn.
inline void drawFields(ondula::render::BandPool& pool, const ondula::render::FamilyPair& pair,
                       QImage& image, double scale, int threads = 0)
{
    using namespace ondula::render::raster;
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image.convertTo(QImage::Format_ARGB32_Premultiplied);
    const RasterTarget target{reinterpret_cast<std::uint32_t*>(image.bits()), image.bytesPerLine() / 4,
                              image.width(), image.height()};
    const int rows = std::clamp(262144 / std::max(target.width, 1), 1, 256);
    pool.run((target.height + rows - 1) / rows, threads, [&](int job) {
        fillFields(target, pair, {scale, 0}, job * rows, std::min((job + 1) * rows, target.height));
    });
}
