#pragma once

#include "pattern.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Every kind of family as the field filler evaluates it: φ and its gradient
// at a point (u, v) of the family's frame, in device pixels, in float and
// without branches, so that a row's loop over its pixels becomes vector
// code; and how its members are numbered. A new kind is one more struct
// here and one more line in fieldKindOf's switch (fieldfiller.cpp).
namespace ondula::render::raster {

// What a kind's φ needs of its family, in device pixels.
struct FieldShape {
    float invSpacing; // 1 / s
    float perTurn;    // radial lines: sectors / 2π
};

// How a kind's members are numbered and shaped: from 0 up, or any whole
// number; whether the indices go round (the radial grating's N sectors,
// member N being member 0 again); whether a member is a stroke t·s wide
// across the curve φ = n (the spiral's turns, whose φ is not the distance
// over the spacing) rather than the band |φ − n| <= t / 2.
struct KindNumbers {
    bool fromZero;
    bool goesRound;
    bool stroked;
};

// φ and its gradient along the frame's axes.
struct FieldPoint {
    float phi;
    float gu;
    float gv;
};

inline constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// atan2(v, u) in [0, 2π), the angle from the frame's x axis: the arctangent
// of the smaller of |u|, |v| over the larger by Abramowitz and Stegun's
// 4.4.49, within 2e-8 of it, and placed in its octant. Its polynomial in z²
// is summed in pairs of terms, then pairs of pairs, rather than term by
// term, so that the sums wait on one another less.
inline float angleOf(float u, float v)
{
    const float au = std::fabs(u), av = std::fabs(v);
    const float big = std::max(au, av);
    const float z = std::min(au, av) / std::max(big, 1e-30f);
    const float w = z * z, w2 = w * w, w4 = w2 * w2;
    const float q0 = 1.0f - 0.3333314528f * w, q1 = 0.1999355085f - 0.1420889944f * w;
    const float q2 = 0.1065626393f - 0.0752896400f * w, q3 = 0.0429096138f - 0.0161657367f * w;
    const float p = (q0 + q1 * w2) + (q2 + q3 * w2) * w4 + 0.0028662257f * (w4 * w4);
    float a = p * z;
    a = av > au ? std::numbers::pi_v<float> / 2 - a : a;
    a = u < 0 ? std::numbers::pi_v<float> - a : a;
    return v < 0 ? kTurn - a : a;
}

// sin(2π·x): x brought into the quarter turn about 0 or 1/2 where the sine
// is odd, then its Taylor polynomial to x¹¹, within 6e-8 of it there,
// summed in pairs of terms as the arctangent's is.
inline float sinOfTurns(float x)
{
    float r = x - std::floor(x + 0.5f);
    r = r > 0.25f ? 0.5f - r : (r < -0.25f ? -0.5f - r : r);
    const float a = r * kTurn, w = a * a, w2 = w * w;
    const float q0 = 1.0f - 1.6666667e-1f * w, q1 = 8.3333333e-3f - 1.9841270e-4f * w;
    const float q2 = 2.7557319e-6f - 2.5052108e-8f * w;
    return (q0 + q1 * w2 + q2 * (w2 * w2)) * a;
}

// 1 / r², taken beside the square root rather than after it, so that
// neither waits on the other: 1 / r is then r / r². Bounded at the centre,
// where r is 0 and so is r / r².
inline float inverseSquare(float r2) { return 1 / std::max(r2, 1e-30f); }

// φ = r / s.
struct RingsField {
    static constexpr KindNumbers numbers{true, false, false};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        // At the centre itself the field is as steep as one spacing a
        // pixel's width away.
        const float r2 = u * u + v * v;
        const float r = std::sqrt(r2);
        const float ir = r * inverseSquare(r2) * f.invSpacing;
        return {r * f.invSpacing, r > 0 ? u * ir : f.invSpacing, v * ir};
    }
};

// φ = u / s.
struct LinesField {
    static constexpr KindNumbers numbers{false, false, false};
    static FieldPoint at(float u, float /*v*/, const FieldShape& f) { return {u * f.invSpacing, f.invSpacing, 0}; }
};

// φ = θ · N / 2π: the sectors' index goes round.
struct RadialField {
    static constexpr KindNumbers numbers{true, true, false};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        const float per = f.perTurn / std::max(u * u + v * v, 1e-30f);
        return {angleOf(u, v) * f.perTurn, -v * per, u * per};
    }
};

// φ = r / s − θ / 2π: one arm, whose turns are its members.
struct SpiralField {
    static constexpr KindNumbers numbers{true, false, true};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        const float r2 = std::max(u * u + v * v, 1e-30f);
        const float r = std::sqrt(r2), inv = inverseSquare(r2);
        const float radial = f.invSpacing * (r * inv), around = inv * (1 / kTurn);
        return {r * f.invSpacing - angleOf(u, v) * (1 / kTurn), u * radial + v * around,
                v * radial - u * around};
    }
};

// φ = r² / 8s².
struct ZonePlateField {
    static constexpr KindNumbers numbers{true, false, false};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        const float per = f.invSpacing * f.invSpacing * 0.125f;
        return {(u * u + v * v) * per, 2 * u * per, 2 * v * per};
    }
};

// φ = max(|u|, |v|) / s: the distance to the nearest side over the spacing.
struct SquaresField {
    static constexpr KindNumbers numbers{true, false, false};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        const bool across = std::fabs(u) >= std::fabs(v);
        return {std::max(std::fabs(u), std::fabs(v)) * f.invSpacing,
                across ? std::copysign(f.invSpacing, u) : 0.0f,
                across ? 0.0f : std::copysign(f.invSpacing, v)};
    }
};

// φ = the largest |distance| along the normals of the three pairs of sides,
// over the spacing; a vertex lies on the frame's x axis.
struct HexagonsField {
    static constexpr KindNumbers numbers{true, false, false};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        constexpr float kCos = 0.8660254037844387f;
        const float d0 = u * kCos + v * 0.5f;
        const float d2 = v * 0.5f - u * kCos;
        FieldPoint p{std::fabs(v), 0, std::copysign(1.0f, v)};
        const auto take = [&p](float d, float nu, float nv) {
            const bool larger = std::fabs(d) > p.phi;
            const float sign = std::copysign(1.0f, d);
            p = {larger ? std::fabs(d) : p.phi, larger ? sign * nu : p.gu, larger ? sign * nv : p.gv};
        };
        take(d0, kCos, 0.5f);
        take(d2, -kCos, 0.5f);
        return {p.phi * f.invSpacing, p.gu * f.invSpacing, p.gv * f.invSpacing};
    }
};

// φ = v / s − sin(2π·u / 8s): member n the wave v = n·s + s·sin(2π·u / 8s),
// any whole n, stroked, as its φ is not the distance over the spacing.
struct WavesField {
    static constexpr KindNumbers numbers{false, false, true};
    static FieldPoint at(float u, float v, const FieldShape& f)
    {
        const float turns = u * f.invSpacing * 0.125f;
        const float perU = std::numbers::pi_v<float> / 4 * f.invSpacing;
        return {v * f.invSpacing - sinOfTurns(turns), -perU * sinOfTurns(turns + 0.25f), f.invSpacing};
    }
};

} // namespace ondula::render::raster
