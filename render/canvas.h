#pragma once

#include <cstdint>

namespace ondula::render {

// 32-bit colour, 0xAARRGGBB; alpha is kept everywhere, on screen and in files.
using TAlphaColor = std::uint32_t;

struct TPointF {
    float X;
    float Y;
};

// Made from its four values as given, never normalised.
struct TRectF {
    float Left;
    float Top;
    float Right;
    float Bottom;
};

enum class TStrokeDash { sdSolid };

// The drawing surface the pattern is stroked on: exactly the operations the
// pattern needs, so any rasteriser that offers them can draw it.
class Canvas {
public:
    virtual ~Canvas() = default;

    // Every pixel becomes `color`, alpha included, with no blending.
    virtual void Clear(TAlphaColor color) = 0;
    virtual void SetStrokeDash(TStrokeDash dash) = 0;
    // Width of the strokes that follow, centred on the outline.
    virtual void SetStrokeThickness(float thickness) = 0;
    virtual void SetStrokeColor(TAlphaColor color) = 0;
    // Strokes the outline of the ellipse inscribed in `rect`; `opacity`
    // scales the stroke colour's alpha.
    virtual void DrawEllipse(const TRectF& rect, float opacity) = 0;
    virtual void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) = 0;
};

} // namespace ondula::render
