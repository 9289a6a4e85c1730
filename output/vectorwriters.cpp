#include "vectorwriters.h"

#include "framedcanvas.h"
#include "qpaintercanvas.h"
#include "resolution.h"
#include "scenexml.h"
#include "svgcanvas.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace ondula::output {

using render::PatternSettings;
using render::QPainterCanvas;
using render::composePattern;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("VectorWriters", text); }

bool hasArea(const PatternSettings& pattern, QString& error)
{
    if (pattern.width > 0 && pattern.height > 0 && std::isfinite(pattern.width) && std::isfinite(pattern.height))
        return true;
    error = tr("描画領域に幅か高さがないため、図を書き出せません");
    return false;
}

} // namespace

bool encodeSvg(const PatternSettings& pattern, const QByteArray& scene, double logicalDpi, QByteArray& out,
               QString& error)
{
    if (!hasArea(pattern, error))
        return false;
    const QByteArray w = svgNumber(pattern.width), h = svgNumber(pattern.height);
    // Down to the millionth of a millimetre (less the error of the division),
    // so that a reader at 96 dpi that rounds a fractional size up comes back
    // to the whole pixels rather than one more.
    const auto millimetres = [logicalDpi](float pixels) {
        constexpr double kSteps = 1e6;
        const double mm = std::floor(pixels / logicalDpi * kMillimetresPerInch * kSteps + 1e-6) / kSteps;
        return svgNumber(mm, 6) + "mm";
    };
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\""
           + millimetres(pattern.width) + "\" height=\"" + millimetres(pattern.height) + "\" viewBox=\"0 0 " + w + ' '
           + h + "\">\n";
    if (!scene.isEmpty())
        out += "<metadata>" + sceneElement(scene) + "</metadata>\n";
    out += "<clipPath id=\"frame\"><rect width=\"" + w + "\" height=\"" + h + "\"/></clipPath>\n"
           "<g clip-path=\"url(#frame)\" fill=\"none\">\n";
    SvgCanvas svg(out, pattern.width, pattern.height);
    FramedCanvas framed(svg, pattern.width, pattern.height);
    composePattern(framed, pattern);
    out += "</g>\n</svg>\n";
    return true;
}

bool encodePdf(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error)
{
    if (!hasArea(pattern, error))
        return false;
    constexpr double kPointsPerPixel = 0.75;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly | QIODevice::Append);
    QPdfWriter writer(&buffer);
    writer.setResolution(96);
    writer.setCreator(QStringLiteral("Ondula"));
    const QPageSize page(QSizeF(pattern.width * kPointsPerPixel, pattern.height * kPointsPerPixel), QPageSize::Point,
                         QString(), QPageSize::ExactMatch);
    writer.setPageLayout(QPageLayout(page, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
    if (!scene.isEmpty())
        writer.setDocumentXmpMetadata(xmpPacket(scene));
    QPainter painter;
    if (!painter.begin(&writer)) {
        error = tr("PDF を作成できませんでした");
        return false;
    }
    painter.setClipRect(QRectF(0, 0, pattern.width, pattern.height));
    QPainterCanvas canvas(painter);
    FramedCanvas framed(canvas, pattern.width, pattern.height);
    composePattern(framed, pattern);
    return painter.end();
}

} // namespace ondula::output
