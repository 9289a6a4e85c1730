#pragma once

#include "canvas.h"

#include <optional>

namespace ondula::render {

// Draws one member of a figure family: a family's frame is centred on the
// drawing area and turned by `rt1` about its centre; its reference point is
// the frame point (Cx1, cy1); `radius1` is the member's position (a ring's
// radius, or a line's signed distance along the frame's x axis).
using TDrawFigure = void (*)(Canvas& Mcanvas, float width1, float height1, float Cx1, float cy1,
                             float rt1, float radius1, float Lwidth, TAlphaColor color1);

// The primitives' visibility rule for a member at `radius1` in a drawing
// area `width1` wide: rings for 0 <= radius1 / width1 <= 1.4, lines for
// -1.4 <= radius1 / width1 <= 1.4, the quotient a float; never a NaN.
bool ringShows(float radius1, float width1);
bool lineShows(float radius1, float width1);

// Where DrawAcircle puts its ring: the rectangle it strokes, or nothing
// where it skips the member.
std::optional<TRectF> ringOf(float width1, float height1, float Cx1, float cy1, float rt1,
                             float radius1);

// Where DrawALine puts its line, or nothing where it skips the member.
struct LineEnds {
    TPointF p1;
    TPointF p2;
};
std::optional<LineEnds> lineOf(float width1, float height1, float Cx1, float cy1, float rt1,
                               float radius1);

// One ring. Skipped, canvas untouched, unless 0 <= radius1 / width1 <= 1.4.
void DrawAcircle(Canvas& Mcanvas, float width1, float height1, float Cx1, float cy1, float rt1,
                 float radius1, float Lwidth, TAlphaColor color1);

// One line, 1.4 x height1 long. Skipped unless -1.4 <= radius1 / width1 <= 1.4.
void DrawALine(Canvas& Mcanvas, float width1, float height1, float Cx1, float cy1, float rt1,
               float radius1, float Lwidth, TAlphaColor color1);

} // namespace ondula::render
