#include "ringfamilyband.h"

#include "rasterlanes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Compiled once per instruction set and picked at run time, everything the
// entry point calls inlined. Each row is worked on in plain loops over its
// pixels, which the compiler turns into vector code whole: each family's
// share of every pixel, then the blend.
namespace {

using namespace raster;

// Centres with an x no nearer to 0 than this are not mirrored: for those
// nearer, twice the x and the pixels' distances across stay exact.
constexpr float kMirrorReach = 1 << 20;

// A family as a pixel wants it.
struct Family {
    RingFamily members;
    float invSpacing; // 0 for a family of one
    float last;       // the outermost member's index
    // Member k went down as drawnFirst + k * drawnStep-th of its family:
    // sums, not a choice, which would keep the loops scalar.
    int drawnFirst;
    int drawnStep;

    // Whether the centre lies on a pixel's edge or centre across the row,
    // at (mirror + 1) / 2; far off, where mirror would not be exact, never.
    bool mirrored;
    int mirror;

    explicit Family(const RingFamily& f)
        : members(f), invSpacing(f.spacing > 0 ? 1 / f.spacing : 0), last(float(f.count - 1)),
          drawnFirst(f.outwards ? 0 : f.count - 1), drawnStep(f.outwards ? 1 : -1),
          mirrored(std::abs(f.cx) < kMirrorReach && std::floor(2 * f.cx) == 2 * f.cx),
          mirror(mirrored ? static_cast<int>(2 * f.cx) - 1 : 0)
    {
    }
};

// What a pixel takes from a family's member nearest to it: the weight of
// the paint, in 256ths, and the member's place in the order drawn.
struct Share {
    std::uint32_t weight;
    int drawn;
};

inline Share shareOf(const Family& family, float x, float rowY)
{
    const RingFamily& f = family.members;
    const AboutCentre p = aboutCentre(x, rowY);
    // Rounded to the nearest by truncation, which is all the oldest vector
    // units have; clamped first, so it is never negative.
    const float nearest = (p.d - f.radius0) * family.invSpacing + 0.5f;
    const auto k = static_cast<int>(std::clamp(nearest, 0.0f, family.last));
    const float shift = static_cast<float>(k) * f.spacing;
    const float cov = annulusCoverage(p, f.inner0 + shift, f.outer0 + shift);
    // As blendOver weighs: never more than a few units of rounding outside
    // [0, 1], which truncation drops.
    const auto weight = static_cast<int>(cov * f.paint.alpha256 + 0.5f);
    return {static_cast<std::uint32_t>(weight), family.drawnFirst + k * family.drawnStep};
}

// Every lane takes `a` where `mask` has its bits set and `b` where not.
// Choices are made by masks rather than by truth values, which would keep
// the loops scalar.
inline std::uint32_t pick(std::uint32_t mask, std::uint32_t a, std::uint32_t b)
{
    return (a & mask) | (b & ~mask);
}

// A family's shares of the pixels of one row.
struct RowShares {
    std::vector<std::uint32_t> weight;
    std::vector<int> drawn;

