#pragma once

namespace ondula::render {

// A rectangle of the canvas, at double precision.
struct ClipBox {
    double left, top, right, bottom;
};

// Liang and Barsky's clipping: the part of the segment from (x1, y1) to
// (x2, y2) that lies in `box`, as the fractions of the way along it where
// it enters and leaves; false when no part does.
bool clipSegment(double x1, double y1, double x2, double y2, const ClipBox& box, double& enter, double& leave);

} // namespace ondula::render
