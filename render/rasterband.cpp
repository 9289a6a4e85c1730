#include "rasterband.h"

#include "rasterblocks.h"
#include "rasterlanes.h"

#include <algorithm>
#include <cmath>

// Each shape's rows and coverage; the entry point is compiled once per
// instruction set and picked at run time, everything it calls inlined.
namespace {

using namespace raster;

// Pixels whose centres lie at or right of x, or at or left of x, as an
// index clipped to -1 .. width.
int firstPixelFrom(double x, int width)
{
    return static_cast<int>(std::clamp(std::ceil(x - 0.5), -1.0, double(width)));
}
int lastPixelTo(double x, int width)
{
    return static_cast<int>(std::clamp(std::floor(x - 0.5), -1.0, double(width)));
}

// Pixels whose centres lie within [lo, hi], as indices clipped to -1 .. width.
Pixels pixelsBetween(double lo, double hi, int width)
{
    return {firstPixelFrom(lo, width), lastPixelTo(hi, width)};
}

// Half the width of the row through a disc of radius r at height dy from its
// centre, 0 where the row misses it.
double halfChord(double r, double dy)
{
    return r > std::abs(dy) ? std::sqrt(r * r - dy * dy) : 0.0;
}

// The arcs of kLanes rows of a ring from row y0 on: each row's bounds take
// two square roots and four roundings, which vector code shares out.
struct RingArcs {
    double dy[kLanes]; // the row's centres less the ring's
    int x0[kLanes];    // the first and last pixels within reach of the ring
    int x1[kLanes];
    int leftEnd[kLanes];    // the last pixel left of the hole within reach
    int rightStart[kLanes]; // the first right of it
    // Most rows cross the ring in two narrow arcs, a block each at most
    // within the row: those arcs, clipped to the row as [from, to).
    int twoShortArcs[kLanes];
    int leftFrom[kLanes];
    int leftTo[kLanes];
    int rightFrom[kLanes];
    int rightTo[kLanes];
};

void findArcs(const RingShape& ring, int y0, int width, RingArcs& arcs)
{
    const double outer = ring.outer + kPixelReach;
    const double inner = ring.inner - kPixelReach;
    for (int i = 0; i < kLanes; ++i) {
        const double dy = y0 + i + 0.5 - ring.cy;
        const double half = halfChord(outer, dy);
        const double hole = halfChord(inner, dy);
        arcs.dy[i] = dy;
        arcs.x0[i] = firstPixelFrom(ring.cx - half, width);
        arcs.x1[i] = lastPixelTo(ring.cx + half, width);
        arcs.leftEnd[i] = lastPixelTo(ring.cx - hole, width);
        arcs.rightStart[i] = firstPixelFrom(ring.cx + hole, width);
    }
    for (int i = 0; i < kLanes; ++i) {
        const int leftFrom = std::max(arcs.x0[i], 0);
        const int leftTo = std::min(arcs.leftEnd[i] + 1, width);
        const int rightFrom = std::max(arcs.rightStart[i], 0);
        const int rightTo = std::min(arcs.x1[i] + 1, width);
        // Arcs that spanAround would not split either.
        const bool narrow = arcs.leftEnd[i] - arcs.x0[i] < kSplitWidth &&
                            arcs.x1[i] - arcs.rightStart[i] < kSplitWidth;
        arcs.twoShortArcs[i] = arcs.leftEnd[i] + 1 < arcs.rightStart[i] && narrow &&
                               leftTo - leftFrom <= kLanes && rightTo - rightFrom <= kLanes;
        arcs.leftFrom[i] = leftFrom;
        arcs.leftTo[i] = leftTo;
        arcs.rightFrom[i] = rightFrom;
        arcs.rightTo[i] = rightTo;
    }
}

void addRow(const RingShape& ring, StrokeBand& band, int y, const RingArcs& arcs, int i)
{
    const double dy = arcs.dy[i];
    if (std::abs(dy) >= ring.outer + kPixelReach)
        return;
    const auto rowY = static_cast<float>(dy);
    if (arcs.twoShortArcs[i]) {
        band.shortSpan(y, rowY, arcs.leftFrom[i], arcs.leftTo[i], kEdges);
        band.shortSpan(y, rowY, arcs.rightFrom[i], arcs.rightTo[i], kEdges);
        return;
    }
    const int width = band.width();
    const int x0 = arcs.x0[i];
    const int x1 = arcs.x1[i];
    const int leftEnd = arcs.leftEnd[i];
    const int rightStart = arcs.rightStart[i];

    // Left and right arcs of the row, or one span where the hole is narrow.
    // Pixels within reach of neither edge are wholly covered.
    const auto solidOuter = [&] { return halfChord(ring.outer - kPixelReach, dy); };
    const auto solidInner = [&] { return halfChord(ring.inner + kPixelReach, dy); };
    if (leftEnd + 1 >= rightStart) {
        const auto inside = [&] {
            const double chord = solidOuter();
            return solidInner() > 0 || chord <= 0
                       ? Pixels{0, -1}
                       : pixelsBetween(ring.cx - chord, ring.cx + chord, width);
        };
        band.spanAround(y, rowY, x0, x1, inside, kEdges);
    } else {
        const auto leftInside = [&] {
            return pixelsBetween(ring.cx - solidOuter(), ring.cx - solidInner(), width);
        };
        const auto rightInside = [&] {
            return pixelsBetween(ring.cx + solidInner(), ring.cx + solidOuter(), width);
        };
        band.spanAround(y, rowY, x0, leftEnd, leftInside, kEdges);
        band.spanAround(y, rowY, rightStart, x1, rightInside, kEdges);
    }
}

// Rows [top, bottom) of a ring.
void addRows(const RingShape& ring, StrokeBand& band, int top, int bottom)
{
    RingArcs arcs;
    for (int y0 = top; y0 < bottom; y0 += kLanes) {
        findArcs(ring, y0, band.width(), arcs);
        for (int i = 0; i < std::min(kLanes, bottom - y0); ++i)
            addRow(ring, band, y0 + i, arcs, i);
    }
}

// The coverages of two blocks by the annulus.
void ringCoverage(const RingShape& ring, const Block& a, const Block& b, float* cov)
{
    const PairLanes lanes(a, b, ring.cx);
    for (int i = 0; i < kPair; ++i) {
        const AboutCentre p = aboutCentre(lanes.x[i], lanes.rowY[i]);
        cov[i] = annulusCoverage(p, ring.inner, ring.outer);
    }
}

// A large ring's rows near its centre pass through the hole on both sides
// of the buffer: the rows whose pixels all lie deeper in the hole than the
// reach of its inner edge are skipped, keeping a row of margin either way.
void drawRows(const RingShape& ring, StrokeBand& band, int top, int bottom)
{
    const double far = std::max(std::abs(double{ring.cx}), std::abs(double{ring.cx} - band.width()));
    const double hole = ring.inner - kPixelReach;
    const double gap = hole > far ? std::sqrt((hole - far) * (hole + far)) : 0.0;
    const double clear0 = std::ceil(ring.cy - gap - 0.5) + 1;
    const double clear1 = std::floor(ring.cy + gap - 0.5) - 1;
    const int skipFrom = static_cast<int>(std::clamp(clear0, double(top), double(bottom)));
    const int skipTo = static_cast<int>(std::clamp(clear1 + 1, double(skipFrom), double(bottom)));
    addRows(ring, band, top, skipFrom);
    addRows(ring, band, skipTo, bottom);
    band.blendBlocks([&](const Block& a, const Block& b, float* cov) {
        ringCoverage(ring, a, b, cov);
    });
}

struct Interval {
    double lo;
    double hi;
};

// The x = originX + q with lo <= q * coef + qy * rise <= hi, for the qy of
// any row: an interval that moves along the row by a fixed amount per unit
// of qy, or, where coef vanishes, everything or nothing. Empty when lo > hi.
class Slab {
public:
    Slab(double originX, double coef, double rise, double lo, double hi)
        : flat_(std::abs(coef) < 1e-9), rise_(rise), lo_(lo), hi_(hi)
    {
        if (flat_)
            return;
        // Dividing by a negative coef swaps the bounds.
        from_ = originX + (coef > 0 ? lo : hi) / coef;
        to_ = originX + (coef > 0 ? hi : lo) / coef;
        shift_ = -rise / coef;
    }

