#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

// The maths both engines share: the exact box-filtered coverage of a pixel
// by a straight edge, a band between two edges and an annulus, and the
// premultiplied source-over blend of a paint at a coverage. Plain functions
// of plain values, so that loops over a row's pixels become vector code.
namespace ondula::render::raster {

// A premultiplied ARGB32 pixel buffer, borrowed.
struct RasterTarget {
    std::uint32_t* pixels;
    std::ptrdiff_t stride; // pixels from one row to the next
    int width;
    int height;
};

// How far outside a stroke's exact outline a pixel centre can be and still
// have some of its pixel covered: half the pixel's diagonal, rounded up.
inline constexpr double kPixelReach = 0.7072;

// Pixels [first, end) of a row.
struct Span {
    int first;
    int end;
};

// The pixels whose centres lie within [lo, hi], clipped to a row `width`
// wide; empty when there are none.
inline Span centresWithin(double lo, double hi, int width)
{
    if (!(lo <= hi))
        return {0, 0};
    const double first = std::clamp(std::ceil(lo - 0.5), 0.0, double(width));
    const double end = std::clamp(std::floor(hi - 0.5) + 1, first, double(width));
    return {static_cast<int>(first), static_cast<int>(end)};
}

// Half the width of the row through a disc of radius r at height dy from its
// centre, 0 where the row misses it.
inline double halfChord(double r, double dy)
{
    return r > std::abs(dy) ? std::sqrt(r * r - dy * dy) : 0.0;
}

// Area of a pixel on the inner side of a straight edge whose normal has
// absolute components hi >= lo, the pixel's centre lying `s` inside it.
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

// Coverage of a pixel by the disc of radius r about a point lying (x, y)
// from the pixel's centre, exactly. A ring no wider than its stroke is such
// a disc, and where it is a few pixels across the straight edges that
// annulusCoverage takes for its outline cut off far too little.
inline float discCoverage(float x, float y, float r)
{
    const double rr = double{r} * r;
    if (!(r > 0))
        return 0;
    // Integral of the disc's height above the axis from 0 to t, t <= r.
    const auto under = [&](double t) {
        return 0.5 * (t * std::sqrt(std::max(rr - t * t, 0.0)) + rr * std::asin(std::min(t / r, 1.0)));
    };
    // The disc's area within [0, u] x [0, v], u and v >= 0.
    const auto quadrant = [&](double u, double v) {
        if (u * u + v * v <= rr)
            return u * v;
        const double level = std::sqrt(std::max(rr - v * v, 0.0)); // where the height falls below v
        const double end = std::min(u, double{r});
        const double flat = std::min(level, end);
        return v * flat + under(end) - under(flat);
    };
    // The same with signs, so that any rectangle is a sum of four corners.
    const auto corner = [&](double u, double v) {
        return std::copysign(1.0, u) * std::copysign(1.0, v) * quadrant(std::abs(u), std::abs(v));
    };
    const double x0 = double{x} - 0.5, x1 = double{x} + 0.5;
    const double y0 = double{y} - 0.5, y1 = double{y} + 0.5;
    return static_cast<float>(corner(x1, y1) - corner(x0, y1) - corner(x1, y0) + corner(x0, y0));
}

// Premultiplied source-over of a colour on a pixel `v` by a weight in
// 256ths (0..256). Each word holds two channels 16 bits apart: weighing
// values of at most 255 by w and 256 - w, plus a half for rounding, keeps
// each half below 2^16, so neither spills. A weight of 0 gives back
// v * 256 + a half, shifted down: exactly the pixel as it was.
inline void mixOver(std::uint32_t& v, std::uint32_t weight, std::uint32_t redBlue,
                    std::uint32_t alphaGreen)
{
    constexpr std::uint32_t kLow = 0x00FF00FF;
    constexpr std::uint32_t kHalves = 0x00800080;
    const std::uint32_t keep = 256 - weight;
    const std::uint32_t rb = ((v & kLow) * keep + redBlue * weight + kHalves) >> 8;
    const std::uint32_t ag = ((v >> 8) & kLow) * keep + alphaGreen * weight + kHalves;
    v = (rb & kLow) | (ag & ~kLow);
}

// The weight in 256ths of a paint of alpha `alpha256` (0..256) at coverage
// `cov`. Every coverage lies within [0, 1] but for a few units of rounding,
// which truncation towards zero drops, so the weights need no clamping.
inline std::uint32_t weightOf(float cov, float alpha256)
{
    return static_cast<std::uint32_t>(static_cast<int>(cov * alpha256 + 0.5f));
}

} // namespace ondula::render::raster
