#include "familyband.h"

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
    StrokeFamily members;
    float invSpacing; // 0 for a family of one
    float last;       // the last member's index
    // Member 0's edges; member k's lie k spacings farther on.
    float inner0;
    float outer0;
    // Member k went down as drawnFirst + k * drawnStep-th of its family:
    // sums, not a choice, which would keep the loops scalar.
    int drawnFirst;
    int drawnStep;
    // Lines: the filter of all their edges, sides and ends alike.
    EdgeFilter lineFilter;
    // Rings: whether the centre lies on a pixel's edge or centre across the
    // row, at (mirror + 1) / 2; far off, where mirror would not be exact,
    // never.
    bool mirrored;
    int mirror;

    explicit Family(const StrokeFamily& f)
        : members(f), invSpacing(f.spacing > 0 ? 1 / f.spacing : 0), last(float(f.count - 1)),
          inner0(f.offset0 - f.halfWidth), outer0(f.offset0 + f.halfWidth),
          drawnFirst(f.outwards ? 0 : f.count - 1), drawnStep(f.outwards ? 1 : -1),
          lineFilter(edgeFilter(std::max(std::abs(f.ux), std::abs(f.uy)),
                                std::min(std::abs(f.ux), std::abs(f.uy)))),
          mirrored(f.rings && std::abs(f.cx) < kMirrorReach && std::floor(2 * f.cx) == 2 * f.cx),
          mirror(mirrored ? static_cast<int>(2 * f.cx) - 1 : 0)
    {
    }

    // The member nearest to a pixel at `offset`, rounded to the nearest by
    // truncation, which is all the oldest vector units have; clamped first,
    // so it is never negative.
    int nearest(float offset) const
    {
        return static_cast<int>(
            std::clamp((offset - members.offset0) * invSpacing + 0.5f, 0.0f, last));
    }
};

// What a pixel takes from a family's member nearest to it: the weight of
// the paint, in 256ths, and the member's place in the order drawn.
struct Share {
    std::uint32_t weight;
    int drawn;

    Share(const Family& family, int k, float cov)
        // As blendOver weighs: never more than a few units of rounding
        // outside [0, 1], which truncation drops.
        : weight(static_cast<std::uint32_t>(
              static_cast<int>(cov * family.members.paint.alpha256 + 0.5f))),
          drawn(family.drawnFirst + k * family.drawnStep)
    {
    }
};

// The share of the pixel at (x, rowY) from a ring family's centre.
inline Share ringShare(const Family& family, float x, float rowY)
{
    const AboutCentre p = aboutCentre(x, rowY);
    const int k = family.nearest(p.d);
    const float shift = static_cast<float>(k) * family.members.spacing;
    return {family, k, annulusCoverage(p, family.inner0 + shift, family.outer0 + shift)};
}

// The share of the pixel at (x, rowY) from a line family's origin: across
// its members, times along them, where they end.
inline Share lineShare(const Family& family, float x, float rowY)
{
    const StrokeFamily& f = family.members;
    const float across = rowY * f.ux - x * f.uy;
    const float along = x * f.ux + rowY * f.uy;
    const int k = family.nearest(across);
    const float shift = static_cast<float>(k) * f.spacing;
    const EdgeFilter& filter = family.lineFilter;
    const float sides =
        coveredBetween(across - (family.inner0 + shift), across - (family.outer0 + shift), filter);
    return {family, k, sides * coveredBetween(along - f.along0, along - f.along1, filter)};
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

// Columns [from, to) of a row, worked out by `shareOf`. The family comes by
// value: read through a reference, its fields could be changed by the
// stores to the shares, and the loop would stay scalar.
template <class ShareOf>
void shareColumns(const Family family, float rowY, int from, int to, RowShares& shares,
                  const ShareOf& shareOf)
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

// A family's shares of row y. Where a ring family's centre lies on a
// pixel's edge or centre, columns x and m - x, m = 2 cx - 1, lie equally far
// from it: the distances are the same float, so are the shares, and the
// columns on the centre's narrower side are copies of those on its wider
// one.
void shareRow(const Family& family, float rowY, int width, RowShares& shares)
{
    if (!family.members.rings) {
        shareColumns(family, rowY, 0, width, shares, lineShare);
        return;
    }
    if (!family.mirrored) {
        shareColumns(family, rowY, 0, width, shares, ringShare);
        return;
    }
    const int m = family.mirror;
    // The columns at or right of the centre, then those left of it whose
    // copies lie within the row.
    const int right = std::clamp(m / 2 + (m > 0 ? m % 2 : 0), 0, width); // m / 2 rounded up
    const int copied = std::clamp(m - width + 1, 0, right);
    shareColumns(family, rowY, right, width, shares, ringShare);
    shareColumns(family, rowY, 0, copied, shares, ringShare);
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

// Rows p and height - 1 - p of each pair p in [first, end). A ring family
// centred between them, on the buffer's middle line, has the same shares of
// both: the rows' distances from its centre are the same float.
template <int Count, bool Cleared>
void drawPairs(const RasterTarget& target, std::uint32_t clear, const StrokeFamilies& found,
               int first, int end)
{
    const Family families[2] = {Family(found.families[0]), Family(found.families[Count - 1])};
    bool centred[2];
    for (int f = 0; f < Count; ++f)
        centred[f] = families[f].members.rings &&
                     2 * double{families[f].members.cy} == target.height;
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
rasteriseFamilies(const RasterTarget& target, std::optional<std::uint32_t> clear,
                  const StrokeFamilies& families, int first, int end)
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
