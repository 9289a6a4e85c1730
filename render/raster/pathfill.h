#pragma once

#include "coverage.h"
#include "stroke.h"

namespace ondula::render::raster {

// Rows [top, bottom) of a path's region composited with its paint: each
// pixel at the exact area of it the region covers, from the signed areas
// its edges cut from each cell (the winding number integrated over the
// pixel), folded by the fill rule. A pixel's value depends on its own
// position only, never on which rows are drawn together.
void fillPathRows(const PathShape& path, const RasterPaint& paint, const RasterTarget& target,
                  int top, int bottom);

} // namespace ondula::render::raster
