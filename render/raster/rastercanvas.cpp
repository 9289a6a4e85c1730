#include "rastercanvas.h"

#include "familystrokes.h"
#include "fieldfiller.h"
#include "figurestroker.h"

#include <QImage>

#include <algorithm>
#include <utility>

namespace ondula::render {

using namespace raster;

namespace {

// Rows drawn together by one thread: about 1 MiB of pixels, the size of a
// second-level cache of today's cores, which a band stays in while every
// stroke passes over it.
int bandRows(int width) { return std::clamp(262144 / std::max(width, 1), 1, 256); }

} // namespace

RasterCanvas::RasterCanvas(QImage& target, BandPool& pool, const RasterOptions& options)
    : target_(target), pool_(pool), options_(options)
{
    if (target_.format() != QImage::Format_ARGB32_Premultiplied)
        target_.convertTo(QImage::Format_ARGB32_Premultiplied);
}

void RasterCanvas::Clear(TAlphaColor color)
{
    // Everything recorded so far would be painted over.
    strokes_.clear();
    families_.reset();
    fields_.reset();
    clear_ = qPremultiply(color);
}

void RasterCanvas::SetStrokeDash(TStrokeDash /*dash*/) {}

void RasterCanvas::SetStrokeThickness(float thickness) { thickness_ = thickness; }

void RasterCanvas::SetStrokeColor(TAlphaColor color) { color_ = color; }

void RasterCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    record(makeEllipseStroke(rect, thickness_, color_, opacity, target_.width(), target_.height(),
                             options_.map));
}

void RasterCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    record(makeLineStroke(p1, p2, thickness_, color_, opacity, target_.width(), target_.height(),
                          options_.map));
}

bool RasterCanvas::DrawFamilies(const FamilyPair& families)
{
    if (options_.figureStrokerOnly || !strokes_.empty())
        return false;
    if (fieldFillerTakes(families)) {
        fields_ = families;
        return true;
    }
    // Rings and lines at their reach over each other: the family filler,
    // or, where it cannot take them, the figure stroker.
    families_ = strokeFamiliesOf(families, target_.width(), target_.height(), options_.map);
    return families_.has_value();
}

void RasterCanvas::record(std::optional<RasterStroke> stroke)
{
    if (stroke)
        strokes_.push_back(*stroke);
}

RasterEngine RasterCanvas::render()
{
    // Forgotten however the drawing ends.
    const std::vector<RasterStroke> strokes = std::exchange(strokes_, {});
    const std::optional<std::uint32_t> clear = std::exchange(clear_, std::nullopt);
    std::optional<StrokeFamilies> families = std::exchange(families_, std::nullopt);
    const std::optional<FamilyPair> fields = std::exchange(fields_, std::nullopt);
    if (families && families->families.empty())
        families.reset(); // none of their members reaches the image
    const RasterEngine engine = fields     ? RasterEngine::FieldFiller
                                : families ? RasterEngine::FamilyFiller
                                           : RasterEngine::FigureStroker;
    if ((strokes.empty() && !clear && !fields) || target_.isNull())
        return engine;

    const RasterTarget target{reinterpret_cast<std::uint32_t*>(target_.bits()),
                              target_.bytesPerLine() / 4, target_.width(), target_.height()};
    const int rows = bandRows(target.width);
    RowOverlay* overlay = options_.overlay;
    // The first jobs prepare the overlay, where there is one; the bands
    // follow.
    const int first = overlay ? overlay->preparations() : 0;
    auto over = [overlay](int from, int to) {
        if (overlay && from < to)
            overlay->drawRows(from, to);
    };
    if (families) {
        // Bands of as many rows, in mirrored pairs.
        const int pairs = rowPairs(target.height);
        const int perBand = std::max(rows / 2, 1);
        pool_.run(first + (pairs + perBand - 1) / perBand, options_.threads, [&](int job) {
            if (job < first)
                return overlay->prepare(job);
            const int pair = (job - first) * perBand, end = std::min(pair + perBand, pairs);
            fillFamilies(target, clear, *families, pair, end);
            // The rows of the pairs: from the top, then those from the
            // bottom that the middle row did not already make.
            for (const auto& [from, to] : {std::pair{pair, end},
                                          std::pair{std::max(target.height - end, end), target.height - pair}}) {
                strokeFigures(target, std::nullopt, strokes, from, to);
                over(from, to);
            }
        });
    } else {
        pool_.run(first + (target.height + rows - 1) / rows, options_.threads, [&](int job) {
            if (job < first)
                return overlay->prepare(job);
            const int top = (job - first) * rows, bottom = std::min(top + rows, target.height);
            // The fields write every pixel, the background first.
            if (fields)
                fillFields(target, *fields, options_.map, top, bottom);
            strokeFigures(target, fields ? std::nullopt : clear, strokes, top, bottom);
            over(top, bottom);
        });
    }
    return engine;
}

void RasterCanvas::DrawPath(const TPath& path, float opacity)
{
    record(makePathStroke(path, thickness_, color_, opacity, target_.width(), target_.height(),
                          options_.map));
}

void RasterCanvas::FillPath(const TPath& path, float opacity)
{
    record(makePathFill(path, color_, opacity, target_.width(), target_.height(), options_.map));
}

} // namespace ondula::render
