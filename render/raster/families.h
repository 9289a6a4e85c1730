#pragma once

#include "stroke.h"

#include <optional>
#include <vector>

namespace ondula::render::raster {

// The pattern strokes two families of evenly spaced figures, concentric
// rings or parallel lines, member by member. Where the members of a family
// lie so far apart that no pixel is within reach of more than two of them,
// a pixel's colour follows from the one or two members of each family
// nearest to it, found from the pixel's place: every pixel is then visited
// once rather than once per stroke that passes it.

// Members k = 0 .. count - 1 at offset0 + k * spacing, all of one paint and
// thickness: rings of that radius about (cx, cy), or lines that far across
// from (cx, cy), running along (ux, uy) from along0 to along1, measured as
// a LineShape measures them.
struct StrokeFamily {
    bool rings;
    float cx;
    float cy;
    float ux; // lines only
    float uy;
    float along0;
    float along1;
    float offset0;
    float halfWidth;
    float spacing; // 0 for a family of one
    int count;
    bool twoNear;  // a pixel can be within reach of two neighbouring members
    bool outwards; // drawn from the smallest offset on
    RasterPaint paint;
};

// One or two families, in the order of their first strokes. The first
// family's j-th stroke was drawn before the second's m-th exactly when
// m >= j + lead.
struct StrokeFamilies {
    std::vector<StrokeFamily> families;
    int lead;
};

// The strokes as such families, or nothing when they are anything else.
// Two families whose figures differ (kind, centre, thickness, direction,
// paint) are told apart by their figures; where they coincide, by the order
// the pattern draws them in: one family's strokes first, then both in
// strict alternation, then the rest of one of them.
std::optional<StrokeFamilies> findStrokeFamilies(const std::vector<RasterStroke>& strokes);

} // namespace ondula::render::raster
