#pragma once

#include "canvas.h"

#include <QByteArray>

// Writes what is drawn on it as SVG elements, one per call, in order: Clear
// a rectangle over the whole frame, a ring a <circle> (an <ellipse> if its
// box is not square), a line a <line>, each with its stroke's width, colour
// and opacity (the colour's alpha times the call's opacity). Numbers have
// at most three decimals.
class SvgCanvas final : public Canvas {
public:
    SvgCanvas(QByteArray& out, float width, float height);

    void Clear(TAlphaColor color) override;
    void SetStrokeDash(TStrokeDash dash) override;
    void SetStrokeThickness(float thickness) override;
    void SetStrokeColor(TAlphaColor color) override;
    void DrawEllipse(const TRectF& rect, float opacity) override;
    void DrawLine(const TPointF& p1, const TPointF& p2, float opacity) override;

private:
    QByteArray strokeAttributes(float opacity) const;

    QByteArray& out_;
    float width_;
    float height_;
    float thickness_ = 1;
    TAlphaColor color_ = 0xFF000000;
};

// A number as SVG gets it: at most three decimals, no trailing zeros.
QByteArray svgNumber(double value);
