#include "fieldfiller.h"

#include "clones.h"
#include "fieldkinds.h"
#include "stroke.h"

#include <QColor>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <vector>

// Each row is worked on in two plain loops over its pixels, which the
// compiler turns into vector code whole: every family's φ and gradient at
// each pixel, by its kind; then, for any kind alike, each family's coverage
// of each pixel and the blend.
namespace ondula::render::raster {
namespace {

// From here on float's φ cannot tell whole numbers apart (its step is half
// a member): such a pixel shows the families' mean colour.
constexpr float kLargestIndex = 1 << 22;
// A footprint this many members wide is covered by their mean, t.
constexpr float kWidest = 1 << 20;
// How far φ worked out in float may be off, as a share of itself: a few of
// its steps. A pixel is blurred by as much, so that where φ is too large to
// be exact the picture fades to the mean colour rather than to noise.
constexpr float kPrecision = 1.0f / (1 << 19);
// Member indices are held within this, the crossing within twice it, so
// that the rule's differences fit an int.
constexpr int kIndexBound = 1 << 28;

// One row's φ, gradient per device pixel, and the half-width of a member
// in φ at each pixel.
struct RowField {
    std::vector<float> phi;
    std::vector<float> gx;
    std::vector<float> gy;
    std::vector<float> half;

