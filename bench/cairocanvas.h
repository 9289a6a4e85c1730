/*
 * A Canvas that strokes and fills through cairo onto a surface the caller made, at `scale` surface
 * pixels per unit. Copying is deleted, so no two canvases share one cairo_t. useColor applies a
 * colour at a given opacity.
 */
#pragma once

#include "canvas.h"

#include <cairo.h>

// Strokes through cairo onto a surface the caller made, for comparison, at
// `scale` surface pixels per unit.
class CairoCanvas final : public ondula::render::Canvas {
public:
    explicit CairoCanvas(cairo_surface_t* surface, double scale = 1);
    ~CairoCanvas() override;

    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void Clear(ondula::render::TAlphaColor color) override;
    void SetStrokeDash(ondula::render::TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(ondula::render::TAlphaColor color) override;
    void DrawEllipse(const ondula::render::TRectF& rect, float opacity) override;
    void DrawLine(const ondula::render::TPointF& p1, const ondula::render::TPointF& p2, float opacity) override;

private:
    void useColor(ondula::render::TAlphaColor color, float opacity);

    cairo_t* cr_;
    // Starts as opaque black, since the top byte of a TAlphaColor holds the alpha.
    ondula::render::TAlphaColor color_ = 0xFF000000;
};
