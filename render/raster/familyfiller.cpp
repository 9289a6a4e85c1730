#include "familyfiller.h"

#include "clones.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Everything the entry point calls is inlined into it, and into each of
// its clones where it has them. Each row is worked on in plain loops over
// its pixels, which the compiler turns into vector code whole: each family's
// share of every pixel, then the blend.
namespace ondula::render::raster {
namespace {

// Centres with an x no nearer to 0 than this are not mirrored: for those
// nearer, twice the x and the pixels' distances across stay exact.
constexpr float kMirrorReach = 1 << 20;

// A family as a pixel wants it.
struct Family {
    StrokeFamily strokes;
    float invSpacing;  // 0 for a family of one
    float lastNearest; // the last member's index
    float lastLower;   // the last that has a next one, or 0
    // Member 0's edges; member k's lie k spacings farther on.
    float inner0;
    float outer0;
    // Member k went down as drawnFirst + k * drawnStep-th of its family:
    // sums, not a choice, which would keep the loops scalar. Of members k
    // and k + 1, k + pairFirst went down first.
    int drawnFirst;
    int drawnStep;
    int pairFirst;
    // All ones when drawn outwards, 0 when inwards.
    std::uint32_t outwardsMask;
    // Lines: the filter of all their edges, sides and ends alike.
    EdgeFilter lineFilter;
    // Rings: whether the centre lies on a pixel's edge or centre across the
    // row, at (mirror + 1) / 2; far off, where mirror would not be exact,
    // never.
    bool mirrored;
    int mirror;
    // Rings: member 0 has no hole, a disc.
    bool disc;

    explicit Family(const StrokeFamily& f)
        : strokes(f), invSpacing(f.spacing > 0 ? 1 / f.spacing : 0),
          lastNearest(float(f.count - 1)), lastLower(float(std::max(f.count - 2, 0))),
          inner0(f.offset0 - f.halfWidth), outer0(f.offset0 + f.halfWidth),
          drawnFirst(f.outwards ? 0 : f.count - 1), drawnStep(f.outwards ? 1 : -1),
          pairFirst(f.outwards ? 0 : 1), outwardsMask(f.outwards ? ~0U : 0),
          lineFilter(edgeFilter(std::max(std::abs(f.ux), std::abs(f.uy)),
                                std::min(std::abs(f.ux), std::abs(f.uy)))),
          mirrored(f.rings && std::abs(f.cx) < kMirrorReach && std::floor(2 * f.cx) == 2 * f.cx),
          mirror(mirrored ? static_cast<int>(2 * f.cx) - 1 : 0),
          disc(f.rings && inner0 <= 0)
    {
    }

    // The first of the `Near` members a pixel at `offset` takes a share
    // from: the nearest one, or the nearer of the two around it, each
    // clamped to the family. Rounded by truncation, which is all the oldest
    // vector units have; clamped first, so it is never negative.
    template <int Near>
    int firstNear(float offset) const
    {
        const float u = (offset - strokes.offset0) * invSpacing;
        if constexpr (Near == 1)
            return static_cast<int>(std::clamp(u + 0.5f, 0.0f, lastNearest));
        else
            return static_cast<int>(std::clamp(u, 0.0f, lastLower));
    }

    // Lines running straight down: across them depends on x alone, so
    // every row that lies wholly between their ends has the same shares.
    bool upright() const { return !strokes.rings && strokes.ux == 0; }
    bool betweenEnds(float rowY) const
    {
        // As lineShare measures along them, where x * ux is 0.
        const float along = rowY * strokes.uy;
        return along - strokes.along0 >= lineFilter.h && along - strokes.along1 <= -lineFilter.h;
    }