    explicit RowField(int width)
        : phi(std::size_t(width)), gx(std::size_t(width)), gy(std::size_t(width)),
          half(std::size_t(width))
    {
    }
};

struct FieldFamily;
using FieldRow = void (*)(const FieldFamily&, double deviceY, int width, RowField&);

// A family as the rows want it, in device pixels.
struct FieldFamily {
    FieldRow row;
    KindNumbers numbers;
    double refX; // the reference point
    double refY;
    float cs;
    float sn;
    float spacing;
    FieldShape shape;
    float half;  // t / 2
    int lowest;  // the first member, or far below any there can be
    int period;  // members before the indices go round, or more than any
    int offset;  // added to the index φ gives (lines moved by whole spacings)
    RasterPaint paint;
};

// φ, its gradient and a member's half-width at the centres of one row's
// pixels, at height deviceY.
template <class Kind>
void fieldRow(const FieldFamily& f, double deviceY, int width, RowField& out)
{
    const double ex = 0.5 - f.refX, ey = deviceY - f.refY;
    const auto u0 = static_cast<float>(ex * f.cs + ey * f.sn);
    const auto v0 = static_cast<float>(ey * f.cs - ex * f.sn);
    const float cs = f.cs, sn = f.sn;
    const FieldShape shape = f.shape;
    float* __restrict phi = out.phi.data();
    float* __restrict gx = out.gx.data();
    float* __restrict gy = out.gy.data();
    for (int x = 0; x < width; ++x) {
        const auto fx = static_cast<float>(x);
        const FieldPoint p = Kind::at(u0 + fx * cs, v0 - fx * sn, shape);
        phi[x] = p.phi;
        gx[x] = p.gu * cs - p.gv * sn;
        gy[x] = p.gu * sn + p.gv * cs;
    }
    if constexpr (Kind::numbers.stroked) {
        // Across the curve a stroke's half-width t·s/2 is |φ − n| / |∇φ|.
        float* __restrict half = out.half.data();
        const float widthOverSpacing = f.half * f.spacing;
        for (int x = 0; x < width; ++x)
            half[x] = widthOverSpacing * std::sqrt(gx[x] * gx[x] + gy[x] * gy[x]);
    }
}

// The one place that knows which kind is which.
template <class Kind>
constexpr std::pair<FieldRow, KindNumbers> kindEntry()
{
    return {fieldRow<Kind>, Kind::numbers};
}

std::pair<FieldRow, KindNumbers> kindOf(Figure figure)
{
    switch (figure) {
    case Figure::Rings: return kindEntry<RingsField>();
    case Figure::Lines: return kindEntry<LinesField>();
    case Figure::Radial: return kindEntry<RadialField>();
    case Figure::Spiral: return kindEntry<SpiralField>();
    case Figure::ZonePlate: return kindEntry<ZonePlateField>();
    case Figure::Squares: return kindEntry<SquaresField>();
    case Figure::Hexagons: return kindEntry<HexagonsField>();
    }
    return kindEntry<RingsField>();
}

RasterPaint paintOf(TAlphaColor color)
{
    return {color & 0x00FF00FF, 0x00FF0000 | ((color >> 8) & 0xFF),
            static_cast<float>(256.0 * (color >> 24) / 255.0)};
}

FieldFamily fieldOf(const Family& family, const DeviceMap& map)
{
    const auto [row, numbers] = kindOf(family.figure);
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
    return {row,
            numbers,
            refX,
            refY,
            static_cast<float>(family.frame.cs),
            static_cast<float>(family.frame.sn),
            static_cast<float>(spacing),
            {static_cast<float>(1 / spacing), static_cast<float>(sectors / (2 * std::numbers::pi))},
            static_cast<float>(std::clamp(family.fraction, 0.0, 1.0) / 2),
            numbers.fromZero ? 0 : -kIndexBound - (1 << 24),
            numbers.goesRound ? sectors : INT_MAX,
            offset,
            paintOf(family.color)};
}

// What a pixel takes from a family.
struct Take {
    float cover;   // of the pixel by all its members
    float c0, c1;  // by the two members nearest, where no more reach it
    int n0, n1;    // their indices
    float index;   // φ with the family's offset left out
    float spread;  // half the footprint's extent in φ
    float half;    // a member's half-width in φ
    float gx, gy;  // φ's gradient
    bool crowded;  // more than two members reach the pixel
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

inline float atMost(float x, float most) { return x < most ? x : most; } // NaN too

inline Take takeOf(const FieldFamily& f, float phi, float gx, float gy, float half)
{
    // A φ that is no number or too large to tell members apart, or a
    // gradient that is no number, gives the mean.
    const bool lost = !(std::fabs(phi) < kLargestIndex);
    phi = lost ? 0.0f : phi;
    const float blur = std::fabs(phi) * kPrecision;
    const float a = lost ? kWidest : atMost(std::fabs(gx) * 0.5f + blur, kWidest);
    const float b = lost ? kWidest : atMost(std::fabs(gy) * 0.5f + blur, kWidest);
    const float spread = a + b;

    // The two members about φ, each box-filtered exactly across its edges.
    const float lower = std::floor(phi);
    const float rest = phi - lower;
    const EdgeFilter filter{spread, std::fabs(a - b), 0.5f / std::max(std::max(a, b), 1e-30f),
                            0.25f / std::max(std::min(a, b), 1e-6f * std::max(a, b))};
    int n0 = static_cast<int>(lower) + f.offset;
    int n1 = n0 + 1;
    n0 = n0 >= f.period ? n0 - f.period : n0;
    n1 = n1 >= f.period ? n1 - f.period : n1;
    float c0 = coveredBetween(rest + half, rest - half, filter);
    float c1 = coveredBetween(rest - 1 + half, rest - 1 - half, filter);
    c0 = n0 < f.lowest ? 0.0f : c0;
    c1 = n1 < f.lowest ? 0.0f : c1;

    const bool crowded = spread >= 1 - half;
    const float cover = crowded ? periodicCover(phi, a, b, half) : c0 + c1;
    return {cover, c0, c1, n0, n1, phi, spread, half, gx, gy, crowded};
}

// The share of the pixel where the first family's member lies over the
// second's. With two members of each at most, the pairs themselves by the
// rule; where more crowd, the members under the footprint spread evenly
// over φ, so that the rule holds for a share of the pairs that moves from
// none to all as φ₂ − φ₁ passes the crossing.
inline float firstOverSecond(const Take& a, const Take& b, int crossing, float offsets)
{
    const auto over = [crossing](int n, int m) { return m - n >= crossing ? 1.0f : 0.0f; };
    const float pairs = a.c0 * (b.c0 * over(a.n0, b.n0) + b.c1 * over(a.n0, b.n1)) +
                        a.c1 * (b.c0 * over(a.n1, b.n0) + b.c1 * over(a.n1, b.n1));
    const float across = (std::fabs(b.gx - a.gx) + std::fabs(b.gy - a.gy)) * 0.5f;
    const float sigma = across + std::max(a.half, b.half) + 1e-6f;
    const float d = offsets + (b.index - a.index) + 0.5f;
    const float share = std::clamp(0.5f + d / (2 * sigma), 0.0f, 1.0f);
    return a.crowded || b.crowded ? a.cover * b.cover * share : pairs;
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

struct RowInputs {
    const float* phi;
    const float* gx;
    const float* gy;
    const float* half;
};

RowInputs inputsOf(const RowField& r)
{
    return {r.phi.data(), r.gx.data(), r.gy.data(), r.half.data()};
}

// A row's pixels from the families' fields. The families come by value:
// read through references, their fields could be changed by the stores to
// the row, and the loop would stay scalar.
template <int Count>
void blendRow(std::uint32_t* __restrict row, int width, std::uint32_t background,
              const FieldFamily a, const FieldFamily b, RowInputs ra, RowInputs rb, int crossing,
              float offsets)
{
    const float alphaA = a.paint.alpha256, alphaB = b.paint.alpha256;
    for (int x = 0; x < width; ++x) {
        const Take ta = takeOf(a, ra.phi[x], ra.gx[x], ra.gy[x], ra.half[x]);
        float kA = ta.cover, kB = 0;
        if constexpr (Count == 2) {
            const Take tb = takeOf(b, rb.phi[x], rb.gx[x], rb.gy[x], rb.half[x]);
            // Source-over of the first family under the second, and the
            // share where the first lies on top: k·colour for each, the
            // background what is left.
            const float w = firstOverSecond(ta, tb, crossing, offsets);
            kA = ta.cover * (1 - tb.cover * (alphaB * (1.0f / 256))) + w * (alphaB * (1.0f / 256));
            kB = tb.cover - w * (alphaA * (1.0f / 256));
        }
        const float wa = kA * alphaA;
        const auto weightA = static_cast<std::uint32_t>(static_cast<int>(wa + 0.5f));
        const auto total = static_cast<std::uint32_t>(
            static_cast<int>(std::min(wa + kB * alphaB, 256.0f) + 0.5f));
        const std::uint32_t weightB = total > weightA ? total - weightA : 0;
        row[x] = mix3(background, 256 - weightA - weightB, a.paint, weightA, b.paint, weightB);
    }
}

// Rows [first, end) of the picture of the families drawn, the first family's
// first.
template <int Count>
void fillRows(const RasterTarget& target, const FamilyPair& pair, const FieldFamily* families,
              int first, int end)
{
    const std::uint32_t background = qPremultiply(pair.background);
    RowField fields[2] = {RowField(target.width), RowField(Count == 2 ? target.width : 0)};
    for (int f = 0; f < Count; ++f)
        std::fill(fields[f].half.begin(), fields[f].half.end(), families[f].half);
    const FieldFamily& a = families[0];
    const FieldFamily& b = families[Count - 1];
    const int crossing = std::clamp(pair.crossing, -2 * kIndexBound, 2 * kIndexBound);
    const float offsets = static_cast<float>(b.offset - a.offset - crossing);
    for (int y = first; y < end; ++y) {
        const double deviceY = y + 0.5;
        for (int f = 0; f < Count; ++f)
            families[f].row(families[f], deviceY, target.width, fields[f]);
        blendRow<Count>(target.pixels + y * target.stride, target.width, background, a, b,
                        inputsOf(fields[0]), inputsOf(fields[Count - 1]), crossing, offsets);
    }
}

} // namespace

bool fieldFillerTakes(const FamilyPair& pair)
{
    return !(pair.drawsFirst && pair.first.specifiedReach) &&
           !(pair.drawsSecond && pair.second.specifiedReach);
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
