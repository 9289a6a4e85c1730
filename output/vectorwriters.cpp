#include "vectorwriters.h"

#include "framedcanvas.h"
#include "qpaintercanvas.h"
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

using render::Canvas;
using render::PatternSettings;
using render::QPainterCanvas;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("VectorWriters", text); }

bool hasArea(const PatternSettings& pattern, QString& error)
{
    if (pattern.width > 0 && pattern.height > 0 && std::isfinite(pattern.width) && std::isfinite(pattern.height))
        return true;
    error = tr("描画領域に幅か高さがないため、図を書き出せません");
    return false;
}

// What every vector file draws: only what shows, in stroke order.
void composeVector(Canvas& canvas, const Sheet& sheet)
{
    FramedCanvas framed(canvas, sheet.pattern.width, sheet.pattern.height);
    composeSheet(framed, sheet);
}

} // namespace

bool encodeSvg(const Sheet& sheet, const QByteArray& scene, QByteArray& out, QString& error)
{
    const PatternSettings& pattern = sheet.pattern;
    if (!hasArea(pattern, error))
        return false;
    const QByteArray w = svgNumber(pattern.width), h = svgNumber(pattern.height);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w
           + "px\" height=\"" + h + "px\" viewBox=\"0 0 " + w + ' ' + h + "\">\n";
    if (!scene.isEmpty())
        out += "<metadata>" + sceneElement(scene) + "</metadata>\n";
    out += "<clipPath id=\"frame\"><rect width=\"" + w + "\" height=\"" + h + "\"/></clipPath>\n"
           "<g clip-path=\"url(#frame)\" fill=\"none\">\n";
    SvgCanvas svg(out, pattern.width, pattern.height);
    composeVector(svg, sheet);
    out += "</g>\n</svg>\n";
    return true;
}

bool encodePdf(const Sheet& sheet, const QByteArray& scene, QByteArray& out, QString& error)
{
    const PatternSettings& pattern = sheet.pattern;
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
    composeVector(canvas, sheet);
    return painter.end();
}

} // namespace ondula::output
