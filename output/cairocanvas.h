#pragma once

#include "canvas.h"

#include <cairo.h>

namespace ondula::output {

// Strokes through cairo onto a surface the caller made, at `scale` surface
// units per logical pixel: each ring one arc, each line one segment and
// each path one cairo path, stroked (or filled) with the colour's own
// alpha, so that a vector surface keeps them as strokes. Clear paints the whole surface with its colour.
class CairoCanvas final : public render::Canvas {
public:
    explicit CairoCanvas(cairo_surface_t* surface, double scale = 1);
    ~CairoCanvas() override;

    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    // The first fault of the drawing, if any (CAIRO_STATUS_SUCCESS).
    cairo_status_t status() const { return cairo_status(cr_); }

    // Nothing outside (0, 0) to (width, height) shows from here on.
    void clipTo(double width, double height);

    void Clear(render::TAlphaColor color) override;
    void SetStrokeDash(render::TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(render::TAlphaColor color) override;
    void DrawEllipse(const render::TRectF& rect, float opacity) override;
    void DrawLine(const render::TPointF& p1, const render::TPointF& p2, float opacity) override;
    void DrawPath(const render::TPath& path, float opacity) override;
    void FillPath(const render::TPath& path, float opacity) override;

private:
    void addPath(const render::TPath& path);
    void useColor(render::TAlphaColor color, float opacity);

    cairo_t* cr_;
    render::TAlphaColor color_ = 0xFF000000;
};

} // namespace ondula::output
