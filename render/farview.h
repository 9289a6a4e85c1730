#pragma once

#include "bandpool.h"
#include "pattern.h"
#include "rasteroptions.h"

class QImage;

namespace ondula::render {

// The picture as seen from so far that no member of either family can be
// told apart, only the moiré they make together.

// The width, in logical pixels, the far view averages `pattern` over: the
// coarser shown family's spacing, so that the members of both blur away.
// For kinds whose spacing changes across the area (radial lines, the zone
// plate) it is the spacing the family is drawn at. At least 1.
double farViewWidth(const PatternSettings& pattern);

// Filters the finished `frame` (premultiplied ARGB32) in place, close to a
// Gaussian of σ = width / 2 device pixels, which leaves less than 1 % of a
// member's stripes in any direction while a moiré several spacings wide
// keeps most of its contrast. Since what is left varies slowly, it is worked
// out on a coarser grid: the mean of each block of k × k pixels (k a third
// of the width), three box filters down the blocks' columns and three
// along their rows, as wide as makes the variance of the whole that of
// three boxes `width` wide, then interpolated back linearly between the
// blocks' centres. The blocks are mirrored at the picture's edges, and what
// the edges still shift of the mean colour is given back evenly, so the
// mean is the picture's. A width below 1, or not a number, leaves the frame
// as it is; one beyond the picture flattens it to its mean.
//
// The blocks and the picture's rows are split over the pool's threads in
// bands; `overlay`, where given, draws its rows over the filtered rows by
// the thread that filtered them, its preparations begun first.
void applyFarView(QImage& frame, BandPool& pool, double width, int threads = 0, RowOverlay* overlay = nullptr);

} // namespace ondula::render
