#pragma once

#include "rasterstroke.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>

// The arithmetic of the raster bands on a fixed number of neighbouring
// pixels at a time, in plain loops and vectors of the compiler's own: the
// box filter of a straight edge, the source-over blend and lane masks.
// Included by the bands' one source file, which compiles it once per
// instruction set.
namespace raster {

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

// A pixel's centre at (x, y) from a ring's centre: its distance d, d
// squared, and the filter of the straight edge through the point of a
// circle about that centre nearest the pixel, with the normal (big, small)
// / d and the distances inside both scaled by d: the same coverage, and both
// reciprocals from one division.
struct AboutCentre {
    float d;
    float d2;
    EdgeFilter filter;
};

inline AboutCentre aboutCentre(float x, float y)
{
    // A row a millionth of a pixel away keeps the centre pixel's normal
    // defined.
    const float ay = std::max(std::fabs(y), 1e-6f);
    const float ax = std::fabs(x);
    const float big = std::max(ax, ay);
    const float small = std::min(ax, ay);
    const float d2 = big * big + small * small;
    const float lo = small + 1e-6f * big;
    const float w = 1.0f / (big * lo);
    return {std::sqrt(d2), d2,
            EdgeFilter{(big + small) * 0.5f, (big - small) * 0.5f, lo * w, 0.5f * big * w}};
}

// Coverage by the annulus inner <= distance <= outer, each edge taken as the
// straight line through the point of the circle nearest the pixel's centre.
inline float annulusCoverage(const AboutCentre& p, float inner, float outer)
{
    return coveredBetween(outer * p.d - p.d2, inner * p.d - p.d2, p.filter);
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

// Premultiplied source-over of a colour on pixels `v` by weights in 256ths
// (0..256), colour and weights the same for every lane or one per lane.
// Each word holds two channels 16 bits apart: weighing values of at most
// 255 by w and 256 - w, plus a half for rounding, keeps each half below
// 2^16, so neither spills. A weight of 0 gives back v * 256 + a half,
// shifted down: exactly the pixel as it was.
template <class Words, class Colour>
inline void mixOver(Words& v, const Words& weight, const Colour& redBlue,
                    const Colour& alphaGreen)
{
    constexpr std::uint32_t kLow = 0x00FF00FF;
    constexpr std::uint32_t kHalves = 0x00800080;
    const Words keep = 256 - weight;
    const Words rb = ((v & kLow) * keep + redBlue * weight + kHalves) >> 8;
    const Words ag = ((v >> 8) & kLow) * keep + alphaGreen * weight + kHalves;
    v = (rb & kLow) | (ag & ~kLow);
}

// The weight in 256ths of a paint of alpha `alpha256` (0..256) at coverage
// `cov`. Every coverage lies within [0, 1] but for a few units of rounding,
// which truncation towards zero drops, so the weights need no clamping.
inline std::uint32_t weightOf(float cov, float alpha256)
{
    return static_cast<std::uint32_t>(static_cast<int>(cov * alpha256 + 0.5f));
}

// Premultiplied source-over of the paint on pixels `v` at the given
// coverages, weighed as weightOf weighs, lane by lane.
template <int N>
inline void blendOver(typename Vectors<N>::Words& v, const typename Vectors<N>::Floats& c,
                      const RasterPaint& p)
{
    const auto weight = reinterpret_cast<typename Vectors<N>::Words>(
        __builtin_convertvector(c * p.alpha256 + 0.5f, typename Vectors<N>::Ints));
    mixOver(v, weight, p.redBlue, p.alphaGreen);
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

// Coverages are worked out for two blocks side by side, so that a processor
// whose vectors hold twice a block does both at once.
constexpr int kPair = 2 * kLanes;

} // namespace raster
