#pragma once

#include "family.h"
#include "familyfiller.h"
#include "rasteroptions.h"

#include <optional>

namespace ondula::render::raster {

// The pattern's two families as the family filler takes them, in a buffer
// width x height that the map places: each member exactly where the figure
// primitives put it, as the stroke the canvas would have made of it, so the
// picture is the one the members stroked one by one always gave. Nothing
// where the filler cannot draw the pair: a kind other than rings and lines,
// rings or lines reaching the whole drawing area, or members so close for
// their width that a pixel is within reach of three of one family.
std::optional<StrokeFamilies> strokeFamiliesOf(const FamilyPair& pair, int width, int height,
                                               const DeviceMap& map);

} // namespace ondula::render::raster