    Interval at(double qy) const
    {
        if (flat_) {
            const double offset = qy * rise_;
            return offset >= lo_ && offset <= hi_ ? Interval{-INFINITY, INFINITY} : Interval{1, 0};
        }
        return {from_ + qy * shift_, to_ + qy * shift_};
    }

private:
    bool flat_;
    double rise_;
    double lo_;
    double hi_;
    double from_ = 0; // the interval at qy = 0
    double to_ = 0;
    double shift_ = 0; // its move per unit of qy
};

// Pixel centres x + 0.5 within the interval, as pixel indices.
Pixels pixelsWithin(Interval x, int width)
{
    if (!(x.lo <= x.hi))
        return {0, -1};
    return {firstPixelFrom(x.lo, width), lastPixelTo(x.hi, width)};
}

Interval intersection(Interval a, Interval b)
{
    return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)};
}

void drawRows(const LineShape& line, StrokeBand& band, int top, int bottom)
{
    const int width = band.width();
    // Pixel centres within reach of the rectangle across and along it, and
    // those out of reach of its ends (`between`) and of its sides (`within`).
    const double x0 = line.originX;
    const Slab across(x0, -line.uy, line.ux, line.across0 - kPixelReach,
                      line.across1 + kPixelReach);
    const Slab along(x0, line.ux, line.uy, line.along0 - kPixelReach, line.along1 + kPixelReach);
    const Slab between(x0, line.ux, line.uy, line.along0 + kPixelReach,
                       line.along1 - kPixelReach);
    const Slab within(x0, -line.uy, line.ux, line.across0 + kPixelReach,
                      line.across1 - kPixelReach);
    for (int y = top; y < bottom; ++y) {
        const double qy = y + 0.5 - line.originY;
        const Pixels span = pixelsWithin(intersection(across.at(qy), along.at(qy)), width);
        if (span.first > span.last)
            continue;
        // Most rows lie well between the ends, where only the sides matter.
        const Interval middle = between.at(qy);
        const bool sidesOnly = middle.lo <= span.first + 0.5 && span.last + 0.5 <= middle.hi;
        const auto inside = [&] {
            return pixelsWithin(intersection(middle, within.at(qy)), width);
        };
        band.spanAround(y, static_cast<float>(qy), span.first, span.last, inside,
                        sidesOnly ? kEdges : kEdgesAndEnds);
    }

    const float absX = std::fabs(line.ux);
    const float absY = std::fabs(line.uy);
    const EdgeFilter f = edgeFilter(std::max(absX, absY), std::min(absX, absY));
    band.blendBlocks([&](const Block& a, const Block& b, float* cov) {
        const PairLanes lanes(a, b, line.originX);
        for (int i = 0; i < kPair; ++i) {
            const float c = lanes.rowY[i] * line.ux - lanes.x[i] * line.uy;
            cov[i] = coveredBetween(c - line.across0, c - line.across1, f);
        }
        for (const int half : {0, 1}) {
            if ((half == 0 ? a : b).form != kEdgesAndEnds)
                continue;
            for (int i = half * kLanes; i < (half + 1) * kLanes; ++i) {
                const float at = lanes.x[i] * line.ux + lanes.rowY[i] * line.uy;
                cov[i] *= coveredBetween(at - line.along0, at - line.along1, f);
            }
        }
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

void drawRows(const EllipseShape& oval, StrokeBand& band, int top, int bottom)
{
    const double reachX = double{oval.rx} + oval.halfWidth + 1;
    const double reachY = double{oval.ry} + oval.halfWidth + 1;
    for (int y = top; y < bottom; ++y) {
        if (std::abs(y + 0.5 - oval.cy) <= reachY)
            band.span(y, 0, firstPixelFrom(oval.cx - reachX, band.width()),
                      lastPixelTo(oval.cx + reachX, band.width()), kEdges);
    }
    band.blendBlocks([&](const Block& a, const Block& b, float* cov) {
        for (const int half : {0, 1}) {
            const Block& block = half == 0 ? a : b;
            const double ay = std::abs(block.y + 0.5 - oval.cy);
            for (int i = 0; i < kLanes; ++i) {
                const double d = ellipseDistance(std::abs(block.x + i + 0.5 - oval.cx), ay,
                                                 oval.rx, oval.ry);
                const double inside = std::clamp(oval.halfWidth - d + 0.5, 0.0, 1.0);
                const double beyond = std::clamp(-oval.halfWidth - d + 0.5, 0.0, 1.0);
                cov[half * kLanes + i] = static_cast<float>(inside - beyond);
            }
        }
    });
}

void drawBand(const RasterTarget& target, std::optional<std::uint32_t> clear,
              const std::vector<RasterStroke>& strokes, int top, int bottom)
{
    if (clear) {
        for (int y = top; y < bottom; ++y)
            std::fill_n(target.pixels + y * target.stride, target.width, *clear);
    }
    BlockList blocks(target.width, bottom - top);
    for (const RasterStroke& stroke : strokes) {
        const int from = std::max(top, stroke.top);
        const int to = std::min(bottom, stroke.bottom);
        if (from >= to)
            continue;
        StrokeBand band(target, stroke.paint, blocks);
        std::visit([&](const auto& shape) { drawRows(shape, band, from, to); }, stroke.shape);
    }
}

// A buffer narrower than a block is drawn in a copy one block wide, so that
// every block lies within its row; a pixel's value depends on its position
// only, so the columns kept are the same.
void drawNarrowBand(const RasterTarget& target, std::optional<std::uint32_t> clear,
                    const std::vector<RasterStroke>& strokes, int top, int bottom)
{
    std::vector<std::uint32_t> copy(std::size_t{kLanes} * static_cast<std::size_t>(bottom));
    const RasterTarget wide{copy.data(), kLanes, kLanes, target.height};
    for (int y = top; y < bottom; ++y)
        std::copy_n(target.pixels + y * target.stride, target.width, wide.pixels + y * kLanes);
    drawBand(wide, clear, strokes, top, bottom);
    for (int y = top; y < bottom; ++y)
        std::copy_n(wide.pixels + y * kLanes, target.width, target.pixels + y * target.stride);
}

} // namespace

__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"), flatten)) void
rasteriseRows(const RasterTarget& target, std::optional<std::uint32_t> clear,
              const std::vector<RasterStroke>& strokes, int top, int bottom)
{
    if (target.width < kLanes)
        drawNarrowBand(target, clear, strokes, top, bottom);
    else
        drawBand(target, clear, strokes, top, bottom);
}
