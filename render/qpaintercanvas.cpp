/*
 * Adapts Canvas calls to a QPainter. The setters only record width, colour and style in a held
 * pen, which each stroke installs with its opacity, and any figure with a non-finite coordinate
 * returns before the painter is touched.
 */
#include "qpaintercanvas.h"

#include "numbers.h"

#include <algorithm>

#include <QPainter>
#include <QPainterPath>

namespace ondula::render {

// With no brush, ellipses and paths are only outlined. Flat caps end each line exactly at its
// endpoints.
QPainterCanvas::QPainterCanvas(QPainter& painter) : painter_(painter)
{
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setBrush(Qt::NoBrush);
    pen_.setCapStyle(Qt::FlatCap);
}

void QPainterCanvas::Clear(TAlphaColor color)
{
    // Source mode replaces pixels, alpha included, rather than blending, so a translucent
    // background still wipes the old picture; the caller's mode is restored.
    const QPainter::CompositionMode mode = painter_.compositionMode();
    painter_.setCompositionMode(QPainter::CompositionMode_Source);
    painter_.fillRect(painter_.window(), QColor::fromRgba(color));
    painter_.setCompositionMode(mode);
}

void QPainterCanvas::SetStrokeDash(TStrokeDash /*dash*/) { pen_.setStyle(Qt::SolidLine); }

void QPainterCanvas::SetStrokeThickness(float thickness) { pen_.setWidthF(thickness); }

void QPainterCanvas::SetStrokeColor(TAlphaColor color) { pen_.setColor(QColor::fromRgba(color)); }

// The pen reaches the painter only when something is stroked, so FillPath, which never calls this,
// leaves the painter's pen as it was.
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

namespace {

QPainterPath painterPathOf(const TPath& path)
{
    QPainterPath out;
    // Odd-even fill leaves empty any area enclosed by two subpaths, such as a hole inside an outer
    // contour.
    out.setFillRule(Qt::OddEvenFill);
    auto point = path.points.begin();
    const auto next = [&point] {
        const TPointF p = *point++;
        return QPointF(p.X, p.Y);
    };
    for (const TPath::Verb verb : path.verbs) {
        switch (verb) {
        case TPath::Verb::Move: out.moveTo(next()); break;
        case TPath::Verb::Line: out.lineTo(next()); break;
        case TPath::Verb::Cubic: {
            // The controls are named first because the order in which cubicTo's arguments are
            // evaluated is unspecified.
            const QPointF c1 = next(), c2 = next();
            out.cubicTo(c1, c2, next());
            break;
        }
        case TPath::Verb::Close: out.closeSubpath(); break;
        }
    }
    return out;
}

bool finite(const TPath& path)
{
    return std::all_of(path.points.begin(), path.points.end(),
                       [](const TPointF& p) { return allFinite({p.X, p.Y}); });
}

} // namespace

void QPainterCanvas::DrawPath(const TPath& path, float opacity)
{
    if (!finite(path))
        return;
    usePen(opacity);
    // The miter join is set on a copy, so pen_ keeps its own join for lines and ellipses.
    QPen pen = pen_;
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(4);
    painter_.setPen(pen);
    painter_.drawPath(painterPathOf(path));
}

void QPainterCanvas::FillPath(const TPath& path, float opacity)
{
    if (!finite(path))
        return;
    painter_.setOpacity(opacity);
    painter_.fillPath(painterPathOf(path), pen_.color());
}

} // namespace ondula::render
