/*
 * Rasterizes Canvas calls in software into a reference picture. Each draw method hands stroke() a
 * function that gives, for a line at height y, the spans inside its shape. stroke() samples that
 * function on a 16 by 16 grid per pixel and blends the current colour over pixels_ by coverage.
 * SetStrokeThickness and SetStrokeColor only set state that later draws read, and image() converts
 * the accumulated doubles at the end. Paths pass through subpathsOf into polygons, then through
 * strokePieces or an even-odd crossing count.
 */
#include "referencecanvas.h"

#include <algorithm>
#include <cmath>

using namespace ondula::render;

namespace {

// Samples per pixel side, so coverage moves in steps of 1/256.
constexpr int kGrid = 16;

// Bytes are taken low to high as b, g, r, a and scaled by alpha × opacity. For example, 0x80FF0000
// at opacity 1 gives alpha 128/255 ≈ 0.502 and r ≈ 0.502.
std::array<double, 4> premultiplied(TAlphaColor color, double opacity)
{
    const double alpha = (color >> 24) / 255.0 * opacity;
    return {(color & 0xFF) / 255.0 * alpha, ((color >> 8) & 0xFF) / 255.0 * alpha,
            ((color >> 16) & 0xFF) / 255.0 * alpha, alpha};
}

} // namespace

// Pixels start transparent, and samples_ has one counter per column.
ReferenceCanvas::ReferenceCanvas(int width, int height)
    : width_(width), height_(height), pixels_(std::size_t(width) * height), samples_(width)
{
}

void ReferenceCanvas::Clear(TAlphaColor color)
{
    // Replaces every pixel, without blending.
    std::fill(pixels_.begin(), pixels_.end(), premultiplied(color, 1));
}

// Dashes are ignored, so strokes are drawn solid.
void ReferenceCanvas::SetStrokeDash(TStrokeDash /*dash*/) {}

void ReferenceCanvas::SetStrokeThickness(float thickness) { thickness_ = thickness; }

void ReferenceCanvas::SetStrokeColor(TAlphaColor color) { color_ = color; }

template <class CutAt>
void ReferenceCanvas::stroke(double yLo, double yHi, float opacity, const CutAt& cut)
{
    const std::array<double, 4> source = premultiplied(color_, opacity);
    // Only the rows the shape reaches are visited, clipped to the canvas.
    const int top = std::max(0, int(std::floor(yLo)));
    const int bottom = std::min(height_ - 1, int(std::ceil(yHi)));
    for (int y = top; y <= bottom; ++y) {
        int touchedLo = width_, touchedHi = -1;
        for (int j = 0; j < kGrid; ++j) {
            const Cut c = cut(y + (j + 0.5) / kGrid);
            for (const Span& span : c) {
                // Sample k sits at x = (k + 0.5) / kGrid.
                const double last = double(width_) * kGrid - 1;
                // Sample k counts when its centre lies in [x0, x1]. Span [1.0, 1.25] gives k0 = 16
                // and k1 = 19, four samples in pixel 1. The clamps keep k on the row and make
                // off-canvas spans empty. Overlapping spans in one cut would count shared samples
                // twice.
                const double k0 = std::clamp(std::ceil(span.x0 * kGrid - 0.5), 0.0, last + 1);
                const double k1 = std::clamp(std::floor(span.x1 * kGrid - 0.5), -1.0, last);
                for (long k = long(k0); k <= long(k1); ++k)
                    ++samples_[k / kGrid];
                if (k0 <= k1) {
                    touchedLo = std::min(touchedLo, int(k0) / kGrid);
                    touchedHi = std::max(touchedHi, int(k1) / kGrid);
                }
            }
        }
        for (int x = touchedLo; x <= touchedHi; ++x) {
            const double coverage = samples_[x] / double(kGrid * kGrid);
            // Resetting keeps samples_ all zero between rows and between calls.
            samples_[x] = 0;
            std::array<double, 4>& px = pixels_[std::size_t(y) * width_ + x];
            // Source-over scaled by coverage: a half-covered pixel under opaque black keeps half
            // its old value.
            const double keep = 1 - source[3] * coverage;
            for (int ch = 0; ch < 4; ++ch)
                px[ch] = source[ch] * coverage + px[ch] * keep;
        }
    }
}

void ReferenceCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    const double cx = (double{rect.Left} + rect.Right) / 2;
    const double cy = (double{rect.Top} + rect.Bottom) / 2;
    // The radius is half the mean side, so a rect 10 by 6 gives (10 + 6) / 4 = 4.
    const double radius = (std::abs(double{rect.Right} - rect.Left) +
                           std::abs(double{rect.Bottom} - rect.Top)) / 4;
    const double outer = radius + thickness_ / 2.0;
    // The inner radius is floored at 0, so a stroke thicker than the circle draws a disc.
    const double inner = std::max(radius - thickness_ / 2.0, 0.0);
    stroke(cy - outer, cy + outer, opacity, [&](double y) {
        const double dy = y - cy;
        Cut c;
        if (std::abs(dy) > outer)
            return c;
        const double half = std::sqrt(outer * outer - dy * dy);
        // Near the top and bottom the line meets one chord; elsewhere it meets two, either side of
        // the hole. With radius 4, thickness 2 and dy = 0 this gives [cx−5, cx−3] and [cx+3,
        // cx+5].
        if (std::abs(dy) >= inner)
            return Cut{{cx - half, cx + half}};
        const double hole = std::sqrt(inner * inner - dy * dy);
        return Cut{{cx - half, cx - hole}, {cx + hole, cx + half}};
    });
}

void ReferenceCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    const double dx = double{p2.X} - p1.X;
    const double dy = double{p2.Y} - p1.Y;
    const double length = std::hypot(dx, dy);
    // A zero-length line draws nothing, and the ends are square, with no caps.
    if (length == 0)
        return;
    // The rectangle's corners, in order round it.
    const double nx = -dy / length * thickness_ / 2;
    // From (0,0) to (10,0) at thickness 2 the offset is (0, 1).
    const double ny = dx / length * thickness_ / 2;
    const std::array<std::array<double, 2>, 4> corner{{{p1.X + nx, p1.Y + ny},
                                                        {p2.X + nx, p2.Y + ny},
                                                        {p2.X - nx, p2.Y - ny},
                                                        {p1.X - nx, p1.Y - ny}}};
    double yLo = corner[0][1], yHi = corner[0][1];
    for (const auto& p : corner) {
        yLo = std::min(yLo, p[1]);
        yHi = std::max(yHi, p[1]);
    }
    stroke(yLo, yHi, opacity, [&](double y) {
        double x0 = INFINITY, x1 = -INFINITY;
        for (int e = 0; e < 4; ++e) {
            const auto& a = corner[e];
            const auto& b = corner[(e + 1) % 4];
            // Only edges whose ends lie on opposite sides of y cross it, so horizontal edges never
            // do; the convex rectangle gives one span.
            if ((a[1] <= y) == (b[1] <= y))
                continue;
            const double x = a[0] + (y - a[1]) / (b[1] - a[1]) * (b[0] - a[0]);
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
        }
        return x0 <= x1 ? Cut{{x0, x1}} : Cut{};
    });
}

QImage ReferenceCanvas::image() const
{
    QImage out(width_, height_, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < width_; ++x) {
            const std::array<double, 4>& px = pixels_[std::size_t(y) * width_ + x];
            QRgb v = 0;
            for (int ch = 0; ch < 4; ++ch)
                v |= QRgb(std::lround(std::clamp(px[ch], 0.0, 1.0) * 255)) << (8 * ch);
            row[x] = v;
        }
    }
    return out;
}

