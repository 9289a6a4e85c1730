#include "qpaintercanvas.h"

#include "numbers.h"

#include <QPainter>

namespace ondula::render {

QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter)
{
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setBrush(Qt::NoBrush);
    pen_.setCapStyle(Qt::FlatCap);
}

void QPainterCanvas::Clear(TAlphaColor color)
{
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(painter_.window(), QColor::fromRgba(color));
    painter_.setCompositionMode(mode);
}

void QPainterCanvas::SetStrokeDash(TStrokeDash /*dash*/) { pen_.setStyle(Qt::SolidLine); }

void QPainterCanvas::SetStrokeThickness(float thickness) { pen_.setWidthF(thickness); }

void QPainterCanvas::SetStrokeColor(TAlphaColor color) { pen_.setColor(QColor::fromRgba(color)); }

void QPainterCanvas::usePen(float opacity)
{
    painter_.setPen(pen_);
    painter_.setOpacity(opacity);
}

void QPainterCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    // Qt leaves drawing with NaN or infinite coordinates undefined; such a
    // figure has no outline to stroke, so nothing is drawn for it.
    if (!allFinite({rect.Left, rect.Top, rect.Right, rect.Bottom}))
        return;
    usePen(opacity);
    painter_.drawEllipse(QRectF(QPointF(rect.Left, rect.Top), QPointF(rect.Right, rect.Bottom)));
}

void QPainterCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    if (!allFinite({p1.X, p1.Y, p2.X, p2.Y}))
        return;
    usePen(opacity);
    painter_.drawLine(QPointF(p1.X, p1.Y), QPointF(p2.X, p2.Y));
}

} // namespace ondula::render
