#pragma once

#include "canvas.h"

#include <QImage>

#include <array>
#include <utility>
#include <vector>

// The picture as it should be: every stroke's exact shape sampled at 16 x 16
// points per pixel, composited in call order at double precision, rounded
// once at the end. Circles only: a rectangle is taken as the square of its
// mean side. Paths are cut into chords a thousandth of a pixel from their
// curves; a stroked one is the union of a rectangle per chord and a mitre or
// bevel per corner, a filled one the even-odd inside of its subpaths.
class ReferenceCanvas final : public ondula::render::Canvas {
public:
    ReferenceCanvas(int width, int height);

    void Clear(ondula::render::TAlphaColor color) override;
    void SetStrokeDash(ondula::render::TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(ondula::render::TAlphaColor color) override;
    void DrawEllipse(const ondula::render::TRectF& rect, float opacity) override;
    void DrawLine(const ondula::render::TPointF& p1, const ondula::render::TPointF& p2, float opacity) override;
    void DrawPath(const ondula::render::TPath& path, float opacity) override;
    void FillPath(const ondula::render::TPath& path, float opacity) override;

    // Format_ARGB32_Premultiplied.
    QImage image() const;

    struct Span {
        double x0;
        double x1;
    };
    // The parts of one horizontal line y inside a stroke.
    using Cut = std::vector<Span>;

private:
    // Composites one stroke reaching rows [yLo, yHi] whose cut by the line
    // at height y is `cut(y)`.
    template <class CutAt>
    void stroke(double yLo, double yHi, float opacity, const CutAt& cut);

    int width_;
    int height_;
    float thickness_ = 1;
    ondula::render::TAlphaColor color_ = 0xFF000000;
    std::vector<std::array<double, 4>> pixels_; // premultiplied b, g, r, a in 0..1
    std::vector<int> samples_;                  // one row's sample counts
};
