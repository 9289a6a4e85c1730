#pragma once

#include "canvas.h"

#include <QPen>

class QPainter;

namespace ondula::render {

// Draws through a QPainter that the caller has opened (on a widget or a
// QImage) and clipped to the drawing area. A figure with a NaN or infinite
// coordinate is not drawn.
class QPainterCanvas final : public Canvas {
public:
    explicit QPainterCanvas(QPainter& painter);

    void Clear(TAlphaColor color) override;
    void SetStrokeDash(TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(TAlphaColor color) override;
    void DrawEllipse(const TRectF& rect, float opacity) override;
    void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) override;
    void DrawPath(const TPath& path, float opacity) override;
    void FillPath(const TPath& path, float opacity) override;

private:
    void usePen(float opacity);

    QPainter& painter_;
    QPen pen_;
};

} // namespace ondula::render
