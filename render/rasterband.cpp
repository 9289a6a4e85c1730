#include "rasterband.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>

// Coverage and blending work on a fixed number of neighbouring pixels at a
// time in plain loops that the compiler turns into vector code; the entry
// point is compiled once per instruction set and picked at run time.
namespace {

constexpr int kLanes = 8;

// Area of a pixel on the inner side of a straight edge whose normal has
// absolute components hi >= lo, the pixel's centre lying `s` inside it: the
// exact box-filtered coverage of a half-plane.
struct EdgeFilter {
    float h;         // half the pixel's extent along the normal
    float k;         // where the coverage stops growing linearly
    float invHi;     // 1 / hi
    float halfInvLo; // 1 / (2 lo), bounded for edges along an axis
};

inline EdgeFilter edgeFilter(float hi, float lo)
{
    return {(hi + lo) * 0.5f, (hi - lo) * 0.5f, 1.0f / hi, 0.5f / std::max(lo, 1e-6f * hi)};
}

// The coverage less one half, times hi: from -hi/2 to hi/2. It grows as
// m = |s| up to k; from there a corner of the pixel crosses the edge and
// 1/2 - (h - m)^2 / (2 hi lo), the exact area, equals
// (m - (m - k)^2 / (2 lo)) / hi, which needs no choice between the two.
inline float pastHalfTimesHi(float s, const EdgeFilter& f)
{
    const float m = std::min(std::fabs(s), f.h);
    const float corner = std::max(m - f.k, 0.0f);
    // The magnitude is never negative, so s's sign bit can be put in place.
    const float magnitude = m - corner * corner * f.halfInvLo;
    return std::bit_cast<float>(std::bit_cast<std::uint32_t>(magnitude) ^
                                (std::bit_cast<std::uint32_t>(s) & 0x80000000U));
}

// Coverage by what lies inside the first of two edges facing the same way
// and not inside the second, the pixel's centre lying `s0` and `s1` inside
// them.
inline float coveredBetween(float s0, float s1, const EdgeFilter& f)
{
    return (pastHalfTimesHi(s0, f) - pastHalfTimesHi(s1, f)) * f.invHi;
}

// The lanes first <= i < end of a block.
struct Lanes {
    int first;
    int end;
};

// Vectors of N lanes of the compiler's own, for the blend's integer work
// that loops would not reliably turn into vector code.
template <int N>
struct Vectors {
    typedef float Floats __attribute__((vector_size(4 * N)));
    typedef std::int32_t Ints __attribute__((vector_size(4 * N)));
    typedef std::uint32_t Words __attribute__((vector_size(4 * N)));
};
using Floats = Vectors<kLanes>::Floats;
using Ints = Vectors<kLanes>::Ints;

// Premultiplied source-over of the paint on pixels `v` at the given
// coverages. Every coverage lies within [0, 1] but for a few units of
// rounding, which truncation towards zero drops, so the weights need no
// clamping. Each word holds two channels 16 bits apart: weighing values of
// at most 255 by w and 256 - w, plus a half for rounding, keeps each half
// below 2^16, so neither spills. A weight of 0 gives back v * 256 + a half,
// shifted down: exactly the pixel as it was.
template <int N>
inline void blendOver(typename Vectors<N>::Words& v, const typename Vectors<N>::Floats& c,
                      const RasterPaint& p)
{
    using Words = typename Vectors<N>::Words;
    constexpr std::uint32_t kLow = 0x00FF00FF;
    constexpr std::uint32_t kHalves = 0x00800080;
    const auto a = __builtin_convertvector(c * p.alpha256 + 0.5f, typename Vectors<N>::Ints);
    const auto weight = reinterpret_cast<Words>(a);
    const Words keep = 256 - weight;
    const Words rb = ((v & kLow) * keep + p.redBlue * weight + kHalves) >> 8;
    const Words ag = ((v >> 8) & kLow) * keep + p.alphaGreen * weight + kHalves;
    v = (rb & kLow) | (ag & ~kLow);
}

// For each n, the mask of the lanes below n.
const std::array<Ints, kLanes + 1> kLanesBelow = [] {
    std::array<Ints, kLanes + 1> below{};
    for (int n = 0; n <= kLanes; ++n) {
        for (int i = 0; i < kLanes; ++i)
            below[n][i] = i < n ? -1 : 0;
    }
    return below;
}();

// The coverages with 0 in the lanes outside the given ones.
inline void keepLanes(Floats& cov, Lanes lanes)
{
    const Ints keep = kLanesBelow[lanes.end] & ~kLanesBelow[lanes.first];
    cov = reinterpret_cast<Floats>(reinterpret_cast<Ints>(cov) & keep);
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

// Coverages are worked out for two blocks side by side, so that a processor
// whose vectors hold twice a block does both at once.
constexpr int kPair = 2 * kLanes;

// How a block's coverage is found: wholly covered, or by one of the ways
// the stroke's shape tells apart (its `form`).
constexpr std::uint8_t kCovered = 0;
constexpr std::uint8_t kEdges = 1;
constexpr std::uint8_t kEdgesAndEnds = 2;

// kLanes neighbouring pixels of a row, from x on, that a stroke changes in
// the lanes first <= i < end; the other lanes keep their pixels. `rowY` is
// the height of the row's centres above the shape's origin, as its coverage
// wants it.
struct Block {
    int x;
    int y;
    float rowY;
    std::int8_t first;
    std::int8_t end;
    std::uint8_t form;
};

// The lanes of two blocks side by side: x + 0.5 - origin at each lane's
// pixel, and the rows' `rowY`.
struct PairLanes {
    float x[kPair];
    float rowY[kPair];

    PairLanes(const Block& a, const Block& b, float origin)
    {
        // The part that depends on the lane alone is the same vector for
        // every pair.
        const auto ax = static_cast<float>(a.x);
        const auto bx = static_cast<float>(b.x);
        for (int i = 0; i < kLanes; ++i) {
            const float lane = static_cast<float>(i) + 0.5f - origin;
            x[i] = ax + lane;
            x[kLanes + i] = bx + lane;
            rowY[i] = a.rowY;
            rowY[kLanes + i] = b.rowY;
        }
    }
};

// The blocks of one stroke over a band, in room made once for the band: a
// row's spans are disjoint and at most six (two arcs, each split around a
// wholly covered run), so a row takes at most width / kLanes + 6 blocks;
// one more is room for a block written and not kept.
class BlockList {
public:
    BlockList(int width, int rows)
        : blocks_(std::make_unique_for_overwrite<Block[]>(
              static_cast<std::size_t>(rows) * static_cast<std::size_t>(width / kLanes + 6) + 1))
    {
    }

    void clear() { count_ = 0; }
    void add(const Block& block) { blocks_[count_++] = block; }
    // Adds the block when `keep`, without a branch.
    void addIf(bool keep, const Block& block)
    {
        blocks_[count_] = block;
        count_ += keep ? 1 : 0;
    }
    std::size_t size() const { return count_; }
    const Block& operator[](std::size_t i) const { return blocks_[i]; }

private:
    std::unique_ptr<Block[]> blocks_;
    std::size_t count_ = 0;
};

// What one stroke changes in the rows of a band. Wholly covered runs of an
// opaque paint are stored at once; every other pixel goes into blocks that
// are blended together once the stroke's rows are done. The blocks do not
// wait on each other, so the processor overlaps their long chains of
// arithmetic, where blending each short arc as its row came up left it
// waiting on one chain at a time.
class StrokeBand {
public:
    StrokeBand(const RasterTarget& target, const RasterPaint& paint, BlockList& blocks)
        : target_(target), paint_(paint), blocks_(blocks)
    {
        blocks_.clear();
    }

    int width() const { return target_.width; }

    // Pixels [x0, x1] of row y, inclusive, in blocks lying within a row at
    // least kLanes wide: the last one is shifted back to end with the row.
    void span(int y, float rowY, int x0, int x1, std::uint8_t form)
    {
        const int end = std::min(x1 + 1, target_.width);
        for (int start = std::max(x0, 0); start < end; start += kLanes) {
            const int at = std::min(start, target_.width - kLanes);
            blocks_.add({at, y, rowY, static_cast<std::int8_t>(start - at),
                               static_cast<std::int8_t>(std::min(end - at, kLanes)), form});
        }
    }

    // Pixels [from, to) of row y, at most kLanes and within the row: one
    // block, or none when the span is empty.
    void shortSpan(int y, float rowY, int from, int to, std::uint8_t form)
    {
        const int at = std::min(from, target_.width - kLanes);
        blocks_.addIf(from < to, {at, y, rowY, static_cast<std::int8_t>(from - at),
                                  static_cast<std::int8_t>(to - at), form});
    }

    // Pixels [x0, x1] of row y wholly covered.
    void covered(int y, int x0, int x1)
    {
        if (paint_.alpha256 < 256) {
            span(y, 0, x0, x1, kCovered);
            return;
        }
        std::uint32_t* row = target_.pixels + y * target_.stride;
        x0 = std::max(x0, 0);
        std::fill(row + x0, row + std::max(x0, std::min(x1 + 1, target_.width)),
                  paint_.redBlue | paint_.alphaGreen << 8);
    }

    // Pixels [x0, x1] of row y of which `inside()` are wholly covered: those
    // are told apart when they are enough to save blocks.
    template <class Inside>
    void spanAround(int y, float rowY, int x0, int x1, const Inside& inside, std::uint8_t form)
    {
        if (x1 - x0 >= 3 * kLanes) {
            Pixels solid = inside();
            solid.first = std::max(solid.first, x0);
            solid.last = std::min(solid.last, x1);
            if (solid.last - solid.first >= 2 * kLanes) {
                span(y, rowY, x0, solid.first - 1, form);
                covered(y, solid.first, solid.last);
                span(y, rowY, solid.last + 1, x1, form);
                return;
            }
        }
        span(y, rowY, x0, x1, form);
    }

    // Blends the blocks gathered; `coverage` fills the coverages of two
    // blocks, kLanes each (an odd one out is paired with itself). Two
    // blocks apart from each other are blended in one vector too; blocks
    // sharing pixels go one after the other, as the second must see what
    // the first wrote.
    template <class Coverage>
    void blendBlocks(const Coverage& coverage) const
    {
        const std::size_t count = blocks_.size();
        for (std::size_t i = 0; i < count; i += 2) {
            const Block& a = blocks_[i];
            const Block& b = blocks_[std::min(i + 1, count - 1)];
            float cov[kPair];
            coverage(a, b, cov);
            if (i + 1 < count && (a.y != b.y || std::abs(a.x - b.x) >= kLanes)) {
                blendPair(a, b, cov);
            } else {
                blendBlock(a, cov);
                if (i + 1 < count)
                    blendBlock(b, cov + kLanes);
            }
        }
    }

private:
    std::uint32_t* pixelsOf(const Block& block) const
    {
        return target_.pixels + block.y * target_.stride + block.x;
    }

    // The block's coverages as its lanes take them: all 1 when it is wholly
    // covered, 0 outside its lanes.
    static void laneCoverage(const Block& block, const float* cov, Floats& c)
    {
        c = Floats{} + 1.0f;
        if (block.form != kCovered)
            std::memcpy(&c, cov, sizeof c);
        keepLanes(c, {block.first, block.end});
    }

    void blendBlock(const Block& block, const float* cov) const
    {
        Floats c;
        laneCoverage(block, cov, c);
        Vectors<kLanes>::Words v;
        std::memcpy(&v, pixelsOf(block), sizeof v);
        blendOver<kLanes>(v, c, paint_);
        std::memcpy(pixelsOf(block), &v, sizeof v);
    }

    void blendPair(const Block& a, const Block& b, const float* cov) const
    {
        using Words = Vectors<kLanes>::Words;
        Floats ca;
        Floats cb;
        laneCoverage(a, cov, ca);
        laneCoverage(b, cov + kLanes, cb);
        Words va;
        Words vb;
        std::memcpy(&va, pixelsOf(a), sizeof va);
        std::memcpy(&vb, pixelsOf(b), sizeof vb);
        // Joined and split in registers: through memory, halves stored
        // would be loaded back whole, which processors do not forward.
        const Vectors<kPair>::Floats c = __builtin_shufflevector(
            ca, cb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        Vectors<kPair>::Words v = __builtin_shufflevector(
            va, vb, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
        blendOver<kPair>(v, c, paint_);
        va = __builtin_shufflevector(v, v, 0, 1, 2, 3, 4, 5, 6, 7);
        vb = __builtin_shufflevector(v, v, 8, 9, 10, 11, 12, 13, 14, 15);
        std::memcpy(pixelsOf(a), &va, sizeof va);
        std::memcpy(pixelsOf(b), &vb, sizeof vb);
    }

    const RasterTarget& target_;
    const RasterPaint& paint_;
    BlockList& blocks_;
};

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
        // Arcs narrower than spanAround's threshold, as it would take them.
        const bool narrow = arcs.leftEnd[i] - arcs.x0[i] < 3 * kLanes &&
                            arcs.x1[i] - arcs.rightStart[i] < 3 * kLanes;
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

// The coverages of a block by the annulus, each edge taken as the straight
// line through the point of the circle nearest the pixel's centre.
void ringCoverage(const RingShape& ring, const Block& a, const Block& b, float* cov)
{
    const PairLanes lanes(a, b, ring.cx);
    for (int i = 0; i < kPair; ++i) {
        // A row a millionth of a pixel away keeps the centre pixel's normal
        // defined.
        const float ay = std::max(std::fabs(lanes.rowY[i]), 1e-6f);
        const float ax = std::fabs(lanes.x[i]);
        const float big = std::max(ax, ay);
        const float small = std::min(ax, ay);
        const float d2 = big * big + small * small;
        const float d = std::sqrt(d2);
        // The filter of the normal (big, small) / d, with the normal and
        // the distances inside both scaled by d: the same coverage, and
        // both reciprocals from one division.
        const float lo = small + 1e-6f * big;
        const float w = 1.0f / (big * lo);
        const EdgeFilter f{(big + small) * 0.5f, (big - small) * 0.5f, lo * w, 0.5f * big * w};
        cov[i] = coveredBetween(ring.outer * d - d2, ring.inner * d - d2, f);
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
