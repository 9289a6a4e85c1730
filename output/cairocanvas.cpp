#include "cairocanvas.h"

#include <cmath>

namespace ondula::output {

using render::TAlphaColor;
using render::TPointF;
using render::TRectF;
using render::TStrokeDash;

CairoCanvas::CairoCanvas(cairo_surface_t* surface, double scale) : cr_(cairo_create(surface))
{
    cairo_scale(cr_, scale, scale);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    // Paths' corners are mitred while the tip lies within four half-widths
    // of the corner (as SVG, cairo counts the mitre's length in widths,
    // corner to corner; its default is 10); fills go by the even-odd rule,
    // which makes an annulus of two circles.
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(cr_, 4);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
}

CairoCanvas::~CairoCanvas()
{
    cairo_destroy(cr_);
}

void CairoCanvas::clipTo(double width, double height)
{
    cairo_rectangle(cr_, 0, 0, width, height);
    cairo_clip(cr_);
}

void CairoCanvas::useColor(TAlphaColor color, float opacity)
{
    auto channel = [color](int shift) { return ((color >> shift) & 0xFF) / 255.0; };
    cairo_set_source_rgba(cr_, channel(16), channel(8), channel(0), channel(24) * opacity);
}

void CairoCanvas::Clear(TAlphaColor color)
{
    cairo_save(cr_);
    cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE);
    useColor(color, 1);
    cairo_paint(cr_);
    cairo_restore(cr_);
}

void CairoCanvas::SetStrokeDash(TStrokeDash /*dash*/) { cairo_set_dash(cr_, nullptr, 0, 0); }

void CairoCanvas::SetStrokeThickness(float thickness) { cairo_set_line_width(cr_, thickness); }

void CairoCanvas::SetStrokeColor(TAlphaColor color) { color_ = color; }

void CairoCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    const double rx = std::abs(double{rect.Right} - rect.Left) / 2;
    const double ry = std::abs(double{rect.Bottom} - rect.Top) / 2;
    cairo_save(cr_);
    cairo_translate(cr_, (double{rect.Left} + rect.Right) / 2, (double{rect.Top} + rect.Bottom) / 2);
    if (rx > 0 && ry > 0) {
        // The path is scaled, the pen (set after restoring) is not.
        cairo_scale(cr_, rx, ry);
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        // Closed, the ring's ends meet in a join: open, a reader caps them,
        // which notches a ring stroked as wide as its diameter.
        cairo_close_path(cr_);
    }
    cairo_restore(cr_);
    useColor(color_, opacity);
    cairo_stroke(cr_);
}

void CairoCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    cairo_move_to(cr_, p1.X, p1.Y);
    cairo_line_to(cr_, p2.X, p2.Y);
    useColor(color_, opacity);
    cairo_stroke(cr_);
}

void CairoCanvas::addPath(const render::TPath& path)
{
    using Verb = render::TPath::Verb;
    const TPointF* p = path.points.data();
    for (const Verb verb : path.verbs) {
        switch (verb) {
        case Verb::Move: cairo_move_to(cr_, p->X, p->Y), ++p; break;
        case Verb::Line: cairo_line_to(cr_, p->X, p->Y), ++p; break;
        case Verb::Cubic: cairo_curve_to(cr_, p[0].X, p[0].Y, p[1].X, p[1].Y, p[2].X, p[2].Y), p += 3; break;
        case Verb::Close: cairo_close_path(cr_); break;
        }
    }
}

void CairoCanvas::DrawPath(const render::TPath& path, float opacity)
{
    addPath(path);
    useColor(color_, opacity);
    cairo_stroke(cr_);
}

void CairoCanvas::FillPath(const render::TPath& path, float opacity)
{
    addPath(path);
    useColor(color_, opacity);
    cairo_fill(cr_);
}

} // namespace ondula::output
