#pragma once

#include "rasterstroke.h"

#include <optional>
#include <vector>

// The pattern strokes two families of evenly spaced concentric rings, member
// by member. Where the members of a family lie so far apart that no pixel is
// within reach of two of them, a pixel's colour follows from one member of
// each family, the one nearest to it, found from its distance to the
// family's centre: every pixel is then visited once rather than once per
// stroke that passes it.

// Members k = 0 .. count - 1, from the innermost out, of radius
// radius0 + k * spacing and edges at inner0 + k * spacing and
// outer0 + k * spacing, all of one paint.
struct RingFamily {
    float cx;
    float cy;
    float radius0;
    float inner0;
    float outer0;
    float spacing; // 0 for a family of one
    int count;
    bool outwards; // drawn from the innermost member on
    RasterPaint paint;
};

// One or two families, in the order of their first strokes. The first
// family's j-th stroke was drawn before the second's m-th exactly when
// m >= j + lead.
struct RingFamilies {
    std::vector<RingFamily> families;
    int lead;
};

// The strokes as such families, or nothing when they are anything else.
std::optional<RingFamilies> findRingFamilies(const std::vector<RasterStroke>& strokes);
