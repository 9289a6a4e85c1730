#include "cairocanvas.h"

#include <stdexcept>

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

// Paths come with the figure kinds that need them; until this canvas takes
// them, asking it to is a fault of the caller.
void CairoCanvas::DrawPath(const render::TPath& /*path*/, float /*opacity*/)
{
    throw std::logic_error("CairoCanvas draws no paths yet");
}

void CairoCanvas::FillPath(const render::TPath& /*path*/, float /*opacity*/)
{
    throw std::logic_error("CairoCanvas fills no paths yet");
}

} // namespace ondula::output
