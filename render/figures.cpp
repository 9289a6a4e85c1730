#include "figures.h"

#include "numbers.h"

#include <cmath>

namespace ondula::render {

// Every named quantity is a float; each expression is evaluated in long
// double from its float operands and rounded to float once, where it is
// stored. The reach bound is compared at full precision, so the float
// nearest 1.4 passes and the next one above fails.
namespace {

float sinOf(float angle) { return static_cast<float>(std::sin(static_cast<Wide>(angle))); }
float cosOf(float angle) { return static_cast<float>(std::cos(static_cast<Wide>(angle))); }

// A frame point (x, y) on the canvas: turned by the frame's angle, then
// moved to the centre of the drawing area.
TPointF toCanvas(float x, float y, float sn, float cs, float cx0, float cy0)
{
    const auto x2 = static_cast<float>(Wide{x} * cs - Wide{y} * sn + cx0);
    const auto y2 = static_cast<float>(Wide{x} * sn + Wide{y} * cs + cy0);
    return {x2, y2};
}

} // namespace

bool ringShows(float radius1, float width1)
{
    const float prog = radius1 / width1;
    return prog >= 0 && prog <= kReach;
}

bool lineShows(float radius1, float width1)
{
    const float prog = radius1 / width1;
    return prog >= -kReach && prog <= kReach;
}

std::optional<TRectF> ringOf(float width1, float height1, float Cx1, float cy1, float rt1,
                             float radius1)
{
    if (!ringShows(radius1, width1))
        return std::nullopt;

    const float cx0 = width1 / 2;
    const float cy0 = height1 / 2;
    const float sn = sinOf(rt1);
    const float cs = cosOf(rt1);
    const TPointF centre = toCanvas(Cx1, cy1, sn, cs, cx0, cy0);
    return TRectF{centre.X - radius1, centre.Y - radius1, centre.X + radius1, centre.Y + radius1};
}

std::optional<LineEnds> lineOf(float width1, float height1, float Cx1, float cy1, float rt1,
                               float radius1)
{
    if (!lineShows(radius1, width1))
        return std::nullopt;

    const float cx0 = width1 / 2;
    const float cy0 = height1 / 2;
    const auto r1 = static_cast<float>(kReach * cy0);
    const float sn = sinOf(rt1);
    const float cs = cosOf(rt1);

    const float x1 = radius1 + Cx1;
    return LineEnds{toCanvas(x1, cy1 - r1, sn, cs, cx0, cy0), toCanvas(x1, cy1 + r1, sn, cs, cx0, cy0)};
}

void DrawAcircle(Canvas& Mcanvas, float width1, float height1, float Cx1, float cy1, float rt1,
                 float radius1, float Lwidth, TAlphaColor color1)
{
    const std::optional<TRectF> rect1 = ringOf(width1, height1, Cx1, cy1, rt1, radius1);
    if (!rect1)
        return;
    Mcanvas.SetStrokeThickness(Lwidth);
    Mcanvas.SetStrokeColor(color1);
    Mcanvas.DrawEllipse(*rect1, 1);
}

void DrawALine(Canvas& Mcanvas, float width1, float height1, float Cx1, float cy1, float rt1,
               float radius1, float Lwidth, TAlphaColor color1)
{
    const std::optional<LineEnds> line = lineOf(width1, height1, Cx1, cy1, rt1, radius1);
    if (!line)
        return;
    Mcanvas.SetStrokeThickness(Lwidth);
    Mcanvas.SetStrokeColor(color1);
    Mcanvas.DrawLine(line->p1, line->p2, 1);
}

} // namespace ondula::render
