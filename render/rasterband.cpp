#include "rasterband.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Coverage and blending work on a fixed number of neighbouring pixels at a
// time in plain loops that the compiler turns into vector code; the entry
// point is compiled once per instruction set and picked at run time.
namespace {

constexpr int kLanes = 8;

// Area of a pixel on the inner side of a straight edge whose normal has
// absolute components hi >= lo, the pixel's centre lying `s` inside it: the
// exact box-filtered coverage of a half-plane.
struct EdgeFilter {
    float h;       // half the pixel's extent along the normal
    float k;       // where the coverage stops growing linearly
    float invHi;   // 1 / hi
    float inv2HiLo; // 1 / (2 hi lo), bounded for edges along an axis
};

inline EdgeFilter edgeFilter(float hi, float lo)
{
    return {(hi + lo) * 0.5f, (hi - lo) * 0.5f, 1.0f / hi, 0.5f / std::max(hi * lo, 1e-6f)};
}

// The coverage less one half, from -1/2 to 1/2: what a strip subtracts.
inline float coveredPastHalf(float s, const EdgeFilter& f)
{
    const float m = std::fabs(s);
    const float gap = f.h - std::min(m, f.h);
    const float linear = m * f.invHi;
    const float corner = 0.5f - gap * gap * f.inv2HiLo;
    return std::copysign(m <= f.k ? linear : corner, s);
}

// Coverage by what lies inside the first of two edges facing the same way
// and not inside the second, the pixel's centre lying `s0` and `s1` inside
// them.
inline float coveredBetween(float s0, float s1, const EdgeFilter& f)
{
    return coveredPastHalf(s0, f) - coveredPastHalf(s1, f);
}

// The lanes first <= i < end of a block.
struct Lanes {
    int first;
    int end;
};

// A block of lanes as one vector of the compiler's own, for the blend's
// integer work that loops would not reliably turn into vector code.
using Floats = float __attribute__((vector_size(4 * kLanes)));
using Ints = std::int32_t __attribute__((vector_size(4 * kLanes)));
using Words = std::uint32_t __attribute__((vector_size(4 * kLanes)));

// A stroke's paint spread over a block's lanes once, so that its spans do
// not rebuild the vectors each time.
struct BlockPaint {
    Words redBlue;
    Words alphaGreen;
    Floats alpha256;
    bool opaque;
    std::uint32_t solid; // the colour as a pixel
};

BlockPaint blockPaint(const RasterPaint& p)
{
    return {Words{} + p.redBlue, Words{} + p.alphaGreen, Floats{} + p.alpha256,
            p.alpha256 >= 256, p.redBlue | p.alphaGreen << 8};
}

// Premultiplied source-over of the paint at the given coverages. Every
// coverage lies within [0, 1] but for a few units of rounding, which
// truncation towards zero drops, so the weights need no clamping. Each word
// holds two channels 16 bits apart: weighing values of at most 255 by w and
// 256 - w, plus a half for rounding, keeps each half below 2^16, so neither
// spills. A weight of 0 gives back v * 256 + a half, shifted down: exactly
// the pixel as it was.
inline void blend(std::uint32_t* px, const float* cov, const BlockPaint& p)
{
    constexpr std::uint32_t kLow = 0x00FF00FF;
    constexpr std::uint32_t kHalves = 0x00800080;
    Floats c;
    std::memcpy(&c, cov, sizeof c);
    const Ints a = __builtin_convertvector(c * p.alpha256 + 0.5f, Ints);
    const auto weight = reinterpret_cast<Words>(a);
    const Words keep = 256 - weight;
    Words v;
    std::memcpy(&v, px, sizeof v);
    const Words rb = ((v & kLow) * keep + p.redBlue * weight + kHalves) >> 8;
    const Words ag = ((v >> 8) & kLow) * keep + p.alphaGreen * weight + kHalves;
    const Words out = (rb & kLow) | (ag & ~kLow);
    std::memcpy(px, &out, sizeof out);
}

// Coverage 0 in the lanes outside the given ones.
inline void keepLanes(float* cov, Lanes lanes)
{
    for (int i = 0; i < kLanes; ++i)
        cov[i] = i >= lanes.first && i < lanes.end ? cov[i] : 0.0f;
}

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

// Blends pixels [x0, x1] of a row at least kLanes wide, inclusive, kLanes at
// a time; `coverage` fills the coverages of the kLanes pixels from a given x.
// Pixels x1 < x < freeEnd lie beyond the stroke's reach, where its coverage
// gives weight 0, so blocks may run over them as they are. Only a block
// running further, or shifted back to end with the row, masks the lanes
// outside the span, which keep their pixels.
template <class Coverage>
inline void fillSpan(std::uint32_t* row, int width, int x0, int x1, int freeEnd,
                     const BlockPaint& paint, const Coverage& coverage)
{
    const int end = std::min(x1 + 1, width);
    const int unmaskedEnd = std::min(std::max(freeEnd, end), width);
    float cov[kLanes];
    int start = std::max(x0, 0);
    for (; start < end && start + kLanes <= unmaskedEnd; start += kLanes) {
        coverage(start, cov);
        blend(row + start, cov, paint);
    }
    if (start < end) {
        const int at = std::min(start, width - kLanes);
        coverage(at, cov);
        keepLanes(cov, {start - at, end - at});
        blend(row + at, cov, paint);
    }
}

// Pixels [x0, x1] of a row wholly covered: an opaque paint is stored as it
// is, any other blended at full coverage.
inline void fillCovered(std::uint32_t* row, int width, int x0, int x1, const BlockPaint& paint)
{
    if (paint.opaque) {
        x0 = std::max(x0, 0);
        std::fill(row + x0, row + std::max(x0, std::min(x1 + 1, width)), paint.solid);
        return;
    }
    fillSpan(row, width, x0, x1, x1 + 1, paint,
             [](int, float* cov) { std::fill_n(cov, kLanes, 1.0f); });
}

// Pixels [first, last] of a row, none when first > last.
struct Pixels {
    int first;
    int last;
};

// Pixels whose centres lie within [lo, hi], as indices clipped to -1 .. width.
Pixels pixelsBetween(double lo, double hi, int width)
{
    return {firstPixelFrom(lo, width), lastPixelTo(hi, width)};
}

// Pixels [x0, x1] of a row of which `inside()` are wholly covered: those
// are filled without coverage when they are enough to save blocks.
template <class Inside, class Coverage>
inline void fillSpanAround(std::uint32_t* row, int width, int x0, int x1, int freeEnd,
                           const Inside& inside, const BlockPaint& paint,
                           const Coverage& coverage)
{
    if (x1 - x0 >= 3 * kLanes) {
        Pixels solid = inside();
        solid.first = std::max(solid.first, x0);
        solid.last = std::min(solid.last, x1);
        if (solid.last - solid.first >= 2 * kLanes) {
            fillSpan(row, width, x0, solid.first - 1, solid.first, paint, coverage);
            fillCovered(row, width, solid.first, solid.last, paint);
            fillSpan(row, width, solid.last + 1, x1, freeEnd, paint, coverage);
            return;
        }
    }
    fillSpan(row, width, x0, x1, freeEnd, paint, coverage);
}

// Half the width of the row through a disc of radius r at height dy from its
// centre, 0 where the row misses it.
double halfChord(double r, double dy)
{
    return r > std::abs(dy) ? std::sqrt(r * r - dy * dy) : 0.0;
}

void drawRow(const RingShape& ring, const BlockPaint& paint, std::uint32_t* row, int width, int y)
{
    const double dy = y + 0.5 - ring.cy;
    const double outer = ring.outer + kPixelReach;
    if (std::abs(dy) >= outer)
        return;
    const double half = halfChord(outer, dy);
    const double hole = halfChord(ring.inner - kPixelReach, dy);

    const auto py = static_cast<float>(dy);
    const float ay = std::fabs(py);
    const auto coverage = [&](int x, float* cov) {
        for (int i = 0; i < kLanes; ++i) {
            const float ax = std::fabs(static_cast<float>(x + i) + 0.5f - ring.cx);
            const float big = std::max(std::max(ax, ay), 1e-6f);
            const float small = std::min(ax, ay);
            const float d2 = big * big + small * small;
            const float d = std::sqrt(d2);
            // The filter of the normal (big, small) / d, with the normal and
            // the distances inside both scaled by d: the same coverage, and
            // both reciprocals from one division.
            const float lo = std::max(small, 1e-6f * big);
            const float w = 1.0f / (big * lo);
            const EdgeFilter f{(big + small) * 0.5f, (big - small) * 0.5f, lo * w, 0.5f * w};
            cov[i] = coveredBetween(ring.outer * d - d2, ring.inner * d - d2, f);
        }
    };
    // Left and right arcs of the row, or one span where the hole is narrow.
    // Pixels within reach of neither edge are wholly covered.
    const int leftEnd = lastPixelTo(ring.cx - hole, width);
    const int rightStart = firstPixelFrom(ring.cx + hole, width);
    const int x0 = firstPixelFrom(ring.cx - half, width);
    const int x1 = lastPixelTo(ring.cx + half, width);
    const auto solidOuter = [&] { return halfChord(ring.outer - kPixelReach, dy); };
    const auto solidInner = [&] { return halfChord(ring.inner + kPixelReach, dy); };
    if (leftEnd + 1 >= rightStart) {
        const auto inside = [&] {
            const double chord = solidOuter();
            return solidInner() > 0 || chord <= 0
                       ? Pixels{0, -1}
                       : pixelsBetween(ring.cx - chord, ring.cx + chord, width);
        };
        fillSpanAround(row, width, x0, x1, width, inside, paint, coverage);
    } else {
        const auto leftInside = [&] {
            return pixelsBetween(ring.cx - solidOuter(), ring.cx - solidInner(), width);
        };
        const auto rightInside = [&] {
            return pixelsBetween(ring.cx + solidInner(), ring.cx + solidOuter(), width);
        };
        fillSpanAround(row, width, x0, leftEnd, rightStart, leftInside, paint, coverage);
        fillSpanAround(row, width, rightStart, x1, width, rightInside, paint, coverage);
    }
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

void drawRows(const LineShape& line, const BlockPaint& paint, const RasterTarget& target,
              int top, int bottom)
{
    const float absX = std::fabs(line.ux);
    const float absY = std::fabs(line.uy);
    const EdgeFilter f = edgeFilter(std::max(absX, absY), std::min(absX, absY));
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
        const Pixels span =
            pixelsWithin(intersection(across.at(qy), along.at(qy)), target.width);
        if (span.first > span.last)
            continue;
        // Most rows lie well between the ends, where only the sides matter.
        const Interval middle = between.at(qy);
        const bool sidesOnly = middle.lo <= span.first + 0.5 && span.last + 0.5 <= middle.hi;
        const auto inside = [&] {
            return pixelsWithin(intersection(middle, within.at(qy)), target.width);
        };

        const auto fy = static_cast<float>(qy);
        const float alongY = fy * line.uy;
        const float acrossY = fy * line.ux;
        std::uint32_t* row = target.pixels + y * target.stride;
        const auto sides = [&](int x, float* cov) {
            for (int i = 0; i < kLanes; ++i) {
                const float qx = static_cast<float>(x + i) + 0.5f - line.originX;
                const float c = acrossY - qx * line.uy;
                cov[i] = coveredBetween(c - line.across0, c - line.across1, f);
            }
        };
        const auto whole = [&](int x, float* cov) {
            sides(x, cov);
            for (int i = 0; i < kLanes; ++i) {
                const float qx = static_cast<float>(x + i) + 0.5f - line.originX;
                const float a = qx * line.ux + alongY;
                cov[i] *= coveredBetween(a - line.along0, a - line.along1, f);
            }
        };
        if (sidesOnly)
            fillSpanAround(row, target.width, span.first, span.last, target.width, inside, paint,
                           sides);
        else
            fillSpanAround(row, target.width, span.first, span.last, target.width, inside, paint,
                           whole);
    }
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

void drawRow(const EllipseShape& oval, const BlockPaint& paint, std::uint32_t* row, int width,
             int y)
{
    const double dy = y + 0.5 - oval.cy;
    const double reachX = double{oval.rx} + oval.halfWidth + 1;
    if (std::abs(dy) > double{oval.ry} + oval.halfWidth + 1)
        return;
    const auto coverage = [&](int x, float* cov) {
        for (int i = 0; i < kLanes; ++i) {
            const double d = ellipseDistance(std::abs(x + i + 0.5 - oval.cx), std::abs(dy),
                                             oval.rx, oval.ry);
            const double inside = std::clamp(oval.halfWidth - d + 0.5, 0.0, 1.0);
            const double beyond = std::clamp(-oval.halfWidth - d + 0.5, 0.0, 1.0);
            cov[i] = static_cast<float>(inside - beyond);
        }
    };
    // The iterated distance is not exact enough to vouch for a weight of 0
    // beyond the reach, so every lane outside the span is masked.
    const int x1 = lastPixelTo(oval.cx + reachX, width);
    fillSpan(row, width, firstPixelFrom(oval.cx - reachX, width), x1, x1 + 1, paint, coverage);
}

template <class Shape>
void drawRows(const Shape& shape, const BlockPaint& paint, const RasterTarget& target, int top,
              int bottom)
{
    for (int y = top; y < bottom; ++y)
        drawRow(shape, paint, target.pixels + y * target.stride, target.width, y);
}

void drawBand(const RasterTarget& target, std::optional<std::uint32_t> clear,
              const std::vector<RasterStroke>& strokes, int top, int bottom)
{
    auto rowAt = [&](int y) { return target.pixels + y * target.stride; };
    if (clear) {
        for (int y = top; y < bottom; ++y)
            std::fill_n(rowAt(y), target.width, *clear);
    }
    for (const RasterStroke& stroke : strokes) {
        const int from = std::max(top, stroke.top);
        const int to = std::min(bottom, stroke.bottom);
        std::visit(
            [&, paint = blockPaint(stroke.paint)](const auto& shape) {
                drawRows(shape, paint, target, from, to);
            },
            stroke.shape);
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

__attribute__((target_clones("arch=x86-64-v3", "default"), flatten)) void
rasteriseRows(const RasterTarget& target, std::optional<std::uint32_t> clear,
              const std::vector<RasterStroke>& strokes, int top, int bottom)
{
    if (target.width < kLanes)
        drawNarrowBand(target, clear, strokes, top, bottom);
    else
        drawBand(target, clear, strokes, top, bottom);
}
