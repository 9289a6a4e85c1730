#include "fringelines.h"

#include "fringes.h"

#include <QImage>
#include <QPainter>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>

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

BandPixels pixelsOf(QImage& band)
{
    return {reinterpret_cast<std::uint32_t*>(band.bits()), static_cast<std::size_t>(band.bytesPerLine()) / 4,
            band.width(), band.height()};
}

FringePlot::FringePlot(std::vector<Polyline> lines, float width, double scale, int top)
    : lines_(std::move(lines)), scale_(scale), top_(top)
{
    const double device = width * scale; // the line's width in pixels
    if (!(device > 0) || !std::isfinite(device)) {
        lines_.clear();
        return;
    }
    thick_ = static_cast<int>(std::lround(std::clamp(device, 1.0, 64.0)));
    std::size_t vertices = 0;
    for (const Polyline& line : lines_)
        vertices += line.size();
    phases_.reserve(vertices);
    for (const Polyline& line : lines_) {
        // How far along the curve each segment starts, in pixels: dashes
        // and gaps take turns along the whole curve.
        double phase = 0;
        for (std::size_t n = 0; n < line.size(); ++n) {
            phases_.push_back(phase);
            if (n + 1 < line.size())
                phase += segmentOf(line, n).length;
        }
    }
}

FringePlot::Segment FringePlot::segmentOf(const Polyline& line, std::size_t n) const
{
    const double ax = line[n].X * scale_, ay = line[n].Y * scale_ - top_;
    const double bx = line[n + 1].X * scale_, by = line[n + 1].Y * scale_ - top_;
    return {ax, ay, bx, by, std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay))};
}

void FringePlot::plot(const BandPixels& band, int from, int to) const
{
    const int thick = thick_;
    // Dashes per pixel along the curve: a power of two at the usual widths,
    // where the product is the quotient to the last bit.
    const double perDash = 1 / (double{kDashLength} * thick);
    from = std::max(from, 0);
    to = std::min(to, band.rows);
    const double* phase = phases_.data();
    for (const Polyline& line : lines_) {
        for (std::size_t n = 0; n + 1 < line.size(); ++n) {
            // No pixel of a chord further than its width from its ends' rows.
            const double ay = line[n].Y * scale_ - top_, by = line[n + 1].Y * scale_ - top_;
            if (std::max(ay, by) + thick + 1 < from || std::min(ay, by) - thick - 1 > to)
                continue;
            const Segment s = segmentOf(line, n);
            if (!(s.length > 0))
                continue;
            const bool steep = std::abs(s.by - s.ay) > std::abs(s.bx - s.ax);
            // Along the longer direction m one pixel a step, at the pixel
            // centres the chord passes; across it c, `thick` pixels; each
            // within the rows asked for and the band's columns.
            const double am = steep ? s.ay : s.ax, bm = steep ? s.by : s.bx;
            const double ac = steep ? s.ax : s.ay, bc = steep ? s.bx : s.by;
            const int lowM = steep ? from : 0, highM = steep ? to : band.columns;
            const int lowC = steep ? 0 : from, highC = steep ? band.columns : to;
            const std::size_t stepM = steep ? band.stride : 1, stepC = steep ? 1 : band.stride;
            if (!(std::max(ac, bc) > lowC - thick && std::min(ac, bc) < highC + thick))
                continue;
            const double low = std::max(std::ceil(std::min(am, bm) - 0.5), double(lowM));
            const double high = std::min(std::ceil(std::max(am, bm) - 0.5), double(highM));
            const double perM = 1 / (bm - am);
            const double acrossM = bc - ac, firstC = ac - (thick - 1) / 2.0;
            for (int m = static_cast<int>(low); m < high; ++m) {
                const double t = (m + 0.5 - am) * perM;
                const double along = phase[n] + t * s.length;
                const std::uint32_t colour = static_cast<std::int64_t>(along * perDash) & 1 ? kUnder : kDash;
                const int first = static_cast<int>(std::floor(firstC + t * acrossM));
                const int c0 = std::max(first, lowC), c1 = std::min(first + thick, highC);
                std::uint32_t* pixel = band.first + m * stepM + c0 * stepC;
                for (int c = c0; c < c1; ++c, pixel += stepC)
                    *pixel = colour;
            }
        }
        phase += line.size();
    }
}

void plotFringes(QImage& band, const PatternSettings& s, float width, double scale, int top)
{
    if (band.depth() != 32)
        return;
    FringePlot(traceFringes(s), width, scale, top).plot(pixelsOf(band), 0, band.height());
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