    std::uint32_t weigh(float cov) const { return weightOf(cov, strokes.paint.alpha256); }
};

// Every lane takes `a` where `mask` has its bits set and `b` where not.
// Choices are made by masks rather than by truth values, which would keep
// the loops scalar.
inline std::uint32_t pick(std::uint32_t mask, std::uint32_t a, std::uint32_t b)
{
    return (a & mask) | (b & ~mask);
}

// All ones where n >= 0.
inline std::uint32_t notNegative(int n) { return ~static_cast<std::uint32_t>(n >> 31); }

// What a pixel takes from a family: the weights of its paint by the members
// it takes a share from, in the order they were drawn, and the place of the
// first of them in that order; the second's follows it.
struct Share {
    std::uint32_t weight;
    std::uint32_t weight2;
    int drawn;
};

// The share from members k (and k + 1) at the coverages `coverageOf` gives.
template <int Near, class CoverageOf>
inline Share shareOf(const Family& family, int k, const CoverageOf& coverageOf)
{
    const std::uint32_t w = family.weigh(coverageOf(k));
    if constexpr (Near == 1) {
        return {w, 0, family.drawnFirst + k * family.drawnStep};
    } else {
        // Past the last member there is none.
        const std::uint32_t next =
            family.weigh(coverageOf(k + 1)) & ~notNegative(k + 1 - family.strokes.count);
        const std::uint32_t out = family.outwardsMask;
        return {pick(out, w, next), pick(out, next, w),
                family.drawnFirst + (k + family.pairFirst) * family.drawnStep};
    }
}

// The share of the pixel at (x, rowY) from a ring family's centre.
template <int Near>
inline Share ringShare(const Family& family, float x, float rowY)
{
    const AboutCentre p = aboutCentre(x, rowY);
    return shareOf<Near>(family, family.firstNear<Near>(p.d), [&](int k) {
        const float shift = static_cast<float>(k) * family.strokes.spacing;
        return annulusCoverage(p, family.inner0 + shift, family.outer0 + shift);
    });
}

// The share of the pixel at (x, rowY) from a line family's origin: across
// its members, times along them, where they end.
template <int Near>
inline Share lineShare(const Family& family, float x, float rowY)
{
    const StrokeFamily& f = family.strokes;
    const float across = rowY * f.ux - x * f.uy;
    const float along = x * f.ux + rowY * f.uy;
    const EdgeFilter& filter = family.lineFilter;
    const float ends = coveredBetween(along - f.along0, along - f.along1, filter);
    return shareOf<Near>(family, family.firstNear<Near>(across), [&](int k) {
        const float shift = static_cast<float>(k) * f.spacing;
        return ends * coveredBetween(across - (family.inner0 + shift),
                                     across - (family.outer0 + shift), filter);
    });
}

// A family's shares of the pixels of one row; the second weights only when
// pixels take shares from two strokes.
struct RowShares {
    std::vector<std::uint32_t> weight;
    std::vector<std::uint32_t> weight2;
    std::vector<int> drawn;

