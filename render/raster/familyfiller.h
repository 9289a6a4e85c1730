#pragma once

#include "coverage.h"
#include "stroke.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ondula::render::raster {

// Two families of evenly spaced figures, concentric rings or parallel lines,
// whose members lie so far apart that no pixel is within reach of more than
// two of them: a pixel's colour follows from the one or two members of each
// family nearest to it, found from the pixel's place, so every pixel is
// visited once rather than once per member that passes it.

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

// The number of row pairs of a buffer `height` rows high: rows p and
// height - 1 - p make pair p, the middle row of an odd height one alone.
inline int rowPairs(int height) { return (height + 1) / 2; }

// The engine of the pattern's families: fills them pixel by pixel. The rows
// of pairs [first, end) of the picture of one or two such families: filled
// with `clear` when there is one, then each pixel composited with the one or
// two members of each family nearest to it, in the order they were drawn.
// The same picture as strokeFigures draws from the members' strokes but
// for the roundings of their places, and likewise a pixel's value
// depends on its own position only.
void fillFamilies(const RasterTarget& target, std::optional<std::uint32_t> clear,
                  const StrokeFamilies& families, int first, int end);

} // namespace ondula::render::raster
