#pragma once

#include <cstdint>
#include <vector>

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

// An outline of straight and cubic Bézier segments in canvas coordinates,
// one or more subpaths, each begun by a move.
struct TPath {
    enum class Verb : std::uint8_t { Move, Line, Cubic, Close };
    std::vector<Verb> verbs;
    // Move and Line take one point, Cubic three (its two control points,
    // then its end), Close none.
    std::vector<TPointF> points;

    void moveTo(TPointF p)
    {
        verbs.push_back(Verb::Move);
        points.push_back(p);
    }
    void lineTo(TPointF p)
    {
        verbs.push_back(Verb::Line);
        points.push_back(p);
    }
    void cubicTo(TPointF c1, TPointF c2, TPointF p)
    {
        verbs.push_back(Verb::Cubic);
        points.insert(points.end(), {c1, c2, p});
    }
    void close() { verbs.push_back(Verb::Close); }
    bool empty() const { return verbs.empty(); }
};

class FamilyPair;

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
    // Strokes `path` with the current stroke colour, thickness and dash:
    // flat ends on open subpaths, mitred corners (a mitre up to four times
    // the half-width; sharper corners are bevelled).
    virtual void DrawPath(const TPath& path, float opacity) = 0;
    // Fills `path` with the current stroke colour, a point inside where the
    // path winds round it an odd number of times: the members whose width
    // varies along them are the bands between their edges.
    virtual void FillPath(const TPath& path, float opacity) = 0;
    // A canvas that draws the pattern's families as wholes (pixel by pixel
    // from each family's index, rather than member by member) takes them
    // here, after the Clear, and returns true; the composition then strokes
    // nothing itself. Every other canvas returns false and is given the
    // members one by one, in the order the pair states.
    virtual bool DrawFamilies(const FamilyPair& /*families*/) { return false; }
};

} // namespace ondula::render
