/*
 * Implements a Canvas that appends SVG element text to a byte array the caller owns.
 * SetStrokeColor and SetStrokeThickness set state that every later draw call uses, and dashes are
 * ignored. Each draw call writes one element, closed by strokeAttributes or by FillPath itself.
 * rgbOf and svgNumber format colours and numbers for all of them, and pathData turns a path's
 * verbs and points into path data.
 */
#include "svgcanvas.h"

#include <cmath>

namespace ondula::output {

using render::TAlphaColor;
using render::TPointF;
using render::TRectF;
using render::TStrokeDash;

namespace {

// The top byte is alpha: 0x80 gives about 0.502.
double alphaOf(TAlphaColor color) { return (color >> 24) / 255.0; }

} // namespace

// 0xFF0000FF gives "ff", padded to "0000ff" and upper-cased to "#0000FF".
QByteArray rgbOf(TAlphaColor color) { return '#' + QByteArray::number(color & 0xFFFFFF, 16).rightJustified(6, '0').toUpper(); }

QByteArray svgNumber(double value, int decimals)
{
    // 1.5 gives "1.500", then "1.5"; 2 gives "2.000", then "2."; -0.0001 gives "-0.000", then
    // "-0.", then "-0", which becomes "0".
    QByteArray text = QByteArray::number(value, 'f', decimals);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text == "-0" ? "0" : text;
}

SvgCanvas::SvgCanvas(QByteArray& out, float width, float height) : out_(out), width_(width), height_(height) {}

void SvgCanvas::Clear(TAlphaColor color)
{
    // The fill's alpha goes into fill-opacity, and only when it is below 1, since rgbOf drops it.
    out_ += "<rect width=\"" + svgNumber(width_) + "\" height=\"" + svgNumber(height_) + "\" fill=\"" + rgbOf(color)
            + '"';
    if (alphaOf(color) < 1)
        out_ += " fill-opacity=\"" + svgNumber(alphaOf(color)) + '"';
    out_ += "/>\n";
}

// Strokes are always solid in SVG unless told otherwise.
void SvgCanvas::SetStrokeDash(TStrokeDash /*dash*/) {}

void SvgCanvas::SetStrokeThickness(float thickness) { thickness_ = thickness; }

void SvgCanvas::SetStrokeColor(TAlphaColor color) { color_ = color; }

QByteArray SvgCanvas::strokeAttributes(float opacity) const
{
    // A colour of alpha 0x80 drawn at opacity 0.5 gives 0.502 × 0.5, written "0.251".
    QByteArray attributes = " stroke=\"" + rgbOf(color_) + "\" stroke-width=\"" + svgNumber(thickness_) + '"';
    const double strokeOpacity = alphaOf(color_) * opacity;
    if (strokeOpacity < 1)
        attributes += " stroke-opacity=\"" + svgNumber(strokeOpacity) + '"';
    // This closes the element, so each caller writes only its opening tag and geometry.
    return attributes + "/>\n";
}

void SvgCanvas::DrawEllipse(const TRectF& rect, float opacity)
{
    // The sums are taken in double so that two large floats add without float rounding.
    const double cx = (double{rect.Left} + rect.Right) / 2, cy = (double{rect.Top} + rect.Bottom) / 2;
    const QByteArray rx = svgNumber(std::abs(double{rect.Right} - rect.Left) / 2);
    const QByteArray ry = svgNumber(std::abs(double{rect.Bottom} - rect.Top) / 2);
    const QByteArray centre = "cx=\"" + svgNumber(cx) + "\" cy=\"" + svgNumber(cy) + '"';
    // The formatted texts are compared, so radii of 5 and 5.0002, both written "5", give a circle.
    if (rx == ry)
        out_ += "<circle " + centre + " r=\"" + rx + '"' + strokeAttributes(opacity);
    else
        out_ += "<ellipse " + centre + " rx=\"" + rx + "\" ry=\"" + ry + '"' + strokeAttributes(opacity);
}

void SvgCanvas::DrawLine(const TPointF& p1, const TPointF& p2, float opacity)
{
    out_ += "<line x1=\"" + svgNumber(p1.X) + "\" y1=\"" + svgNumber(p1.Y) + "\" x2=\"" + svgNumber(p2.X) + "\" y2=\""
            + svgNumber(p2.Y) + '"' + strokeAttributes(opacity);
}

namespace {

// A path as SVG's path data: M, L, C and Z with absolute points.
QByteArray pathData(const render::TPath& path)
{
    using Verb = render::TPath::Verb;
    QByteArray d;
    std::size_t at = 0;
    // The point index is shared across verbs, so the points must come in verb order: one for each
    // Move and Line, three for each Cubic, none for Close.
    const auto points = [&](std::size_t count) {
        for (std::size_t k = 0; k < count; ++k, ++at)
            d += svgNumber(path.points[at].X) + ' ' + svgNumber(path.points[at].Y) + (k + 1 < count ? " " : "");
    };
    for (const Verb verb : path.verbs) {
        // A space goes between commands but not before the first.
        if (!d.isEmpty())
            d += ' ';
        switch (verb) {
        case Verb::Move: d += "M"; points(1); break;
        case Verb::Line: d += "L"; points(1); break;
        case Verb::Cubic: d += "C"; points(3); break;
        case Verb::Close: d += "Z"; break;
        }
    }
    return d;
}

} // namespace

// Flat ends and mitred corners up to the canvas's limit, said although
// they are SVG's defaults, so that no reader's own defaults decide.
void SvgCanvas::DrawPath(const render::TPath& path, float opacity)
{
    out_ += "<path d=\"" + pathData(path) + "\" stroke-linejoin=\"miter\" stroke-miterlimit=\"4\" stroke-linecap=\"butt\""
            + strokeAttributes(opacity);
}

void SvgCanvas::FillPath(const render::TPath& path, float opacity)
{
    // The fill takes the stroke colour, and the even-odd rule decides which overlapping regions
    // are inside.
    out_ += "<path d=\"" + pathData(path) + "\" fill=\"" + rgbOf(color_) + "\" fill-rule=\"evenodd\"";
    const double fillOpacity = alphaOf(color_) * opacity;
    if (fillOpacity < 1)
        out_ += " fill-opacity=\"" + svgNumber(fillOpacity) + '"';
    out_ += "/>\n";
}

} // namespace ondula::output
