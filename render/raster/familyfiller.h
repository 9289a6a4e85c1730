#pragma once

#include "coverage.h"
#include "families.h"

#include <cstdint>
#include <optional>

namespace ondula::render::raster {

// The number of row pairs of a buffer `height` rows high: rows p and
// height - 1 - p make pair p, the middle row of an odd height one alone.
inline int rowPairs(int height) { return (height + 1) / 2; }

// The engine of the pattern's families: fills them pixel by pixel. The rows
// of pairs [first, end) of the picture of one or two stroke families: filled
// with `clear` when there is one, then each pixel composited with the one or
// two members of each family nearest to it, in the order they were drawn.
// The same picture as strokeFigures draws from the families' strokes but
// for the roundings of the members' places, and likewise a pixel's value
// depends on its own position only.
void fillFamilies(const RasterTarget& target, std::optional<std::uint32_t> clear,
                  const StrokeFamilies& families, int first, int end);

} // namespace ondula::render::raster
