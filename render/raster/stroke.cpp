/*
 * Turns the canvas's ellipse, line and path calls into RasterStrokes for a width x height buffer.
 * Each maker maps coordinates through the DeviceMap (x scaled, y scaled then shifted up by
 * map.top), builds the paint with paintOf, and drops non-finite, invisible or degenerate input. It
 * then cuts the geometry down to what can reach the buffer. The shape builders find the rows the
 * shape can touch with rowsOf, and strokeOf drops a stroke whose rows are empty. Paths pass
 * through flattenPath and an outline builder before pathStroke finds their vertical extent.
 */
#include "stroke.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>

namespace ondula::render::raster {
namespace {

// Beyond this distance from the buffer a float coordinate no longer places
// a point within a pixel, so such strokes are dropped.
constexpr double kFar = 1e7;

// Rectangles whose sides differ by less than this are drawn as circles; the
// composition's squares can differ by a rounding of their corners.
constexpr double kSquareTolerance = 1.0 / 64;

// Folds the colour's alpha and the clamped opacity into 256ths: alpha 0x80 at opacity 0.5 gives
// 128/255 * 0.5 * 256 ≈ 64.25. A NaN opacity or an effective alpha of 0 gives nothing.
std::optional<RasterPaint> paintOf(TAlphaColor color, float opacity)
{
    if (std::isnan(opacity))
        return std::nullopt;
    const double alpha = (color >> 24) / 255.0 * std::clamp(double{opacity}, 0.0, 1.0);
    if (alpha <= 0)
        return std::nullopt;
    // alphaGreen carries 0xFF in the alpha byte whatever the colour's alpha; the real alpha
    // travels only in alpha256.
    return RasterPaint{color & 0x00FF00FF, 0x00FF0000 | ((color >> 8) & 0xFF),
                       static_cast<float>(256 * alpha)};
}

struct Rows {
    int top;
    int bottom;
};

// The rows a stroke reaching from y = lo to y = hi can touch, clipped to the
// buffer; empty when it misses it.
Rows rowsOf(double lo, double hi, int height)
{
    // One row of margin either way, then clamped to the buffer: lo 3.2 and hi 7.9 give rows 2 to
    // 9. A stroke wholly above or below clamps both ends to the same value, so the result is
    // empty.
    const double top = std::clamp(std::floor(lo - 1), 0.0, double(height));
    const double bottom = std::clamp(std::ceil(hi + 1), 0.0, double(height));
    return {static_cast<int>(top), static_cast<int>(bottom)};
}

std::optional<RasterStroke> strokeOf(RasterStroke stroke)
{
    // Empty rows mean the stroke misses the buffer, so it is dropped.
    if (stroke.top >= stroke.bottom)
        return std::nullopt;
    return stroke;
}

std::optional<RasterStroke> ringStroke(double cx, double cy, double radius, double halfWidth,
                                       const RasterPaint& paint, int width, int height)
{
    // The distance from the centre to the nearest buffer point (0 when the centre lies inside) and
    // to the farthest corner. A ring outside the buffer, or one whose hole holds the whole buffer,
    // is dropped with a pixel of margin.
    const double nearest =
        std::hypot(std::max({0.0, -cx, cx - width}), std::max({0.0, -cy, cy - height}));
    const double farthest = std::hypot(std::max(std::abs(cx), std::abs(cx - width)),
                                       std::max(std::abs(cy), std::abs(cy - height)));
    double outer = radius + halfWidth;
    const double inner = radius - halfWidth;
    if (nearest > outer + 1 || inner - 1 > farthest)
        return std::nullopt;
    // A thicker ring shows nothing more: the buffer lies inside it.
    outer = std::min(outer, farthest + 2);
    const Rows rows = rowsOf(cy - outer, cy + outer, height);
    // An inner radius of 0 or less is stored as -1, the no-hole value RingShape takes.
    const RingShape ring{static_cast<float>(cx), static_cast<float>(cy),
                         inner > 0 ? static_cast<float>(inner) : -1.0f,
                         static_cast<float>(outer), static_cast<float>(radius),
                         static_cast<float>(halfWidth)};
    return strokeOf({ring, paint, rows.top, rows.bottom});
}

std::optional<RasterStroke> ovalStroke(double cx, double cy, double rx, double ry,
                                       double halfWidth, const RasterPaint& paint, int width,
                                       int height)
{
    // Semi-axes this large could not be placed within a pixel as floats.
    if (rx > kFar || ry > kFar)
        return std::nullopt;
    const double farthest = std::hypot(std::max(std::abs(cx), std::abs(cx - width)),
                                       std::max(std::abs(cy), std::abs(cy - height)));
    // Every pixel is already within a stroke this thick.
    halfWidth = std::min(halfWidth, farthest + std::max(rx, ry) + 2);
    // Outline plus half the thickness plus a pixel of margin. Only x is tested here; rowsOf and
    // strokeOf reject a miss in y.
    const double reachX = rx + halfWidth + 1;
    const double reachY = ry + halfWidth + 1;
    if (cx + reachX < 0 || cx - reachX > width)
        return std::nullopt;
    const Rows rows = rowsOf(cy - reachY, cy + reachY, height);
    const EllipseShape oval{static_cast<float>(cx), static_cast<float>(cy), static_cast<float>(rx),
                            static_cast<float>(ry), static_cast<float>(halfWidth)};
    return strokeOf({oval, paint, rows.top, rows.bottom});
}

// The path's region as edges, and the rows they reach.
std::optional<RasterStroke> pathStroke(std::vector<PathEdge> edges, bool evenOdd,
                                       const RasterPaint& paint, int height)
{
    // Starts at the infinities so the first edge sets both. The empty check follows, so rowsOf
    // never sees them.
    double lo = INFINITY, hi = -INFINITY;
    for (const PathEdge& e : edges) {
        lo = std::min({lo, e.y0, e.y1});
        hi = std::max({hi, e.y0, e.y1});
    }
    if (edges.empty())
        return std::nullopt;
    const Rows rows = rowsOf(lo, hi, height);
    // The edges move into one shared const vector, so copies of the stroke do not copy them.
    return strokeOf({PathShape{std::make_shared<const std::vector<PathEdge>>(std::move(edges)), evenOdd},
                     paint, rows.top, rows.bottom});
}

} // namespace

std::optional<RasterStroke> makePathStroke(const TPath& path, float thickness, TAlphaColor color,
                                           float opacity, int width, int height, const DeviceMap& map)
{
    const double halfWidth = thickness * map.scale / 2;
    const std::optional<RasterPaint> paint = paintOf(color, opacity);
    // The negated test also rejects a NaN half-width.
    if (!paint || !(halfWidth > 0) || !std::isfinite(halfWidth))
        return std::nullopt;
    // A stroke wider than the buffer's diagonal covers it wherever it
    // passes within the buffer, as one that wide does.
    const double reach = std::hypot(double(width), double(height)) + 2;
    // Capping keeps a huge thickness from feeding huge offsets into the outline.
    const double h = std::min(halfWidth, reach);
    // Curves within h + 1 of the buffer keep their chords fine, and a non-finite coordinate gives
    // nothing.
    const auto subpaths = flattenPath(path, map, width, height, h + 1);
    if (!subpaths)
        return std::nullopt;
    // The stroke's pieces overlap, so it fills by non-zero winding rather than even-odd.
    return pathStroke(strokeOutline(*subpaths, h), false, *paint, height);
}

std::optional<RasterStroke> makePathFill(const TPath& path, TAlphaColor color, float opacity,
                                         int width, int height, const DeviceMap& map)
{
    const std::optional<RasterPaint> paint = paintOf(color, opacity);
    // flattenPath runs only when the paint is visible; one pixel of margin covers anti-aliasing.
    const auto subpaths = paint ? flattenPath(path, map, width, height, 1) : std::nullopt;
    if (!subpaths)
        return std::nullopt;
    return pathStroke(fillOutline(*subpaths), true, *paint, height);
}

std::optional<RasterStroke> makeEllipseStroke(const TRectF& rect, float thickness,
                                              TAlphaColor color, float opacity, int width,
                                              int height, const DeviceMap& map)
{
    const double left = rect.Left * map.scale, right = rect.Right * map.scale;
    const double top = rect.Top * map.scale - map.top, bottom = rect.Bottom * map.scale - map.top;
    // The negated test drops a thickness that is zero, negative or NaN.
    if (!allFinite({left, top, right, bottom, thickness * map.scale}) || !(thickness > 0))
        return std::nullopt;
    const std::optional<RasterPaint> paint = paintOf(color, opacity);
    if (!paint)
        return std::nullopt;

    const double cx = (left + right) / 2;
    const double cy = (top + bottom) / 2;
    // A centre farther than kFar from the buffer's centre could not be placed within a pixel.
    if (std::abs(cx - width / 2.0) > kFar || std::abs(cy - height / 2.0) > kFar)
        return std::nullopt;
    const double w = std::abs(right - left);
    const double h = std::abs(bottom - top);
    const double halfWidth = thickness * map.scale / 2;
    // A near-square box becomes a ring whose radius averages the half-sides: w 10 and h 10.01 give
    // radius 5.0025.
    if (std::abs(w - h) <= kSquareTolerance)
        return ringStroke(cx, cy, (w + h) / 4, halfWidth, *paint, width, height);
    return ovalStroke(cx, cy, w / 2, h / 2, halfWidth, *paint, width, height);
}

std::optional<RasterStroke> makeLineStroke(const TPointF& p1, const TPointF& p2, float thickness,
                                           TAlphaColor color, float opacity, int width,
                                           int height, const DeviceMap& map)
{
    const double x1 = p1.X * map.scale, y1 = p1.Y * map.scale - map.top;
    const double x2 = p2.X * map.scale, y2 = p2.Y * map.scale - map.top;
    if (!allFinite({x1, y1, x2, y2, thickness * map.scale}) || !(thickness > 0))
        return std::nullopt;
    const std::optional<RasterPaint> paint = paintOf(color, opacity);
    if (!paint)
        return std::nullopt;

    const double dx = x2 - x1;
    const double dy = y2 - y1;
    const double length = std::hypot(dx, dy);
    if (!(length > 0)) // flat ends: a segment of length 0 covers nothing
        return std::nullopt;
    // The unit direction of the line.
    const double ux = dx / length;
    const double uy = dy / length;

    // Measured from the buffer's centre, every buffer point lies within
    // `reach` along either axis, so the rectangle can be cut down to that.
    const double originX = width / 2.0;
    const double originY = height / 2.0;
    const double reach = std::hypot(originX, originY) + 1;
    // The start point, taken from the buffer's centre, in the line's own axes: `along` follows u,
    // and `across` follows n = (-uy, ux).
    const double relX = x1 - originX;
    const double relY = y1 - originY;
    const double along = relX * ux + relY * uy;
    const double across = -relX * uy + relY * ux;
    const double halfWidth = thickness * map.scale / 2;
    // For a 100 x 100 buffer, reach is hypot(50, 50) + 1 ≈ 71.7, so a line running along from -500
    // for 1000 is cut to [-71.7, 71.7].
    const double along0 = std::max(along, -reach);
    const double along1 = std::min(along + length, reach);
    const double across0 = std::max(across - halfWidth, -reach);
    const double across1 = std::min(across + halfWidth, reach);
    // A rectangle emptied by clipping lies wholly outside the circle round the buffer, so nothing
    // is drawn.
    if (!(along0 <= along1 && across0 <= across1))
        return std::nullopt;

    double yLo = INFINITY, yHi = -INFINITY;
    for (double a : {along0, along1}) {
        for (double c : {across0, across1}) {
            // The y of each corner origin + a u + c n; n's y component is ux.
            const double y = originY + a * uy + c * ux;
            yLo = std::min(yLo, y);
            yHi = std::max(yHi, y);
        }
    }
    const Rows rows = rowsOf(yLo, yHi, height);
    // The clipped bounds bound the coverage, and the unclipped centre line and half-width go along
    // with them.
    const LineShape line{static_cast<float>(originX), static_cast<float>(originY),
                         static_cast<float>(ux),      static_cast<float>(uy),
                         static_cast<float>(along0),  static_cast<float>(along1),
                         static_cast<float>(across0), static_cast<float>(across1),
                         static_cast<float>(across),  static_cast<float>(halfWidth)};
    return strokeOf({line, *paint, rows.top, rows.bottom});
}

} // namespace ondula::render::raster