    RowShares(int width, int near)
        : weight(std::size_t(width)), weight2(near == 2 ? std::size_t(width) : 0),
          drawn(std::size_t(width))
    {
    }
};

// Columns [from, to) of a row, worked out by `shareAt`. The family comes by
// value: read through a reference, its fields could be changed by the
// stores to the shares, and the loop would stay scalar.
template <int Near, class ShareAt>
void shareColumns(const Family family, float rowY, int from, int to, RowShares& shares,
                  const ShareAt& shareAt)
{
    std::uint32_t* weight = shares.weight.data();
    std::uint32_t* weight2 = shares.weight2.data();
    int* drawn = shares.drawn.data();
    for (int x = from; x < to; ++x) {
        const Share s = shareAt(family, static_cast<float>(x) + 0.5f - family.strokes.cx, rowY);
        weight[x] = s.weight;
        if constexpr (Near == 2)
            weight2[x] = s.weight2;
        drawn[x] = s.drawn;
    }
}

// Columns [from, to) as the copies of columns `mirror` - x, none of which
// lies in [from, to). Indexed from the row's start: the mirror may lie far
// off the row, where no pointer may point. The columns read and those
// written never meet, which the two names of one row tell the compiler.
template <int Near>
void mirrorColumns(int mirror, int from, int to, RowShares& shares)
{
    const auto copy = [&](auto* __restrict to_, const auto* __restrict from_) {
        for (int x = from; x < to; ++x)
            to_[x] = from_[mirror - x];
    };
    copy(shares.weight.data(), shares.weight.data());
    if constexpr (Near == 2)
        copy(shares.weight2.data(), shares.weight2.data());
    copy(shares.drawn.data(), shares.drawn.data());
}

// A family's shares of row y. Where a ring family's centre lies on a
// pixel's edge or centre, columns x and m - x, m = 2 cx - 1, lie equally far
// from it: the distances are the same float, so are the shares, and the
// columns on the centre's narrower side are copies of those on its wider
// one.
template <int Near>
void shareRow(const Family& family, float rowY, int width, RowShares& shares)
{
    if (!family.strokes.rings) {
        shareColumns<Near>(family, rowY, 0, width, shares, lineShare<Near>);
        return;
    }
    if (!family.mirrored) {
        shareColumns<Near>(family, rowY, 0, width, shares, ringShare<Near>);
        return;
    }
    const int m = family.mirror;
    // The columns at or right of the centre, then those left of it whose
    // copies lie within the row.
    const int right = std::clamp(m / 2 + (m > 0 ? m % 2 : 0), 0, width); // m / 2 rounded up
    const int copied = std::clamp(m - width + 1, 0, right);
    shareColumns<Near>(family, rowY, right, width, shares, ringShare<Near>);
    shareColumns<Near>(family, rowY, 0, copied, shares, ringShare<Near>);
    mirrorColumns<Near>(m, copied, right, shares);
}

// Where a ring family's member 0 is a disc, its shares of the pixels within
// reach of it, covered exactly: the straight edges of the shares' coverage
// cut off far too little of a disc a few pixels across.
template <int Near>
void discShares(const Family& family, float rowY, int width, RowShares& shares)
{
    const StrokeFamily& f = family.strokes;
    const double reach = double{family.outer0} + kPixelReach;
    if (!family.disc || !(std::abs(double{rowY}) < reach))
        return;
    const double half = halfChord(reach, rowY);
    const Span span = centresWithin(f.cx - half, f.cx + half, width);
    // Member 0 is the first of the members a pixel this near takes shares
    // from; of two, its weight comes first where it was drawn first.
    std::vector<std::uint32_t>& weight =
        Near == 2 && !f.outwards ? shares.weight2 : shares.weight;
    for (int x = span.first; x < span.end; ++x) {
        const float px = static_cast<float>(x) + 0.5f - f.cx;
        if (family.firstNear<Near>(aboutCentre(px, rowY).d) == 0)
            weight[std::size_t(x)] = family.weigh(discCoverage(px, rowY, family.outer0));
    }
}

// Composites a row's pixels with the families' shares: over `clear` when
// `Cleared`, over what they hold when not, which then need not be read.
template <int Count, int Near, bool Cleared>
void blendRow(std::uint32_t* __restrict row, int width, std::uint32_t clear,
              const Family* families, const RowShares* shares, int lead)
{
    const RasterPaint a = families[0].strokes.paint;
    const RasterPaint b = families[Count - 1].strokes.paint;
    const std::uint32_t* __restrict a1 = shares[0].weight.data();
    const std::uint32_t* __restrict a2 = shares[0].weight2.data();
    const int* __restrict drawnA = shares[0].drawn.data();
    const std::uint32_t* __restrict b1 = shares[Count - 1].weight.data();
    const std::uint32_t* __restrict b2 = shares[Count - 1].weight2.data();
    const int* __restrict drawnB = shares[Count - 1].drawn.data();
    for (int x = 0; x < width; ++x) {
        std::uint32_t v = Cleared ? clear : row[x];
        // A weight of the first family's paint where `isA` has its bits
        // set, of the second's where not.
        const auto over = [&](std::uint32_t weight, std::uint32_t isA) {
            mixOver(v, weight, pick(isA, a.redBlue, b.redBlue), pick(isA, a.alphaGreen, b.alphaGreen));
        };
        if constexpr (Count == 1) {
            over(a1[x], ~0U);
            if constexpr (Near == 2)
                over(a2[x], ~0U);
        } else {
            // How much later the second family's first member went down
            // than it would have alongside the first family's first.
            const int late = drawnB[x] - drawnA[x] - lead;
            const std::uint32_t aFirst = notNegative(late);
            if constexpr (Near == 1) {
                over(pick(aFirst, a1[x], b1[x]), aFirst);
                over(pick(aFirst, b1[x], a1[x]), ~aFirst);
            } else {
                // The four strokes in the order drawn: a1 a2 b1 b2 where
                // late >= 1, a1 b1 a2 b2 at 0, b1 a1 b2 a2 at -1, b1 b2 a1
                // a2 below.
                const std::uint32_t aBoth = notNegative(late - 1);
                const std::uint32_t aOne = notNegative(late + 1);
                over(pick(aFirst, a1[x], b1[x]), aFirst);
                over(pick(aBoth, a2[x], pick(aFirst, b1[x], pick(aOne, a1[x], b2[x]))),
                     aBoth | (~aFirst & aOne));
                over(pick(aBoth, b1[x], pick(aFirst, a2[x], pick(aOne, b2[x], a1[x]))),
                     (aFirst & ~aBoth) | ~aOne);
                over(pick(aFirst, b2[x], a2[x]), ~aFirst);
            }
        }
        row[x] = v;
    }
}

// Rows p and height - 1 - p of each pair p in [first, end). A ring family
// centred between them, on the buffer's middle line, has the same shares of
// both: the rows' distances from its centre are the same float. An upright
// line family's shares are worked out once for all its rows between its
// ends.
template <int Count, int Near, bool Cleared>
void drawPairs(const RasterTarget& target, std::uint32_t clear, const StrokeFamilies& found,
               int first, int end)
{
    const Family families[2] = {Family(found.families[0]), Family(found.families[Count - 1])};
    bool centred[2];
    for (int f = 0; f < Count; ++f)
        centred[f] = families[f].strokes.rings &&
                     2 * double{families[f].strokes.cy} == target.height;
    RowShares shares[2] = {RowShares(target.width, Near),
                           RowShares(Count == 2 ? target.width : 0, Near)};
    // Whether a family's shares are those of an upright line family's rows
    // between its ends.
    bool between[2] = {false, false};
    for (int pair = first; pair < end; ++pair) {
        // The middle row of an odd height is a pair of its own.
        const int rows[2] = {pair, target.height - 1 - pair};
        for (int r = 0; r < (rows[1] > rows[0] ? 2 : 1); ++r) {
            for (int f = 0; f < Count; ++f) {
                if (r == 1 && centred[f])
                    continue;
                const auto rowY =
                    static_cast<float>(rows[r] + 0.5 - double{families[f].strokes.cy});
                const bool wasBetween = between[f];
                between[f] = families[f].upright() && families[f].betweenEnds(rowY);
                if (!(between[f] && wasBetween)) {
                    shareRow<Near>(families[f], rowY, target.width, shares[f]);
                    discShares<Near>(families[f], rowY, target.width, shares[f]);
                }
            }
            blendRow<Count, Near, Cleared>(target.pixels + rows[r] * target.stride, target.width,
                                           clear, families, shares, found.lead);
        }
    }
}

// drawPairs for the families found, the numbers its template wants picked
// from them.
template <int Count, int Near>
void drawPairsOf(const RasterTarget& target, std::optional<std::uint32_t> clear,
                 const StrokeFamilies& found, int first, int end)
{
    if (clear)
        drawPairs<Count, Near, true>(target, *clear, found, first, end);
    else
        drawPairs<Count, Near, false>(target, 0, found, first, end);
}

template <int Count>
void drawPairsOf(const RasterTarget& target, std::optional<std::uint32_t> clear,
                 const StrokeFamilies& found, int first, int end)
{
    const bool twoNear = std::any_of(found.families.begin(), found.families.end(),
                                     [](const StrokeFamily& f) { return f.twoNear; });
    if (twoNear)
        drawPairsOf<Count, 2>(target, clear, found, first, end);
    else
        drawPairsOf<Count, 1>(target, clear, found, first, end);
}

} // namespace

ENGINE_CLONES __attribute__((flatten)) void
fillFamilies(const RasterTarget& target, std::optional<std::uint32_t> clear,
             const StrokeFamilies& families, int first, int end)
{
    if (families.families.size() == 1)
        drawPairsOf<1>(target, clear, families, first, end);
    else
        drawPairsOf<2>(target, clear, families, first, end);
}

} // namespace ondula::render::raster
