/*
 * Places a scene on the printer's paper and prints it. placementOf gives the picture's rectangle
 * in the printer's device pixels from the paper's corner, either fitted into the printable area or
 * at its natural size centred on the paper, and says whether the paper cuts it. printScene prints
 * each chosen page with that same placement: both families on one page, or one family per page
 * with registration marks, filtered by the page range the user set. On failure it returns false
 * and leaves a message in error.
 */
#include "printjob.h"

#include "framedcanvas.h"
#include "marks.h"
#include "qpaintercanvas.h"
#include "scenepattern.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>

#include <vector>

namespace ondula::app {

using render::Layer;

namespace {

// A translation context of its own for these free functions, which have no class to supply tr.
QString tr(const char* text) { return QCoreApplication::translate("PrintJob", text); }

// A centre of (100, 50) and a size of 40 by 20 give the rectangle (80, 40, 40, 20).
QRectF centredAt(QPointF centre, QSizeF size)
{
    return {centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()};
}

} // namespace

PrintPlacement placementOf(QSizeF logical, double logicalDpi, const QPrinter& printer, bool fitToPage)
{
    // In points first, as the page layout holds them, then in the printer's
    // device pixels from the paper's corner.
    const QPageLayout layout = printer.pageLayout();
    const double pixelsPerPoint = printer.resolution() / 72.0;
    const QSizeF paper = layout.fullRect(QPageLayout::Point).size() * pixelsPerPoint;
    // Logical pixels to device pixels: 800 logical pixels at 96 dpi on a 600 dpi printer come to
    // 5000.
    const QSizeF atSize = logical * (printer.resolution() / logicalDpi);
    if (fitToPage) {
        const QMarginsF margins = layout.margins(QPageLayout::Point) * pixelsPerPoint;
        const QRectF printable = QRectF(QPointF(), paper).marginsRemoved(margins);
        // The fitted picture keeps its aspect ratio inside the printable area, so it is never
        // reported as cut.
        return {centredAt(printable.center(), atSize.scaled(printable.size(), Qt::KeepAspectRatio)), false};
    }
    // Centred on the whole paper, so any overflow is split between opposite edges; it is cut when
    // either side is larger than the paper.
    return {centredAt(QRectF(QPointF(), paper).center(), atSize),
            atSize.width() > paper.width() || atSize.height() > paper.height()};
}

bool printScene(const scene::Scene& scene, double logicalDpi, const platform::PrintChoices& choices,
                QPrinter& printer, QString& error)
{
    // The painter's origin is the paper's corner, so that the picture is
    // centred on the paper whatever the margins; the printer is left as the
    // user set it.
    const auto keepMode = qScopeGuard([&printer, fullPage = printer.fullPage()] { printer.setFullPage(fullPage); });
    printer.setFullPage(true);
    const QSizeF logical(scene.width, scene.height);
    const QRectF placed = placementOf(logical, logicalDpi, printer, choices.fitToPage).picture;
    std::vector<Layer> pages;
    const std::vector<Layer> all =
        choices.pagePerFamily ? std::vector<Layer>{Layer::First, Layer::Second} : std::vector<Layer>{Layer::Both};
    // Page numbers count from 1; the user may have asked for some alone.
    const QPageRanges ranges = printer.pageRanges();
    // With a page per family and the range "2" alone, only the second family is printed; with no
    // range chosen, every page is.
    for (std::size_t page = 1; page <= all.size(); ++page)
        if (printer.printRange() != QPrinter::PageRange || ranges.isEmpty() || ranges.contains(int(page)))
            pages.push_back(all[page - 1]);
    // No page is chosen, so the painter is never begun and no empty job is sent.
    if (pages.empty())
        return true;

    QPainter painter;
    if (!painter.begin(&printer)) {
        error = tr("印刷を始められませんでした");
        return false;
    }
    render::QPainterCanvas canvas(painter);
    for (const Layer layer : pages) {
        // A new page goes before every page except the first.
        if (layer != pages.front() && !printer.newPage()) {
            error = tr("次のページを印刷できませんでした");
            return false;
        }
        const render::PatternSettings pattern = scene::patternOf(scene, layer);
        // Saved and restored around each page so that each one starts from the untransformed
        // painter.
        painter.save();
        painter.translate(placed.topLeft());
        // One factor from the width serves both axes, since the placement keeps the aspect ratio:
        // 5000 device pixels over 800 logical ones give 6.25.
        const double scale = placed.width() / logical.width();
        painter.scale(scale, scale);
        // The clip keeps anything drawn outside the picture off the paper.
        painter.setClipRect(QRectF(QPointF(), logical));
        output::FramedCanvas framed(canvas, pattern.width, pattern.height);
        composePattern(framed, pattern);
        // Marks only on single-family pages; logicalDpi / 25.4 is logical pixels per millimetre,
        // about 3.78 at 96 dpi.
        if (layer != Layer::Both)
            render::drawRegistrationMarks(framed, pattern.width, pattern.height,
                                          static_cast<float>(logicalDpi / 25.4));
        painter.restore();
    }
    if (!painter.end()) {
        error = tr("印刷できませんでした");
        return false;
    }
    return true;
}

} // namespace ondula::app
