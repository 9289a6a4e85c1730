#pragma once

#include "canvas.h"

#include <cairo.h>

// Strokes through cairo onto a surface the caller made, for comparison, at
// `scale` surface pixels per unit.
class CairoCanvas final : public Canvas {
public:
    explicit CairoCanvas(cairo_surface_t* surface, double scale = 1);
    ~CairoCanvas() override;

    CairoCanvas(const CairoCanvas&) = delete;
    CairoCanvas& operator=(const CairoCanvas&) = delete;

    void Clear(TAlphaColor color) override;
    void SetStrokeDash(TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(TAlphaColor color) override;
    void DrawEllipse(const TRectF& rect, float opacity) override;
    void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) override;

private:
    void useColor(TAlphaColor color, float opacity);

    cairo_t* cr_;
    TAlphaColor color_ = 0xFF000000;
};
