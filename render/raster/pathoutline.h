#pragma once

#include "canvas.h"
#include "rasteroptions.h"

#include <optional>
#include <vector>

// A path made ready for the cell rasteriser: its outline as straight edges
// in device pixels, each closed loop wound so that what it encloses lies on
// the same side of every edge.
namespace ondula::render::raster {

struct PathEdge {
    double x0;
    double y0;
    double x1;
    double y1;
};

// The path's subpaths in device pixels as the map places them, curves cut
// into chords no farther than a hundredth of a pixel from them. Curves
// wholly outside the buffer `width` x `height` grown by `margin` become one
// chord: what lies between curve and chord shows nowhere. Nothing where a
// coordinate is not a finite number.
struct Polyline {
    std::vector<PathEdge> segments; // end to end, none of length 0
    bool closed;
};
std::optional<std::vector<Polyline>> flattenPath(const TPath& path, const DeviceMap& map, int width,
                                                 int height, double margin);

// The edges of the region the subpaths enclose, each taken as closed.
std::vector<PathEdge> fillOutline(const std::vector<Polyline>& subpaths);

// The edges of the points within `halfWidth` of the subpaths: flat ends on
// open ones, mitred corners where the mitre reaches no farther than four
// half-widths from the corner, bevelled where it would. Made of pieces, one
// per segment and one per corner that its neighbours do not meet at, each
// wound the same way, so that the region is where the winding is not 0.
std::vector<PathEdge> strokeOutline(const std::vector<Polyline>& subpaths, double halfWidth);

} // namespace ondula::render::raster
