#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace ondula::render {

// Facts about the pattern's numbers that more than one place relies on.

// Each formula is worked out at extended precision from its float operands
// and rounded to float once, where it is stored or passed.
using Wide = long double;

// How far a family's members reach, in drawing-area widths, and how far
// its reach spans from the centre, in larger half-sizes of the drawing area.
inline constexpr Wide kReach = 1.4L;

// The fixed family's spacing for the fineness slider's range and value:
// the slider runs the other way, so moving it right makes the spacing
// smaller.
inline Wide spacingOf(float intervalMin, float intervalMax, float intervalValue)
{
    return Wide{intervalMax} + intervalMin - intervalValue;
}

// The moving family's spacing over the fixed family's for the interval
// ratio's value: a ratio of r makes it 2^(r/2) times as wide.
inline Wide spacingFactorOf(float ratio)
{
    return std::pow(2.0L, Wide{ratio} / 2);
}

// Whether every value is a number and not infinite.
inline bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace ondula::render
