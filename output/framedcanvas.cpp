#include "framedcanvas.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ondula::output {

using render::Canvas;
using render::TAlphaColor;
using render::TPointF;
using render::TRectF;
using render::TStrokeDash;
using render::allFinite;

FramedCanvas::FramedCanvas(Canvas& inner, float width, float height) : inner_(inner), width_(width), height_(height) {}

void FramedCanvas::Clear(TAlphaColor color)
{
    if (color >> 24 != 0)
        inner_.Clear(color);
}

void FramedCanvas::SetStrokeDash(TStrokeDash dash) { inner_.SetStrokeDash(dash); }

void FramedCanvas::SetStrokeThickness(float thickness)
{
    thickness_ = thickness;
    inner_.SetStrokeThickness(thickness);
}

void FramedCanvas::SetStrokeColor(TAlphaColor color)
{
    color_ = color;
    inner_.SetStrokeColor(color);
}

bool FramedCanvas::strokeShows(float opacity) const { return thickness_ > 0 && color_ >> 24 != 0 && opacity > 0; }

void FramedCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    const double half = thickness_ / 2.0;
    const double cx = (double{rect.Left} + rect.Right) / 2, cy = (double{rect.Top} + rect.Bottom) / 2;
    const double rx = std::abs(double{rect.Right} - rect.Left) / 2, ry = std::abs(double{rect.Bottom} - rect.Top) / 2;
    if (!strokeShows(opacity) || !allFinite({cx, cy, rx, ry}))
        return;
    // The stroke lies between the inner and the outer ellipse; it misses the
    // frame when the frame lies wholly outside the outer one's box, or wholly
    // inside the inner one (taken as the circle of the smaller radius).
    const double outer = std::max(rx, ry) + half;
    if (cx + outer < 0 || cx - outer > width_ || cy + outer < 0 || cy - outer > height_)
        return;
    const double inner = std::min(rx, ry) - half;
    const double farX = std::max(std::abs(cx), std::abs(cx - width_));
    const double farY = std::max(std::abs(cy), std::abs(cy - height_));
    if (inner > 0 && std::hypot(farX, farY) < inner)
        return;
    if (rx == 0 && ry == 0)
        passDisc(rect, opacity);
    else
        inner_.DrawEllipse(rect, opacity);
}

// The disc from the centre out to half the stroke's width, stroked about
// the middle of that radius; the width is set back for the strokes after.
void FramedCanvas::passDisc(const TRectF& rect, float opacity)
{
    const float quarter = thickness_ / 4;
    inner_.SetStrokeThickness(thickness_ / 2);
    inner_.DrawEllipse({rect.Left - quarter, rect.Top - quarter, rect.Right + quarter, rect.Bottom + quarter}, opacity);
    inner_.SetStrokeThickness(thickness_);
}

// Liang and Barsky's clipping of the segment to the widened frame.
void FramedCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    if (!strokeShows(opacity) || !allFinite({p1.X, p1.Y, p2.X, p2.Y}))
        return;
    const double half = thickness_ / 2.0;
    const double dx = double{p2.X} - p1.X, dy = double{p2.Y} - p1.Y;
    double enter = 0, leave = 1;
    // Each side of the frame: the segment's motion towards the outside, and
    // how far inside the start point lies.
    for (const auto& [towardsOutside, inside] : {std::pair{-dx, p1.X + half}, std::pair{dx, width_ + half - p1.X},
                                                std::pair{-dy, p1.Y + half}, std::pair{dy, height_ + half - p1.Y}}) {
        if (towardsOutside == 0) {
            if (inside < 0)
                return;
            continue;
        }
        const double t = inside / towardsOutside;
        if (towardsOutside < 0)
            enter = std::max(enter, t);
        else
            leave = std::min(leave, t);
    }
    if (enter > leave)
        return;
    const auto at = [&](double t) {
        return TPointF{static_cast<float>(p1.X + t * dx), static_cast<float>(p1.Y + t * dy)};
    };
    inner_.DrawLine(enter == 0 ? p1 : at(enter), leave == 1 ? p2 : at(leave), opacity);
}

// A path's points, its curves' control points included, bound the path;
// its stroke reaches half its width beyond, and a mitred corner up to four
// half-widths (canvas.h).
bool FramedCanvas::pathShows(const render::TPath& path, double reach) const
{
    if (path.empty())
        return false;
    double left = path.points.front().X, right = left, top = path.points.front().Y, bottom = top;
    for (const TPointF& p : path.points) {
        if (!allFinite({p.X, p.Y}))
            return false;
        left = std::min(left, double{p.X}), right = std::max(right, double{p.X});
        top = std::min(top, double{p.Y}), bottom = std::max(bottom, double{p.Y});
    }
    return right + reach >= 0 && left - reach <= width_ && bottom + reach >= 0 && top - reach <= height_;
}

void FramedCanvas::DrawPath(const render::TPath& path, float opacity)
{
    if (strokeShows(opacity) && pathShows(path, 2.0 * thickness_))
        inner_.DrawPath(path, opacity);
}

void FramedCanvas::FillPath(const render::TPath& path, float opacity)
{
    if (color_ >> 24 != 0 && opacity > 0 && pathShows(path, 0))
        inner_.FillPath(path, opacity);
}

} // namespace ondula::output
