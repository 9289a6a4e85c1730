#pragma once

#include "canvas.h"

#include <QByteArray>

namespace ondula::output {

// Writes what is drawn on it as SVG elements, one per call, in order: Clear
// a rectangle over the whole frame, a ring a <circle> (an <ellipse> if its
// box is not square), a line a <line>, each with its stroke's width, colour
// and opacity (the colour's alpha times the call's opacity), a path a
// <path>, stroked with flat ends and mitred corners, or filled in the
// stroke's colour by the even-odd rule. Numbers have at most three
// decimals.
class SvgCanvas final : public render::Canvas {
public:
    SvgCanvas(QByteArray& out, float width, float height);

    void Clear(render::TAlphaColor color) override;
    void SetStrokeDash(render::TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(render::TAlphaColor color) override;
    void DrawEllipse(const render::TRectF& rect, float opacity) override;
    void DrawLine(const render::TPointF& p1, const render::TPointF& p2, float opacity) override;
    void DrawPath(const render::TPath& path, float opacity) override;
    void FillPath(const render::TPath& path, float opacity) override;

private:
    QByteArray strokeAttributes(float opacity) const;

    QByteArray& out_;
    float width_;
    float height_;
    float thickness_ = 1;
    render::TAlphaColor color_ = 0xFF000000;
};

// A colour as SVG gets it, without its alpha: #RRGGBB.
QByteArray rgbOf(render::TAlphaColor color);

// A number as SVG gets it: at most `decimals` decimals, no trailing zeros.
QByteArray svgNumber(double value, int decimals = 3);

} // namespace ondula::output
