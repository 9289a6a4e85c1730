#pragma once

#include "canvas.h"
#include "pathoutline.h"
#include "rasteroptions.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

// One stroke made ready for rasterising into a buffer of a given size: its
// geometry already cut down to what can reach the buffer, in float pixel
// coordinates (x right, y down, pixel (x, y) covering [x, x + 1) x [y, y + 1)).
namespace ondula::render::raster {

// The colour's channels, 0..255 with the alpha channel at 255, in the two
// words the blend works on, and the effective alpha in 256ths (0..256).
struct RasterPaint {
    std::uint32_t redBlue;    // 0x00RR00BB
    std::uint32_t alphaGreen; // 0x00FF00GG
    float alpha256;
};

// The annulus inner <= distance from (cx, cy) <= outer; inner < 0 means no
// hole. `radius` and `halfWidth` are the stroke as it was asked for, before
// its edges were cut down to what the buffer can show.
struct RingShape {
    float cx;
    float cy;
    float inner;
    float outer;
    float radius;
    float halfWidth;
};

// The rectangle of points q with along0 <= (q - origin) . u <= along1 and
// across0 <= (q - origin) . n <= across1, where n = (-uy, ux). `across` and
// `halfWidth` are the stroke's centre line and half its thickness as asked
// for, before the sides were cut down to what the buffer can show.
struct LineShape {
    float originX;
    float originY;
    float ux;
    float uy;
    float along0;
    float along1;
    float across0;
    float across1;
    float across;
    float halfWidth;
};

// The points within halfWidth of the outline of the axis-aligned ellipse with
// centre (cx, cy) and semi-axes rx, ry.
struct EllipseShape {
    float cx;
    float cy;
    float rx;
    float ry;
    float halfWidth;
};

// The region a path's outline encloses: where its edges wind round a point
// an odd number of times, or, with evenOdd false, any number but 0. Shared,
// since the stroke is copied and the edges can be many.
struct PathShape {
    std::shared_ptr<const std::vector<PathEdge>> edges;
    bool evenOdd;
};

struct RasterStroke {
    std::variant<RingShape, LineShape, EllipseShape, PathShape> shape;
    RasterPaint paint;
    int top;    // first row it can touch
    int bottom; // one past the last
};

// Each returns nothing for a stroke that cannot change a pixel of a
// width x height buffer: invisible, degenerate, or made of values that are
// not numbers or too large to place within a pixel.
std::optional<RasterStroke> makeEllipseStroke(const TRectF& rect, float thickness,
                                              TAlphaColor color, float opacity, int width,
                                              int height, const DeviceMap& map = {});
std::optional<RasterStroke> makeLineStroke(const TPointF& p1, const TPointF& p2, float thickness,
                                           TAlphaColor color, float opacity, int width,
                                           int height, const DeviceMap& map = {});

// A path stroked `thickness` wide (flat ends, mitred corners), or its
// inside filled by the even-odd rule; nothing where it changes no pixel.
std::optional<RasterStroke> makePathStroke(const TPath& path, float thickness, TAlphaColor color,
                                           float opacity, int width, int height,
                                           const DeviceMap& map = {});
std::optional<RasterStroke> makePathFill(const TPath& path, TAlphaColor color, float opacity,
                                         int width, int height, const DeviceMap& map = {});

} // namespace ondula::render::raster
