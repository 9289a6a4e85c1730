#pragma once

#include "family.h"
#include "penpaths.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace ondula::output {

// How a pen covers the members a family fills rather than strokes (radial
// sectors, a zone plate's rings, the middle square or hexagon), and where a
// pen is too wide for a family whose spacing changes across the picture.

// The radii about a family's reference point between which its members lie
// at least a pen apart: all of them for a family evenly spaced no closer
// than the pen, none for one spaced closer; a radial grating's sectors
// from the radius where they are a pen apart outwards, a zone plate's rings
// out to the radius where they come within a pen of each other.
struct PenReach {
    double from = 0;
    double to = HUGE_VAL;
    bool empty() const { return !(from <= to); }
};
PenReach penReach(const render::Family& family, double pen);
// The widest the family's members lie apart between `nearest` and
// `farthest` from its reference point.
double widestSpacing(const render::Family& family, double nearest, double farthest);
// About how many points the passes that cover every member of the family
// out to `farthest` from its reference point hold, counted without making
// them.
double pointsToCover(const render::Family& family, double pen, double farthest);

// The passes that cover filled member n with a pen `pen` wide, on the
// canvas and not yet cut to the drawing area, within `reach`: passes a pen
// apart, half a pen inside the member's edges, the member's ends inside it
// (concentric rings and polygons; a sector's edges moved inwards a pen at a
// time, meeting on its middle line, and that line itself, which covers a
// sector narrower than the pen). False for a member no rule here covers.
// `farthest` is how far from the reference point the drawing area reaches.
bool coverMember(const render::Family& family, std::int64_t n, double pen, const PenReach& reach, double farthest,
                 std::vector<PenPath>& out);

} // namespace ondula::output