    explicit RowShares(int width) : weight(std::size_t(width)), drawn(std::size_t(width)) {}
};

// Columns [from, to) of a row, worked out. The family comes by value: read
// through a reference, its fields could be changed by the stores to the
// shares, and the loop would stay scalar.
void shareColumns(const Family family, float rowY, int from, int to, RowShares& shares)
{
    std::uint32_t* weight = shares.weight.data();
    int* drawn = shares.drawn.data();
    for (int x = from; x < to; ++x) {
        const Share s = shareOf(family, static_cast<float>(x) + 0.5f - family.members.cx, rowY);
        weight[x] = s.weight;
        drawn[x] = s.drawn;
    }
}

// Columns [from, to) as the copies of columns `mirror` - x, none of which
// lies in [from, to).
void mirrorColumns(int mirror, int from, int to, RowShares& shares)
{
    const auto copy = [&](auto* __restrict to_, const auto* __restrict from_) {
        for (int x = from; x < to; ++x)
            to_[x] = from_[-x];
    };
    copy(shares.weight.data(), shares.weight.data() + mirror);
    copy(shares.drawn.data(), shares.drawn.data() + mirror);
}

// A family's shares of row y. Where the centre lies on a pixel's edge or
// centre, columns x and m - x, m = 2 cx - 1, lie equally far from it: the
// distances are the same float, so are the shares, and the columns on the
// centre's narrower side are copies of those on its wider one.
void shareRow(const Family& family, float rowY, int width, RowShares& shares)
{
    if (!family.mirrored) {
        shareColumns(family, rowY, 0, width, shares);
        return;
    }
    const int m = family.mirror;
    // The columns at or right of the centre, then those left of it whose
    // copies lie within the row.
    const int right = std::clamp(m / 2 + (m > 0 ? m % 2 : 0), 0, width); // m / 2 rounded up
    const int copied = std::clamp(m - width + 1, 0, right);
    shareColumns(family, rowY, right, width, shares);
    shareColumns(family, rowY, 0, copied, shares);
    mirrorColumns(m, copied, right, shares);
}

// Composites a row's pixels with the families' shares: over `clear` when
// `Cleared`, over what they hold when not, which then need not be read.
template <int Count, bool Cleared>
void blendRow(std::uint32_t* __restrict row, int width, std::uint32_t clear,
              const Family* families, const RowShares* shares, int lead)
{
    const RasterPaint a = families[0].members.paint;
    const RasterPaint b = families[Count - 1].members.paint;
    const std::uint32_t* __restrict weightA = shares[0].weight.data();
    const int* __restrict drawnA = shares[0].drawn.data();
    const std::uint32_t* __restrict weightB = shares[Count - 1].weight.data();
    const int* __restrict drawnB = shares[Count - 1].drawn.data();
    for (int x = 0; x < width; ++x) {
        std::uint32_t v = Cleared ? clear : row[x];
        if constexpr (Count == 1) {
            mixOver(v, weightA[x], a.redBlue, a.alphaGreen);
        } else {
            // All ones where the first family's member went down first.
            const auto aFirst = ~static_cast<std::uint32_t>((drawnB[x] - drawnA[x] - lead) >> 31);
            mixOver(v, pick(aFirst, weightA[x], weightB[x]), pick(aFirst, a.redBlue, b.redBlue),
                    pick(aFirst, a.alphaGreen, b.alphaGreen));
            mixOver(v, pick(aFirst, weightB[x], weightA[x]), pick(aFirst, b.redBlue, a.redBlue),
                    pick(aFirst, b.alphaGreen, a.alphaGreen));
        }
        row[x] = v;
    }
}

// Rows p and height - 1 - p of each pair p in [first, end). A family
// centred between them, on the buffer's middle line, has the same shares of
// both: the rows' distances from its centre are the same float.
template <int Count, bool Cleared>
void drawPairs(const RasterTarget& target, std::uint32_t clear, const RingFamilies& found,
               int first, int end)
{
    const Family families[2] = {Family(found.families[0]), Family(found.families[Count - 1])};
    bool centred[2];
    for (int f = 0; f < Count; ++f)
        centred[f] = 2 * double{families[f].members.cy} == target.height;
    RowShares shares[2] = {RowShares(target.width), RowShares(Count == 2 ? target.width : 0)};
    for (int pair = first; pair < end; ++pair) {
        // The middle row of an odd height is a pair of its own.
        const int rows[2] = {pair, target.height - 1 - pair};
        for (int r = 0; r < (rows[1] > rows[0] ? 2 : 1); ++r) {
            for (int f = 0; f < Count; ++f) {
                if (r == 0 || !centred[f]) {
                    const auto rowY =
                        static_cast<float>(rows[r] + 0.5 - double{families[f].members.cy});
                    shareRow(families[f], rowY, target.width, shares[f]);
                }
            }
            blendRow<Count, Cleared>(target.pixels + rows[r] * target.stride, target.width, clear,
                                     families, shares, found.lead);
        }
    }
}

} // namespace

__attribute__((target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default"), flatten)) void
rasteriseRingFamilies(const RasterTarget& target, std::optional<std::uint32_t> clear,
                      const RingFamilies& families, int first, int end)
{
    const std::uint32_t background = clear.value_or(0);
    if (families.families.size() == 1) {
        if (clear)
            drawPairs<1, true>(target, background, families, first, end);
        else
            drawPairs<1, false>(target, background, families, first, end);
    } else if (clear) {
        drawPairs<2, true>(target, background, families, first, end);
    } else {
        drawPairs<2, false>(target, background, families, first, end);
    }
}
