#include "fieldfiller.h"

#include "clones.h"
#include "fieldkinds.h"
#include "stroke.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

// Each row is worked on run by run, in plain loops over the run's pixels,
// which the compiler turns into vector code whole: every family's φ,
// gradient and footprint at each pixel, by its kind, in one pass; then, for
// any kind alike, each family's coverage of each pixel, and the blend.
namespace ondula::render::raster {
namespace {

// From here on float's φ cannot tell whole numbers apart (its step is half
// a member): such a pixel shows the families' mean colour.
constexpr float kLargestIndex = 1 << 22;
// A footprint this many members wide is covered by their mean, t; one
// narrower than this, where φ hardly changes, is taken as this narrow.
constexpr float kWidest = 1 << 20;
constexpr float kNarrowest = 1e-12f;
// How far φ worked out in float may be off, as a share of itself: a few of
// its steps. A pixel is blurred by as much, so that where φ is too large to
// be exact the picture fades to the mean colour rather than to noise.
constexpr float kPrecision = 1.0f / (1 << 19);
// Member indices are held within this, the crossing within twice it, so
// that the rule's differences fit an int.
constexpr int kIndexBound = 1 << 28;

inline float atMost(float x, float most) { return x < most ? x : most; } // NaN too

// A footprint's half-width along an axis, in φ, from the gradient's
// component along it: no wider than kWidest, a gradient that is no number
// too, and no narrower than kNarrowest. One bound after the other, since
// the first leaves no number that the second would have to catch.
inline float footprintOf(float g, float blur)
{
    const float w = atMost(std::fabs(g) * 0.5f + blur, kWidest);
    return w < kNarrowest ? kNarrowest : w;
}

// A family as the rows want it, in device pixels.
struct FieldFamily {
    Figure figure;
    double refX; // the reference point
    double refY;
    float cs;
    float sn;
    float spacing;
    FieldShape shape;
    float half;  // t / 2
    int lowest;  // the first member, or far below any there can be
    int highest; // the last member, or far above any there can be
    // Where the bands of those members begin and end in φ, for the mean
    // of the bands; infinite where the bounds leave none out.
    float bandsFrom;
    float bandsTo;
    // Lines at their specified reach: half their length, along the frame's
    // y axis about the reference point, and the filter of their flat ends.
    bool ended;
    float halfLength;
    EdgeFilter ends;
    int period;  // members before the indices go round, or more than any
    int offset;  // added to the index φ gives (lines moved by whole spacings)
    RasterPaint paint;
};

// Pixels are worked out in runs this long, each run in the way the most
// crowded of its pixels needs; a run's field and takes stay in the nearest
// cache between being worked out and being used.
constexpr int kRun = 64;

// A family's field at the pixels of a run: φ made safe, its gradient per
// device pixel, the half-widths in φ of the pixel's footprint along x and
// y, and the half-width of a member in φ.
struct RunField {
    float phi[kRun];
    float gx[kRun];
    float gy[kRun];
    float a[kRun];
    float b[kRun];
    float half[kRun];
    float ended[kRun]; // the share of the pixel between a line's two ends
};

// Where a row's first pixel centre lies in a family's frame.
struct RowStart {
    float u0;
    float v0;
};

RowStart rowStartOf(const FieldFamily& f, double deviceY)
{
    const double ex = 0.5 - f.refX, ey = deviceY - f.refY;
    return {static_cast<float>(ex * f.cs + ey * f.sn), static_cast<float>(ey * f.cs - ex * f.sn)};
}

// φ, its gradient and a member's half-width at the centres of the pixels
// [from, from + count) of a row, all in one pass.
template <class Kind, bool Ended>
void fieldRun(const FieldFamily& f, RowStart start, int from, int count, RunField& out)
{
    const float u0 = start.u0, v0 = start.v0;
    const float cs = f.cs, sn = f.sn;
    const FieldShape shape = f.shape;
    const float familyHalf = f.half;
    // Across a stroked curve a stroke's half-width t·s/2 is |φ − n| / |∇φ|.
    const float widthOverSpacing = f.half * f.spacing;
    float* __restrict phiOut = out.phi;
    float* __restrict gxOut = out.gx;
    float* __restrict gyOut = out.gy;
    float* __restrict aOut = out.a;
    float* __restrict bOut = out.b;
    float* __restrict halfOut = out.half;
    float* __restrict endedOut = out.ended;
    const float halfLength = f.halfLength;
    const EdgeFilter ends = f.ends;
    for (int i = 0; i < count; ++i) {
        const auto fx = static_cast<float>(from + i);
        const float v = v0 - fx * sn;
        const FieldPoint p = Kind::at(u0 + fx * cs, v, shape);
        endedOut[i] = Ended ? coveredBetween(v + halfLength, v - halfLength, ends) : 1.0f;
        const float gx = p.gu * cs - p.gv * sn;
        const float gy = p.gu * sn + p.gv * cs;
        float half = familyHalf;
        if constexpr (Kind::numbers.stroked) {
            // Where that is more than half a spacing, as about the centre,
            // neighbouring turns meet and cover all; where it is no number,
            // a member is the band of φ.
            const float h = widthOverSpacing * std::sqrt(gx * gx + gy * gy);
            half = h >= 0 ? atMost(h, 0.5f) : familyHalf;
        }
        // A φ that is no number or too large to tell members apart, or a
        // gradient that is no number, gives the mean; a φ that is large
        // blurs the pixel by as much as it may be off.
        const bool lost = !(std::fabs(p.phi) < kLargestIndex);
        const float phi = lost ? 0.0f : p.phi;
        const float blur = std::fabs(phi) * kPrecision;
        phiOut[i] = phi;
        gxOut[i] = gx;
        gyOut[i] = gy;
        halfOut[i] = half;
        aOut[i] = lost ? kWidest : footprintOf(gx, blur);
        bOut[i] = lost ? kWidest : footprintOf(gy, blur);
    }
}

// The one place that knows which kind is which: `use` called with the
// field of `figure`'s kind. Called, not pointed to, so that the kinds' rows
// are compiled into each of the entry point's clones.
template <class Use>
decltype(auto) withKind(Figure figure, const Use& use)
{
    switch (figure) {
    case Figure::Rings: return use(RingsField{});
    case Figure::Lines: return use(LinesField{});
    case Figure::Radial: return use(RadialField{});
    case Figure::Spiral: return use(SpiralField{});
    case Figure::ZonePlate: return use(ZonePlateField{});
    case Figure::Squares: return use(SquaresField{});
    case Figure::Hexagons: return use(HexagonsField{});
    case Figure::Waves: return use(WavesField{});
    }
    return use(RingsField{});
}

RasterPaint paintOf(TAlphaColor color)
{
    return {color & 0x00FF00FF, 0x00FF0000 | ((color >> 8) & 0xFF),
            static_cast<float>(256.0 * (color >> 24) / 255.0)};
}

FieldFamily fieldOf(const Family& family, const DeviceMap& map)
{
    const KindNumbers numbers = withKind(family.figure, [](auto kind) { return decltype(kind)::numbers; });
    const double spacing = family.spacing * map.scale;
    double refX = family.frame.x * map.scale, refY = family.frame.y * map.scale - map.top;
    int offset = 0;
    if (family.figure == Figure::Lines && std::isfinite(refX) && std::isfinite(refY) &&
        spacing > 0) {
        // Lines repeat a spacing on: their reference point is brought to
        // the member nearest the drawing area, so that φ stays small.
        const double ex = family.areaWidth * map.scale / 2 - refX;
        const double ey = family.areaHeight * map.scale / 2 - map.top - refY;
        const double k = std::clamp(std::nearbyint((ex * family.frame.cs + ey * family.frame.sn) / spacing),
                                    double{-kIndexBound}, double{kIndexBound});
        refX += k * spacing * family.frame.cs;
        refY += k * spacing * family.frame.sn;
        offset = static_cast<int>(k);
    }
    const int sectors = family.figure == Figure::Radial ? family.sectors() : 0;
    int lowest = numbers.fromZero ? 0 : -kIndexBound - (1 << 24);
    int highest = kIndexBound + (1 << 24);
    float bandsFrom = -INFINITY, bandsTo = INFINITY;
    bool ended = false;
    float halfLength = 0;
    // Rings and lines at their specified reach, where it leaves part of
    // the area without them: the members they have, the lines as long as
    // they are drawn.
    if (family.specifiedReach && !family.reachCoversArea()) {
        const MemberRange drawn = family.members();
        lowest = drawn.empty() ? 1 : static_cast<int>(std::clamp<std::int64_t>(drawn.first, -kIndexBound, kIndexBound));
        highest = drawn.empty() ? 0 : static_cast<int>(std::clamp<std::int64_t>(drawn.last, -kIndexBound, kIndexBound));
        const float half = static_cast<float>(std::clamp(family.fraction, 0.0, 1.0) / 2);
        bandsFrom = drawn.empty() ? INFINITY : static_cast<float>(lowest - offset) - half;
        bandsTo = drawn.empty() ? -INFINITY : static_cast<float>(highest - offset) + half;
        if (family.figure == Figure::Lines) {
            const auto [a, b] = family.lineEnds(0);
            ended = true;
            halfLength = static_cast<float>(std::hypot(double{b.X} - a.X, double{b.Y} - a.Y) / 2 * map.scale);
        }
    }
    const auto across = static_cast<float>(std::fabs(family.frame.sn));
    const auto along = static_cast<float>(std::fabs(family.frame.cs));
    return {family.figure,
            refX,
            refY,
            static_cast<float>(family.frame.cs),
            static_cast<float>(family.frame.sn),
            static_cast<float>(spacing),
            {static_cast<float>(1 / spacing), static_cast<float>(sectors / (2 * std::numbers::pi))},
            static_cast<float>(std::clamp(family.fraction, 0.0, 1.0) / 2),
            lowest,
            highest,
            bandsFrom,
            bandsTo,
            ended,
            halfLength,
            edgeFilter(std::max(across, along), std::min(across, along)),
            numbers.goesRound ? sectors : INT_MAX,
            offset,
            paintOf(family.color)};
}

// What a pixel takes from a family.
struct Take {
    float cover;  // of the pixel by all its members
    float c0, c1; // by the nearest member, or the two about φ, where no more reach it
    int n0, n1;   // their indices
    float index;  // φ with the family's offset left out
    float half;   // a member's half-width in φ
    bool crowded; // more than two members reach the pixel
};

// Of a band of period 1 that covers |φ| <= half, less its mean 2·half: the
// second primitive, periodic, of φ reduced to a period about 0.
inline float bandMoment(float x, float half)
{
    const float r = x - std::nearbyint(x);
    const float ar = std::fabs(r);
    const float m = std::min(ar, half);
    return m * m * 0.5f + half * (ar - m) - half * r * r;
}

// The share of a pixel's footprint, of half-width w in φ, that lies between
// `from` and `to`: where a family has a first and a last member, the mean
// of its bands stops there.
inline float withinBands(float phi, float w, float from, float to)
{
    const float inv = 0.5f / w;
    return std::clamp((phi - from) * inv + 0.5f, 0.0f, 1.0f) * std::clamp((to - phi) * inv + 0.5f, 0.0f, 1.0f);
}

// The box filter of the pixel, projected on φ's gradient, is the sum of
// two uniform spreads of half-widths a and b: its mean of the periodic
// bands is t plus the second differences of bandMoment over 4ab.
inline float periodicCover(float phi, float a, float b, float half)
{
    const float r = phi - std::nearbyint(phi);
    // A footprint along an axis is a little widened across, which keeps
    // the quotient finite and changes the mean by nothing that shows.
    const float floor = 0.01f * (a + b);
    const float aa = std::max(a, floor), bb = std::max(b, floor);
    const float q = bandMoment(r + aa + bb, half) - bandMoment(r + aa - bb, half) -
                    bandMoment(r - aa + bb, half) + bandMoment(r - aa - bb, half);
    return std::clamp(2 * half + q / (4 * aa * bb), 0.0f, 1.0f);
}

// How a run of pixels is worked out: every pixel reached by the one member
// of each family nearest to it; by the two about φ at most; by more of one
// family or both at every pixel; or at some, both ways worked out and the
// right one taken.
enum class Reach { One, Two, Crowded, Mixed };

// A pixel's reach into a family, in φ: its footprint's half-extent plus a
// member's half-width. Below 1/2 only the nearest member reaches it; below
// 1 the two about φ at most.
inline float reachOf(float a, float b, float half) { return a + b + half; }

template <Reach R, bool Banded>
inline Take takeOf(const FieldFamily& f, float phi, float a, float b, float half, float ended)
{
    Take take{};
    take.index = phi;
    take.half = half;
    take.crowded = R == Reach::Crowded || (R == Reach::Mixed && reachOf(a, b, half) >= 1);
    if constexpr (R != Reach::Crowded) {
        // The members about φ, each box-filtered exactly across its edges;
        // both reciprocals from one division.
        const float lower = R == Reach::One ? std::nearbyint(phi) : std::floor(phi);
        const float rest = phi - lower;
        const float hi = std::max(a, b);
        const float lo = std::max(std::min(a, b), 1e-6f * hi);
        const float inv = 1 / (hi * lo);
        const EdgeFilter filter{a + b, std::fabs(a - b), 0.5f * lo * inv, 0.25f * hi * inv};
        int n0 = static_cast<int>(lower) + f.offset;
        n0 = n0 >= f.period ? n0 - f.period : n0;
        take.n0 = n0;
        take.c0 = n0 < f.lowest || n0 > f.highest ? 0.0f : coveredBetween(rest + half, rest - half, filter) * ended;
        take.cover = take.c0;
        if constexpr (R != Reach::One) {
            int n1 = static_cast<int>(lower) + f.offset + 1;
            n1 = n1 >= f.period ? n1 - f.period : n1;
            take.n1 = n1;
            take.c1 = n1 < f.lowest || n1 > f.highest ? 0.0f
                                                      : coveredBetween(rest - 1 + half, rest - 1 - half, filter) * ended;
            take.cover += take.c1;
        }
    }
    if constexpr (R == Reach::Crowded || R == Reach::Mixed) {
        float mean = periodicCover(phi, a, b, half) * ended;
        if constexpr (Banded)
            mean *= withinBands(phi, a + b, f.bandsFrom, f.bandsTo);
        take.cover = R == Reach::Crowded || take.crowded ? mean : take.cover;
    }
    return take;
}

// The share of the pixel where the first family's member lies over the
// second's. With two members of each at most, the pairs themselves by the
// rule; where more crowd, the members under the footprint spread evenly
// over φ, so that the rule holds for a share of the pairs that moves from
// none to all as φ₂ − φ₁ passes the crossing.
template <Reach R>
inline float firstOverSecond(const Take& a, const Take& b, float agx, float agy, float bgx,
                             float bgy, int crossing, float offsets)
{
    float pairs = 0, spread = 0;
    const auto over = [crossing](int n, int m) { return m - n >= crossing ? 1.0f : 0.0f; };
    if constexpr (R == Reach::One)
        pairs = a.c0 * b.c0 * over(a.n0, b.n0);
    if constexpr (R == Reach::Two || R == Reach::Mixed)
        pairs = a.c0 * (b.c0 * over(a.n0, b.n0) + b.c1 * over(a.n0, b.n1)) +
                a.c1 * (b.c0 * over(a.n1, b.n0) + b.c1 * over(a.n1, b.n1));
    if constexpr (R == Reach::Crowded || R == Reach::Mixed) {
        const float across = (std::fabs(bgx - agx) + std::fabs(bgy - agy)) * 0.5f;
        const float sigma = across + std::max(a.half, b.half) + 1e-6f;
        const float d = offsets + (b.index - a.index) + 0.5f;
        spread = a.cover * b.cover * std::clamp(0.5f + d / (2 * sigma), 0.0f, 1.0f);
    }
    if constexpr (R == Reach::Crowded)
        return spread;
    else if constexpr (R == Reach::Mixed)
        return a.crowded || b.crowded ? spread : pairs;
    else
        return pairs;
}

// The pixel v becomes background w0, paint a wa, paint b wb, in 256ths.
inline std::uint32_t mix3(std::uint32_t v, std::uint32_t w0, const RasterPaint& a, std::uint32_t wa,
                          const RasterPaint& b, std::uint32_t wb)
{
    constexpr std::uint32_t kLow = 0x00FF00FF;
    constexpr std::uint32_t kHalves = 0x00800080;
    const std::uint32_t rb = ((v & kLow) * w0 + a.redBlue * wa + b.redBlue * wb + kHalves) >> 8;
    const std::uint32_t ag = ((v >> 8) & kLow) * w0 + a.alphaGreen * wa + b.alphaGreen * wb + kHalves;
    return (rb & kLow) | (ag & ~kLow);
}

// What the pixels of a run take from one family, field by field.
struct RunTakes {
    float cover[kRun];
    float c0[kRun];
    float c1[kRun];
    int n0[kRun];
    int n1[kRun];
    float index[kRun];
    float half[kRun];
    bool crowded[kRun];
};

// A family's takes of the pixels of a run, one family at a
// time, so that the loop's values fit the vector registers.
template <Reach R, bool Banded>
void takeRunOf(const FieldFamily f, const RunField& in, int count, RunTakes& out)
{
    for (int i = 0; i < count; ++i) {
        const Take t = takeOf<R, Banded>(f, in.phi[i], in.a[i], in.b[i], in.half[i], in.ended[i]);
        out.cover[i] = t.cover;
        if constexpr (R != Reach::Crowded) {
            out.c0[i] = t.c0;
            out.n0[i] = t.n0;
        }
        if constexpr (R == Reach::Two || R == Reach::Mixed) {
            out.c1[i] = t.c1;
            out.n1[i] = t.n1;
        }
        if constexpr (R == Reach::Crowded || R == Reach::Mixed) {
            out.index[i] = t.index;
            out.half[i] = t.half;
        }
        if constexpr (R == Reach::Mixed)
            out.crowded[i] = t.crowded;
    }
}

// The same, where the family's mean of its bands needs no first and last
// member looked at, without.
template <Reach R>
void takeRun(const FieldFamily f, const RunField& in, int count, RunTakes& out)
{
    if (std::isinf(f.bandsFrom) && std::isinf(f.bandsTo) && f.bandsFrom < f.bandsTo)
        takeRunOf<R, false>(f, in, count, out);
    else
        takeRunOf<R, true>(f, in, count, out);
}

Take takeAt(const RunTakes& t, int i)
{
    return {t.cover[i], t.c0[i], t.c1[i], t.n0[i], t.n1[i], t.index[i], t.half[i], t.crowded[i]};
}

// The pixels of a run from the families' takes. The
// families come by value: read through references, their fields could be
// changed by the stores to the row, and the loop would stay scalar.
template <int Count, Reach R>
void blendPixels(std::uint32_t* __restrict run, int count, std::uint32_t background,
                 const FieldFamily a, const FieldFamily b, const RunField& ra, const RunField& rb,
                 int crossing, float offsets, RunTakes& takesA, RunTakes& takesB)
{
    takeRun<R>(a, ra, count, takesA);
    if constexpr (Count == 2)
        takeRun<R>(b, rb, count, takesB);
    const float alphaA = a.paint.alpha256, alphaB = b.paint.alpha256;
    for (int i = 0; i < count; ++i) {
        const Take ta = takeAt(takesA, i);
        float kA = ta.cover, kB = 0;
        if constexpr (Count == 2) {
            const Take tb = takeAt(takesB, i);
            // Source-over of the first family under the second, and the
            // share where the first lies on top: k·colour for each, the
            // background what is left.
            const float w = firstOverSecond<R>(ta, tb, ra.gx[i], ra.gy[i], rb.gx[i], rb.gy[i],
                                               crossing, offsets);
            kA = ta.cover * (1 - tb.cover * (alphaB * (1.0f / 256))) + w * (alphaB * (1.0f / 256));
            kB = tb.cover - w * (alphaA * (1.0f / 256));
        }
        const float wa = kA * alphaA;
        const auto weightA = static_cast<std::uint32_t>(static_cast<int>(wa + 0.5f));
        const auto total = static_cast<std::uint32_t>(
            static_cast<int>(std::min(wa + kB * alphaB, 256.0f) + 0.5f));
        const std::uint32_t weightB = total > weightA ? total - weightA : 0;
        run[i] = mix3(background, 256 - weightA - weightB, a.paint, weightA, b.paint, weightB);
    }
}


// How many of the pixels of a run reach past the nearest member of
// either family, and how many past the two about φ: counts rather than the
// least and the most, which would keep the loop scalar.
struct Reaches {
    int pastOne;
    int pastTwo;
};

template <int Count>
Reaches reachesOf(int count, const RunField& ra, const RunField& rb)
{
    Reaches r{0, 0};
    for (int i = 0; i < count; ++i) {
        float most = reachOf(ra.a[i], ra.b[i], ra.half[i]);
        if constexpr (Count == 2)
            most = std::max(most, reachOf(rb.a[i], rb.b[i], rb.half[i]));
        r.pastOne += most >= 0.5f ? 1 : 0;
        r.pastTwo += most >= 1 ? 1 : 0;
    }
    return r;
}

// Row y of the picture of the families drawn, the first family's first.
template <int Count>
void fillRow(std::uint32_t* row, int width, double deviceY, std::uint32_t background,
             const FieldFamily* families, int crossing, float offsets)
{
    const FieldFamily& a = families[0];
    const FieldFamily& b = families[Count - 1];
    RowStart starts[Count];
    for (int f = 0; f < Count; ++f)
        starts[f] = rowStartOf(families[f], deviceY);
    RunField fields[Count];
    RunTakes takes[2]{}; // what a run does not work out is read, never used
    for (int from = 0; from < width; from += kRun) {
        const int count = std::min(kRun, width - from);
        for (int f = 0; f < Count; ++f)
            withKind(families[f].figure, [&](auto kind) {
                if (families[f].ended)
                    fieldRun<decltype(kind), true>(families[f], starts[f], from, count, fields[f]);
                else
                    fieldRun<decltype(kind), false>(families[f], starts[f], from, count, fields[f]);
            });
        const RunField& ra = fields[0];
        const RunField& rb = fields[Count - 1];
        const Reaches reaches = reachesOf<Count>(count, ra, rb);
        const auto blend = [&](auto reach) {
            blendPixels<Count, decltype(reach)::value>(row + from, count, background, a, b, ra, rb,
                                                       crossing, offsets, takes[0], takes[1]);
        };
        if (reaches.pastOne == 0)
            blend(std::integral_constant<Reach, Reach::One>{});
        else if (reaches.pastTwo == 0)
            blend(std::integral_constant<Reach, Reach::Two>{});
        else if (reaches.pastTwo == count)
            blend(std::integral_constant<Reach, Reach::Crowded>{});
        else
            blend(std::integral_constant<Reach, Reach::Mixed>{});
    }
}

// Rows [first, end) of the picture of the families drawn.
template <int Count>
void fillRows(const RasterTarget& target, const FamilyPair& pair, const FieldFamily* families,
              int first, int end)
{
    const std::uint32_t background = qPremultiply(pair.background);
    const int crossing = std::clamp(pair.crossing, -2 * kIndexBound, 2 * kIndexBound);
    const float offsets = static_cast<float>(families[Count - 1].offset - families[0].offset - crossing);
    for (int y = first; y < end; ++y)
        fillRow<Count>(target.pixels + y * target.stride, target.width, y + 0.5, background,
                       families, crossing, offsets);
}

} // namespace

bool fieldFillerTakes(const FamilyPair& pair)
{
    const bool firstAtReach = !pair.drawsFirst || pair.first.specifiedReach;
    const bool secondAtReach = !pair.drawsSecond || pair.second.specifiedReach;
    return !(firstAtReach && secondAtReach) || (!pair.drawsFirst && !pair.drawsSecond);
}

ENGINE_CLONES __attribute__((flatten)) void fillFields(const RasterTarget& target,
                                                        const FamilyPair& pair,
                                                        const DeviceMap& map, int first, int end)
{
    std::vector<FieldFamily> drawn;
    if (pair.drawsFirst)
        drawn.push_back(fieldOf(pair.first, map));
    if (pair.drawsSecond)
        drawn.push_back(fieldOf(pair.second, map));
    if (drawn.empty()) {
        const std::uint32_t background = qPremultiply(pair.background);
        for (int y = first; y < end; ++y)
            std::fill_n(target.pixels + y * target.stride, target.width, background);
    } else if (drawn.size() == 1) {
        fillRows<1>(target, pair, drawn.data(), first, end);
    } else {
        fillRows<2>(target, pair, drawn.data(), first, end);
    }
}

} // namespace ondula::render::raster
