/*
 * Checks a pattern before it becomes a vector file, draws the content every vector file shares,
 * and writes the SVG file. encodeSvg runs hasArea and holdsItsMembers before any output, then
 * writes the root element with its millimetre size and viewBox, the scene as metadata when there
 * is one, a clip to the frame, and a group in which composeVectorPicture draws through an
 * SvgCanvas on the same byte array. composeVectorPicture wraps the target canvas in a FramedCanvas
 * of the pattern's size and draws the pattern, then the marks.
 */
#include "vectorwriters.h"

#include "family.h"
#include "framedcanvas.h"
#include "marks.h"
#include "resolution.h"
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

bool hasArea(const PatternSettings& pattern, const Paper& paper, QString& error)
{
    // isfinite rules out NaN and infinities, and zero or negative sizes fail too.
    if (pattern.width > 0 && pattern.height > 0 && std::isfinite(pattern.width) && std::isfinite(pattern.height)
        && paper.logicalDpi > 0 && std::isfinite(paper.logicalDpi))
        return true;
    error = tr("描画領域に幅か高さがないため、図を書き出せません");
    return false;
}

bool holdsItsMembers(const PatternSettings& pattern, QString& error)
{
    const render::FamilyPair pair = render::familiesOf(pattern);
    // Only families that are drawn count: 600,000 and 500,000 members make 1,100,000, which fails,
    // and both numbers go into the message.
    const std::int64_t members = (pair.drawsFirst ? pair.first.members().count() : 0)
                                 + (pair.drawsSecond ? pair.second.members().count() : 0);
    if (members <= kMostVectorMembers)
        return true;
    error = tr("図の線が %1 本になり、ベクター形式のファイルに入れられる %2 本を超えます"
               "（間隔を広げるか、画像の形式で保存してください）")
                .arg(members)
                .arg(kMostVectorMembers);
    return false;
}

void composeVectorPicture(render::Canvas& canvas, const PatternSettings& pattern, const Paper& paper)
{
    // The marks are drawn after the pattern, so they lie over it.
    FramedCanvas framed(canvas, pattern.width, pattern.height);
    composePattern(framed, pattern);
    if (paper.marks)
        render::drawRegistrationMarks(framed, pattern.width, pattern.height, paper.pixelsPerMm());
}

// Down to the millionth of a millimetre (less the error of the division),
// so that a reader at 96 dpi that rounds a fractional size up comes back
// to the whole pixels rather than one more.
QByteArray svgMillimetres(double pixels, double logicalDpi)
{
    constexpr double kSteps = 1e6;
    // The 1e-6 lifts a value that division left just under a whole step, so that floor does not
    // take it one step down.
    return svgNumber(std::floor(pixels / logicalDpi * kMillimetresPerInch * kSteps + 1e-6) / kSteps, 6);
}

bool encodeSvg(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const Paper& paper)
{
    if (!hasArea(pattern, paper, error) || !holdsItsMembers(pattern, error))
        return false;
    // The viewBox and clip use logical pixels, the same units the canvas draws in.
    const QByteArray w = svgNumber(pattern.width), h = svgNumber(pattern.height);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
           + svgMillimetres(pattern.width, paper.logicalDpi) + "mm\" height=\""
           + svgMillimetres(pattern.height, paper.logicalDpi) + "mm\" viewBox=\"0 0 " + w + ' '
           + h + "\">\n";
    if (!scene.isEmpty())
        out += "<metadata>" + sceneElement(scene) + "</metadata>\n";
    // The group's fill="none" keeps strokes unfilled; FillPath sets its own fill.
    out += "<clipPath id=\"frame\"><rect width=\"" + w + "\" height=\"" + h + "\"/></clipPath>\n"
           "<g clip-path=\"url(#frame)\" fill=\"none\">\n";
    // SvgCanvas appends to the same out, so its elements fall inside the group opened above.
    SvgCanvas svg(out, pattern.width, pattern.height);
    composeVectorPicture(svg, pattern, paper);
    out += "</g>\n</svg>\n";
    return true;
}

} // namespace ondula::output
