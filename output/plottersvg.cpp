/*
 * Writes a plotter's SVG. It gets the pen layers in travel order from plotterLayersOf and sizes
 * the page in millimetres from the pattern's logical size at the paper's logical dpi. The drawn
 * and travel lengths go into a desc and the scene into metadata. Each layer then becomes an
 * Inkscape layer group stroked in its colour at the pen's width, with one path element per pen
 * path, scaled to millimetres.
 */
#include "pentravel.h"
#include "scenexml.h"
#include "svgcanvas.h"
#include "vectorwriters.h"

namespace ondula::output {

namespace {

// One pen path as an SVG path's data, in millimetres.
QByteArray pathData(const PenPath& path, double mmPerPixel)
{
    QByteArray d;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        // The first point moves, the second starts a lineto, and later bare pairs continue it:
        // three points give "M x0 y0 L x1 y1 x2 y2".
        d += i == 0 ? "M" : i == 1 ? " L" : " ";
        d += svgNumber(path.points[i].x * mmPerPixel, 4) + ' ' + svgNumber(path.points[i].y * mmPerPixel, 4);
    }
    // Z draws the path back to its first point.
    if (path.closed)
        d += " Z";
    return d;
}

} // namespace

bool encodePlotterSvg(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out,
                      QString& error, const Paper& paper)
{
    std::vector<PenLayer> layers;
    // On refusal nothing has been appended to `out`, and `error` holds plotterLayersOf's reason.
    if (!plotterLayersOf(pattern, paper, layers, error))
        return false;
    const QByteArray w = svgMillimetres(pattern.width, paper.logicalDpi);
    const QByteArray h = svgMillimetres(pattern.height, paper.logicalDpi);
    // The viewBox matches the width and height in millimetres, so one user unit is one millimetre,
    // the unit pathData writes.
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\" width=\""
           + w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    // and what the pen leaves out, where it is too wide for part of a family
    QString note = lengthsNote(penLengths(layers), paper);
    // Any omissions follow the lengths after a Japanese full stop.
    if (const QString left = penOmissions(pattern, paper); !left.isEmpty())
        note += QStringLiteral("。") + left;
    // The note is escaped because it goes into XML text.
    out += "<desc>" + note.toHtmlEscaped().toUtf8() + "</desc>\n";
    if (!scene.isEmpty())
        out += "<metadata>" + sceneElement(scene) + "</metadata>\n";
    // At 96 logical dpi this is 25.4 / 96 ≈ 0.2646 mm per logical pixel.
    const double mmPerPixel = kMillimetresPerInch / paper.logicalDpi;
    int number = 0;
    for (const PenLayer& layer : layers) {
        // Groups get ids layer1, layer2 and so on, in the order of the layers.
        out += "<g inkscape:groupmode=\"layer\" id=\"layer" + QByteArray::number(++number) + "\" inkscape:label=\""
               + layer.label.toUtf8() + "\" fill=\"none\" stroke=\"" + rgbOf(layer.color) + "\" stroke-width=\""
               + svgNumber(paper.penMm, 4) + "\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
        for (const PenPath& path : layer.paths)
            out += "<path fill=\"none\" d=\"" + pathData(path, mmPerPixel) + "\"/>\n";
        out += "</g>\n";
    }
    out += "</svg>\n";
    return true;
}

} // namespace ondula::output