namespace {

using Point = std::pair<double, double>;
using Polygon = std::vector<Point>;

// The subpaths as polygons of fine chords, and whether each was closed.
std::vector<std::pair<Polygon, bool>> subpathsOf(const TPath& path)
{
    constexpr double kTolerance = 0.001;
    std::vector<std::pair<Polygon, bool>> out;
    std::size_t next = 0;
    const auto take = [&] {
        const TPointF p = path.points[next++];
        return Point{p.X, p.Y};
    };
    // Move, Line, Cubic and Close take 1, 1, 3 and 0 points from path.points, and each Line or
    // Cubic extends the last subpath.
    for (const TPath::Verb verb : path.verbs) {
        switch (verb) {
        case TPath::Verb::Move: out.push_back({{take()}, false}); break;
        case TPath::Verb::Line: out.back().first.push_back(take()); break;
        case TPath::Verb::Cubic: {
            const Point p0 = out.back().first.back(), c1 = take(), c2 = take(), p3 = take();
            const double bend = std::max(std::hypot(p0.first - 2 * c1.first + c2.first, p0.second - 2 * c1.second + c2.second),
                                         std::hypot(c1.first - 2 * c2.first + p3.first, c1.second - 2 * c2.second + p3.second));
            // Bend 1 gives ceil(sqrt(750)) = 28 chords, while collinear, evenly spaced controls
            // give bend 0 and one chord.
            const int n = std::max(1, int(std::ceil(std::sqrt(0.75 * bend / kTolerance))));
            for (int k = 1; k <= n; ++k) {
                const double t = double(k) / n, u = 1 - t;
                const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
                out.back().first.push_back({a * p0.first + b * c1.first + c * c2.first + d * p3.first,
                                            a * p0.second + b * c1.second + c * c2.second + d * p3.second});
            }
            break;
        }
        case TPath::Verb::Close:
            out.back().second = true;
            // A one-point subpath opens at the start for any later Line or Cubic; if nothing
            // follows, it yields no pieces and no crossings.
            out.push_back({{out.back().first.front()}, false});
            break;
        }
    }
    return out;
}

// Where horizontal line y crosses a polygon's edges, each edge counted for
// the y in [its lower end, its upper end).
void crossings(const Polygon& p, double y, std::vector<double>& xs)
{
    // The last edge wraps to the first point, so every polygon counts as closed, and the half-open
    // test counts a vertex lying exactly at y only once.
    for (std::size_t i = 0; i < p.size(); ++i) {
        const Point& a = p[i];
        const Point& b = p[(i + 1) % p.size()];
        if ((a.second <= y) != (b.second <= y))
            xs.push_back(a.first + (y - a.second) / (b.second - a.second) * (b.first - a.first));
    }
}

// The convex pieces whose union is the stroke of polyline `p` `h` wide
// either side: a rectangle per segment, and at each corner the mitre (its
// tip at most 4h from the corner) or the bevel on the outer side.
std::vector<Polygon> strokePieces(Polygon p, bool closed, double h)
{
    // Dropping consecutive repeats keeps len above 0.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (closed && p.size() > 1 && p.front() != p.back())
        p.push_back(p.front());
    std::vector<Polygon> pieces;
    std::vector<Point> normals;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const double dx = p[i + 1].first - p[i].first, dy = p[i + 1].second - p[i].second;
        const double len = std::hypot(dx, dy);
        const Point n{-dy / len * h, dx / len * h};
        normals.push_back(n);
        pieces.push_back({{p[i].first + n.first, p[i].second + n.second},
                          {p[i + 1].first + n.first, p[i + 1].second + n.second},
                          {p[i + 1].first - n.first, p[i + 1].second - n.second},
                          {p[i].first - n.first, p[i].second - n.second}});
    }
    const std::size_t m = normals.size();
    // Open polylines join only at their inner points; closed ones also join the last segment to
    // the first at p[0].
    for (std::size_t j = closed ? 0 : 1; j < m; ++j) {
        const Point a = normals[(j + m - 1) % m], b = normals[j];
        const Point c = p[j];
        const double turn = a.first * b.second - a.second * b.first;
        // The sign of the cross product gives the turn's direction, and `side` puts pa and pb on
        // the outer side of the corner.
        const double side = turn > 0 ? -1 : 1;
        const Point pa{c.first + side * a.first, c.second + side * a.second};
        const Point pb{c.first + side * b.first, c.second + side * b.second};
        // The tip lies where both sides' offsets meet: along a + b, at
        // h / cos(half the turn) from the corner.
        const double sx = a.first + b.first, sy = a.second + b.second;
        const double s = std::hypot(sx, sy);
        const double tip = s > 0 ? 2 * h * h / s : INFINITY;
        // A right angle gives a tip of h√2 and a mitre, while a full reversal makes s 0 and gives
        // a bevel. The limit allows mitres up to a turn of about 151°.
        if (tip <= 4 * h)
            pieces.push_back({c, pa, {c.first + side * sx / s * tip, c.second + side * sy / s * tip}, pb});
        else
            pieces.push_back({c, pa, pb});
    }
    return pieces;
}

} // namespace

void ReferenceCanvas::DrawPath(const TPath& path, float opacity)
{
    std::vector<Polygon> pieces;
    for (const auto& [polygon, closed] : subpathsOf(path)) {
        const std::vector<Polygon> more = strokePieces(polygon, closed, thickness_ / 2.0);
        pieces.insert(pieces.end(), more.begin(), more.end());
    }
    double yLo = INFINITY, yHi = -INFINITY;
    for (const Polygon& piece : pieces)
        for (const Point& q : piece) {
            yLo = std::min(yLo, q.second);
            yHi = std::max(yHi, q.second);
        }
    // A path of bare Moves gives no pieces and draws nothing.
    if (pieces.empty())
        return;
    std::vector<double> xs;
    stroke(yLo, yHi, opacity, [&](double y) {
        // Each convex piece covers one span of the line; their union.
        Cut spans;
        for (const Polygon& piece : pieces) {
            xs.clear();
            crossings(piece, y, xs);
            if (!xs.empty())
                spans.push_back({*std::min_element(xs.begin(), xs.end()), *std::max_element(xs.begin(), xs.end())});
        }
        // Pieces overlap at joints, so their spans are merged before stroke() counts samples.
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
        Cut merged;
        for (const Span& span : spans) {
            if (!merged.empty() && span.x0 <= merged.back().x1)
                merged.back().x1 = std::max(merged.back().x1, span.x1);
            else
                merged.push_back(span);
        }
        return merged;
    });
}

void ReferenceCanvas::FillPath(const TPath& path, float opacity)
{
    const auto subpaths = subpathsOf(path);
    double yLo = INFINITY, yHi = -INFINITY;
    for (const auto& subpath : subpaths)
        for (const Point& q : subpath.first) {
            yLo = std::min(yLo, q.second);
            yHi = std::max(yHi, q.second);
        }
    // The bounds are still ±infinity when no subpath has a point.
    if (!(yLo <= yHi))
        return;
    std::vector<double> xs;
    stroke(yLo, yHi, opacity, [&](double y) {
        xs.clear();
        for (const auto& subpath : subpaths)
            crossings(subpath.first, y, xs);
        // Even-odd: the sorted crossings pair up into inside runs, so a square with a square hole
        // crossed at 0, 2, 8 and 10 gives [0, 2] and [8, 10].
        std::sort(xs.begin(), xs.end());
        Cut inside;
        for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
            inside.push_back({xs[i], xs[i + 1]});
        return inside;
    });
}
