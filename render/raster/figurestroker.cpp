#include "figurestroker.h"

#include "clones.h"
#include "pathfill.h"

#include <algorithm>
#include <cmath>
#include <utility>

// One span loop per shape: for each row a stroke reaches, the pixels whose
// centres lie within reach of it, their coverage by the shape, and the
// blend.
namespace ondula::render::raster {
namespace {

// Blends the paint over pixels [first, end) of `row` at the coverages
// `coverageAt(x + 0.5)` gives.
template <class CoverageAt>
void blendSpan(std::uint32_t* row, Span span, const RasterPaint& paint,
               const CoverageAt& coverageAt)
{
    for (int x = span.first; x < span.end; ++x)
        mixOver(row[x], weightOf(coverageAt(static_cast<float>(x) + 0.5f), paint.alpha256),
                paint.redBlue, paint.alphaGreen);
}

// A ring's row: the pixels within reach of its outer edge and not deep in
// its hole, as one span or, where the hole splits the row, two arcs.
void strokeRow(const RingShape& ring, const RasterPaint& paint, const RasterTarget& target,
               int y)
{
    const double dy = y + 0.5 - ring.cy;
    if (std::abs(dy) >= ring.outer + kPixelReach)
        return;
    const double half = halfChord(ring.outer + kPixelReach, dy);
    const double hole = halfChord(ring.inner - kPixelReach, dy);
    const auto rowY = static_cast<float>(dy);
    std::uint32_t* row = target.pixels + y * target.stride;
    if (ring.inner < 0) {
        // No hole: a disc, covered exactly.
        blendSpan(row, centresWithin(ring.cx - half, ring.cx + half, target.width), paint,
                  [&](float x) { return discCoverage(x - ring.cx, rowY, ring.outer); });
        return;
    }
    const auto coverageAt = [&](float x) {
        return annulusCoverage(aboutCentre(x - ring.cx, rowY), ring.inner, ring.outer);
    };
    const Span left = centresWithin(ring.cx - half, ring.cx - hole, target.width);
    const Span right = centresWithin(ring.cx + hole, ring.cx + half, target.width);
    if (left.end >= right.first) {
        blendSpan(row, {left.first, std::max(left.end, right.end)}, paint, coverageAt);
        return;
    }
    blendSpan(row, left, paint, coverageAt);
    blendSpan(row, right, paint, coverageAt);
}

// The x = originX + q with lo <= q * coef + qy * rise <= hi for the qy of a
// row: an interval, or, where coef vanishes, everything or nothing.
std::pair<double, double> slab(double originX, double coef, double rise, double lo, double hi,
                               double qy)
{
    if (std::abs(coef) < 1e-9) {
        const double offset = qy * rise;
        return offset >= lo && offset <= hi ? std::pair{-HUGE_VAL, HUGE_VAL} : std::pair{1.0, 0.0};
    }
    const double a = originX + (lo - qy * rise) / coef;
    const double b = originX + (hi - qy * rise) / coef;
    return {std::min(a, b), std::max(a, b)};
}

// A line's row: the pixels within reach of its rectangle across and along it.
void strokeRow(const LineShape& line, const RasterPaint& paint, const RasterTarget& target,
               int y)
{
    const double qy = y + 0.5 - line.originY;
    const auto [acrossLo, acrossHi] = slab(line.originX, -line.uy, line.ux,
                                           line.across0 - kPixelReach, line.across1 + kPixelReach, qy);
    const auto [alongLo, alongHi] = slab(line.originX, line.ux, line.uy,
                                         line.along0 - kPixelReach, line.along1 + kPixelReach, qy);
    const Span span = centresWithin(std::max(acrossLo, alongLo), std::min(acrossHi, alongHi),
                                    target.width);
    const float absX = std::fabs(line.ux);
    const float absY = std::fabs(line.uy);
    const EdgeFilter f = edgeFilter(std::max(absX, absY), std::min(absX, absY));
    const auto rowY = static_cast<float>(qy);
    blendSpan(target.pixels + y * target.stride, span, paint, [&](float px) {
        const float x = px - line.originX;
        const float across = rowY * line.ux - x * line.uy;
        const float along = x * line.ux + rowY * line.uy;
        return coveredBetween(across - line.across0, across - line.across1, f) *
               coveredBetween(along - line.along0, along - line.along1, f);
    });
}

// Distance from (px, py), px, py >= 0, to the ellipse x^2/a^2 + y^2/b^2 = 1,
// by a few steps of iteration on the nearest point's direction.
double ellipseDistance(double px, double py, double a, double b)
{
    if (a < 1e-9) // the ellipse has become the segment x = 0, |y| <= b
        return std::hypot(px, std::max(py - b, 0.0));
    if (b < 1e-9)
        return std::hypot(std::max(px - a, 0.0), py);
    double tx = 0.70710678118654752;
    double ty = tx;
    for (int step = 0; step < 4; ++step) {
        const double ex = (a * a - b * b) * tx * tx * tx / a;
        const double ey = (b * b - a * a) * ty * ty * ty / b;
        const double r = std::hypot(a * tx - ex, b * ty - ey);
        const double q = std::max(std::hypot(px - ex, py - ey), 1e-12);
        tx = std::clamp(((px - ex) * r / q + ex) / a, 0.0, 1.0);
        ty = std::clamp(((py - ey) * r / q + ey) / b, 0.0, 1.0);
        const double t = std::hypot(tx, ty);
        tx /= t;
        ty /= t;
    }
    return std::hypot(px - a * tx, py - b * ty);
}

// An oval's row: every pixel within its box, by the distance to its outline.
void strokeRow(const EllipseShape& oval, const RasterPaint& paint, const RasterTarget& target,
               int y)
{
    const double reachX = double{oval.rx} + oval.halfWidth + 1;
    const double reachY = double{oval.ry} + oval.halfWidth + 1;
    const double ay = std::abs(y + 0.5 - oval.cy);
    if (ay > reachY)
        return;
    const Span span = centresWithin(oval.cx - reachX, oval.cx + reachX, target.width);
    blendSpan(target.pixels + y * target.stride, span, paint, [&](float x) {
        const double d = ellipseDistance(std::abs(x - double{oval.cx}), ay, oval.rx, oval.ry);
        const double inside = std::clamp(oval.halfWidth - d + 0.5, 0.0, 1.0);
        const double beyond = std::clamp(-oval.halfWidth - d + 0.5, 0.0, 1.0);
        return static_cast<float>(inside - beyond);
    });
}

template <class Shape>
void strokeRows(const Shape& shape, const RasterPaint& paint, const RasterTarget& target, int top,
                int bottom)
{
    for (int y = top; y < bottom; ++y)
        strokeRow(shape, paint, target, y);
}

// A path's edges are walked once for all its rows.
void strokeRows(const PathShape& path, const RasterPaint& paint, const RasterTarget& target,
                int top, int bottom)
{
    fillPathRows(path, paint, target, top, bottom);
}

} // namespace

ENGINE_CLONES void
strokeFigures(const RasterTarget& target, std::optional<std::uint32_t> clear,
              const std::vector<RasterStroke>& strokes, int top, int bottom)
{
    if (clear) {
        for (int y = top; y < bottom; ++y)
            std::fill_n(target.pixels + y * target.stride, target.width, *clear);
    }
    for (const RasterStroke& stroke : strokes) {
        const int end = std::min(bottom, stroke.bottom);
        const int from = std::max(top, stroke.top);
        if (from < end)
            std::visit([&](const auto& shape) { strokeRows(shape, stroke.paint, target, from, end); },
                       stroke.shape);
    }
}

} // namespace ondula::render::raster
