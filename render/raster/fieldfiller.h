#pragma once

#include "coverage.h"
#include "family.h"
#include "rasteroptions.h"

namespace ondula::render::raster {

// The engine of families as fields: every pixel's colour from φ of each
// family at the pixel, so that its cost is pixels times families, never
// members. Of each family it takes the one or two members nearest to the
// pixel, covered box-filtered; where more crowd under one pixel (a zone
// plate's rim, a radial grating's hub) the mean of the periodic bands under
// the pixel's footprint, which tends to the stroke's fraction t. The
// families are then composited in the order their members were drawn.

// Whether the field filler draws `pair`: every pair but rings and lines at
// their specified reach (rings up to 1.4 widths, lines 1.4 heights long)
// over each other, which the family filler draws member by member. Beside
// any other kind it takes them too, with the members they have and the
// lines' flat ends where that reach stops inside the drawing area.
// Families the pair does not draw do not count.
bool fieldFillerTakes(const FamilyPair& pair);

// Rows [first, end) of `target`, which holds rows map.top .. of the picture
// of `pair` drawn at map.scale device pixels per logical pixel: every pixel
// written, the background and the families over it. A pixel's value depends
// on its own position alone, so the picture is the same however the rows
// are cut into bands or spread over threads.
void fillFields(const RasterTarget& target, const FamilyPair& pair, const DeviceMap& map, int first,
                int end);

} // namespace ondula::render::raster
