#include "fringelines.h"

#include "fringes.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace ondula::render {

namespace {

constexpr TAlphaColor kUnder = 0xFFFFFFFF;
constexpr TAlphaColor kDash = 0xFF000000;
// Dashes and gaps this many line widths long.
constexpr float kDashLength = 4;

TPointF between(TPointF a, TPointF b, double t)
{
    return {static_cast<float>(a.X + t * (b.X - a.X)), static_cast<float>(a.Y + t * (b.Y - a.Y))};
}

// The dashes along one curve, continuing from one segment into the next, so
// that a curve of many short segments is dashed as one line.
void dash(Canvas& canvas, const Polyline& line, double period)
{
    double phase = 0; // where along the current dash-and-gap period a segment starts
    for (std::size_t n = 1; n < line.size(); ++n) {
        const TPointF a = line[n - 1], b = line[n];
        const double length = std::hypot(b.X - a.X, b.Y - a.Y);
        double at = 0;
        while (at < length) {
            const double inPeriod = std::fmod(phase + at, period);
            const double next = std::min(length, at + (inPeriod < period / 2 ? period / 2 - inPeriod
                                                                              : period - inPeriod));
            if (inPeriod < period / 2)
                canvas.DrawLine(between(a, b, at / length), between(a, b, next / length), 1);
            at = next;
        }
        phase = std::fmod(phase + length, period);
    }
}

} // namespace

void paintFringes(QPainter& painter, const PatternSettings& s, float width)
{
    if (!(width > 0) || !std::isfinite(width))
        return;
    const std::vector<Polyline> lines = traceFringes(s);
    std::vector<QPolygonF> polygons;
    polygons.reserve(lines.size());
    for (const Polyline& line : lines) {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(line.size()));
        for (const TPointF& p : line)
            polygon << QPointF(p.X, p.Y);
        polygons.push_back(std::move(polygon));
    }
    painter.save();
    // Lines one device pixel wide, aliased: the painter's fastest lines,
    // and sharp enough for a guide over the picture.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(Qt::NoBrush);
    QPen pen(QColor::fromRgba(kUnder), width * painter.deviceTransform().m11(), Qt::SolidLine, Qt::FlatCap,
             Qt::MiterJoin);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (const QPolygonF& polygon : polygons)
        painter.drawPolyline(polygon);
    pen.setColor(QColor::fromRgba(kDash));
    pen.setDashPattern({kDashLength, kDashLength});
    painter.setPen(pen);
    for (const QPolygonF& polygon : polygons)
        painter.drawPolyline(polygon);
    painter.restore();
}

void drawFringes(Canvas& canvas, const PatternSettings& s, float width)
{
    if (!(width > 0) || !std::isfinite(width))
        return;
    const std::vector<Polyline> lines = traceFringes(s);
    canvas.SetStrokeDash(TStrokeDash::sdSolid);
    canvas.SetStrokeThickness(width);
    canvas.SetStrokeColor(kUnder);
    for (const Polyline& line : lines)
        for (std::size_t n = 1; n < line.size(); ++n)
            canvas.DrawLine(line[n - 1], line[n], 1);
    canvas.SetStrokeColor(kDash);
    for (const Polyline& line : lines)
        dash(canvas, line, 2.0 * kDashLength * width);
}

} // namespace ondula::render
