#pragma once

#include "coverage.h"
#include "stroke.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ondula::render::raster {

// The general engine: strokes any strokes, figure by figure. Rows
// [top, bottom) of the finished picture: filled with `clear` when there is
// one, then every stroke composited over them in order, pixel by pixel
// along the spans of each row it reaches. A pixel's value depends on its
// own position only, never on which rows are drawn together.
void strokeFigures(const RasterTarget& target, std::optional<std::uint32_t> clear,
                   const std::vector<RasterStroke>& strokes, int top, int bottom);

} // namespace ondula::render::raster
