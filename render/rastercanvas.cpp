#include "rastercanvas.h"

#include "bandpool.h"
#include "rasterband.h"
#include "familyband.h"

#include <QImage>

#include <algorithm>

namespace {

// Rows drawn together by one thread: about 1 MiB of pixels, the size of a
// second-level cache of today's cores, which a band stays in while every
// stroke passes over it. Bands a quarter of that size were slower: each
// stroke's set-up per band was shared by fewer rows.
int bandRows(int width) { return std::clamp(262144 / std::max(width, 1), 1, 256); }

} // namespace

RasterCanvas::RasterCanvas(QImage& target, int threads) : target_(target), threads_(threads)
{
    if (target_.format() != QImage::Format_ARGB32_Premultiplied)
        target_.convertTo(QImage::Format_ARGB32_Premultiplied);
}

RasterCanvas::~RasterCanvas() { finish(); }

void RasterCanvas::Clear(TAlphaColor color)
{
    // Everything recorded so far would be painted over.
    strokes_.clear();
    clear_ = qPremultiply(color);
}

void RasterCanvas::SetStrokeDash(TStrokeDash /*dash*/) {}

void RasterCanvas::SetStrokeThickness(float thickness) { thickness_ = thickness; }

void RasterCanvas::SetStrokeColor(TAlphaColor color) { color_ = color; }

void RasterCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    record(makeEllipseStroke(rect, thickness_, color_, opacity, target_.width(), target_.height()));
}

void RasterCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    record(makeLineStroke(p1, p2, thickness_, color_, opacity, target_.width(), target_.height()));
}

void RasterCanvas::record(std::optional<RasterStroke> stroke)
{
    if (stroke)
        strokes_.push_back(*stroke);
}

void RasterCanvas::finish()
{
    if ((strokes_.empty() && !clear_) || target_.isNull()) {
        strokes_.clear();
        clear_.reset();
        return;
    }
    const RasterTarget target{reinterpret_cast<std::uint32_t*>(target_.bits()),
                              target_.bytesPerLine() / 4, target_.width(), target_.height()};
    const int rows = bandRows(target.width);
    if (const std::optional<StrokeFamilies> families = findStrokeFamilies(strokes_)) {
        // Bands of as many rows, in mirrored pairs.
        const int pairs = rowPairs(target.height);
        const int perBand = std::max(rows / 2, 1);
        BandPool::shared().run((pairs + perBand - 1) / perBand, threads_, [&](int band) {
            const int first = band * perBand;
            const int end = std::min(first + perBand, pairs);
            rasteriseFamilies(target, clear_, *families, first, end);
        });
    } else {
        BandPool::shared().run((target.height + rows - 1) / rows, threads_, [&](int band) {
            const int top = band * rows;
            rasteriseRows(target, clear_, strokes_, top, std::min(top + rows, target.height));
        });
    }
    strokes_.clear();
    clear_.reset();
}
