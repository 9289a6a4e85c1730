#pragma once

#include "rasterstroke.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// A premultiplied ARGB32 pixel buffer, borrowed.
struct RasterTarget {
    std::uint32_t* pixels;
    std::ptrdiff_t stride; // pixels from one row to the next
    int width;
    int height;
};

// Rows [top, bottom) of the finished picture: filled with `clear` when there
// is one, then every stroke composited over them in order. A pixel's value
// depends on its own position only, never on which rows are drawn together.
void rasteriseRows(const RasterTarget& target, std::optional<std::uint32_t> clear,
                   const std::vector<RasterStroke>& strokes, int top, int bottom);
