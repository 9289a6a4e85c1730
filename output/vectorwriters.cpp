#include "vectorwriters.h"

#include "framedcanvas.h"
#include "marks.h"
#include "scenexml.h"
#include "svgcanvas.h"

#include <QCoreApplication>

#include <cmath>

namespace ondula::output {

using render::PatternSettings;
using render::composePattern;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("VectorWriters", text); }

} // namespace

bool hasArea(const PatternSettings& pattern, const VectorPage& page, QString& error)
{
    if (pattern.width > 0 && pattern.height > 0 && std::isfinite(pattern.width) && std::isfinite(pattern.height)
        && page.logicalDpi > 0 && std::isfinite(page.logicalDpi))
        return true;
    error = tr("描画領域に幅か高さがないため、図を書き出せません");
    return false;
}

void composeVectorPicture(render::Canvas& canvas, const PatternSettings& pattern, const VectorPage& page)
{
    FramedCanvas framed(canvas, pattern.width, pattern.height);
    composePattern(framed, pattern);
    if (page.marks)
        render::drawRegistrationMarks(framed, pattern.width, pattern.height, float(page.logicalDpi / 25.4));
}

bool encodeSvg(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const VectorPage& page)
{
    if (!hasArea(pattern, page, error))
        return false;
    const QByteArray w = svgNumber(pattern.width), h = svgNumber(pattern.height);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
           + "px\" height=\"" + h + "px\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    if (!scene.isEmpty())
        out += "<metadata>" + sceneElement(scene) + "</metadata>\n";
    out += "<clipPath id=\"frame\"><rect width=\"" + w + "\" height=\"" + h + "\"/></clipPath>\n"
           "<g clip-path=\"url(#frame)\" fill=\"none\">\n";
    SvgCanvas svg(out, pattern.width, pattern.height);
    composeVectorPicture(svg, pattern, page);
    out += "</g>\n</svg>\n";
    return true;
}

} // namespace ondula::output
