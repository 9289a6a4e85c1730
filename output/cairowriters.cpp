// PDF and EPS, drawn on cairo's vector surfaces.
#include "vectorwriters.h"

#include "cairocanvas.h"
#include "dscscene.h"
#include "pdfmetadata.h"
#include "scenexml.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cairo-pdf.h>
#include <cairo-ps.h>

#include <cmath>
#include <new>

namespace ondula::output {

using render::PatternSettings;

namespace {

QString tr(const char* text) { return QCoreApplication::translate("VectorWriters", text); }

// cairo's output, kept in memory; memory running out becomes cairo's own
// error, since no exception may pass through its C code.
cairo_status_t appendTo(void* file, const unsigned char* data, unsigned int length)
{
    try {
        static_cast<QByteArray*>(file)->append(reinterpret_cast<const char*>(data), qsizetype(length));
        return CAIRO_STATUS_SUCCESS;
    } catch (const std::bad_alloc&) {
        return CAIRO_STATUS_NO_MEMORY;
    }
}

using SurfaceForStream = cairo_surface_t* (*)(cairo_write_func_t, void*, double, double);

// The page's size in points: the drawing area at the paper's dpi.
struct Points {
    double width, height;
};
Points pointsOf(const PatternSettings& pattern, const Paper& paper)
{
    return {pattern.width * 72 / paper.logicalDpi, pattern.height * 72 / paper.logicalDpi};
}

cairo_surface_t* pageSurface(SurfaceForStream create, QByteArray& file, const PatternSettings& pattern,
                             const Paper& paper)
{
    const Points size = pointsOf(pattern, paper);
    return create(appendTo, &file, size.width, size.height);
}

// Draws the picture on `surface` and finishes the file; takes the surface.
bool drawAndFinish(cairo_surface_t* surface, const PatternSettings& pattern, const Paper& paper,
                   const char* format, QString& error)
{
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        CairoCanvas canvas(surface, 72 / paper.logicalDpi);
        canvas.clipTo(pattern.width, pattern.height);
        composeVectorPicture(canvas, pattern, paper);
        status = canvas.status();
    }
    cairo_surface_finish(surface);
    if (status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status == CAIRO_STATUS_NO_MEMORY)
        error = tr("画像を符号化するためのメモリが足りません");
    else if (status != CAIRO_STATUS_SUCCESS)
        error = tr("%1 を作成できませんでした").arg(QLatin1String(format));
    return status == CAIRO_STATUS_SUCCESS;
}

// cairo's EPS comments date the file and bound it by its ink alone: a
// family whose members stop short of an edge would be placed smaller than
// its page, and shifted against the other family's sheet. Here the bounds
// are the page (whole points, then exactly), and the date is left out, so
// that the same scene gives the same bytes; PostScript counts no offsets.
QByteArray withPageBounds(const QByteArray& file, Points page)
{
    const QByteArray box = "0 0 " + QByteArray::number(std::ceil(page.width)) + ' '
                           + QByteArray::number(std::ceil(page.height));
    const QByteArray exact =
        "0 0 " + QByteArray::number(page.width, 'f', 3) + ' ' + QByteArray::number(page.height, 'f', 3);
    QByteArray settled;
    settled.reserve(file.size() + 64);
    for (qsizetype at = 0; at < file.size();) {
        const qsizetype end = file.indexOf('\n', at);
        const qsizetype next = end < 0 ? file.size() : end + 1;
        const QByteArrayView line = QByteArrayView(file).sliced(at, next - at);
        if (line.startsWith("%%BoundingBox:"))
            settled += "%%BoundingBox: " + box + "\n%%HiResBoundingBox: " + exact + '\n';
        else if (line.startsWith("%%PageBoundingBox:"))
            settled += "%%PageBoundingBox: " + box + '\n';
        else if (!line.startsWith("%%CreationDate:"))
            settled += line;
        at = next;
    }
    return settled;
}

} // namespace

bool encodePdf(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const Paper& paper)
{
    if (!hasArea(pattern, paper, error) || !holdsItsMembers(pattern, error))
        return false;
    QByteArray file;
    cairo_surface_t* surface = pageSurface(cairo_pdf_surface_create_for_stream, file, pattern, paper);
    // An empty date leaves the time of writing out of the document's info.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Ondula");
    if (!drawAndFinish(surface, pattern, paper, "PDF", error))
        return false;
    if (!scene.isEmpty() && !appendPdfMetadata(file, xmpPacket(scene))) {
        error = tr("PDF にシーンを書き込めませんでした");
        return false;
    }
    out += file;
    return true;
}

bool encodeEps(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const Paper& paper)
{
    if (!hasArea(pattern, paper, error) || !holdsItsMembers(pattern, error))
        return false;
    QByteArray file;
    cairo_surface_t* surface = pageSurface(cairo_ps_surface_create_for_stream, file, pattern, paper);
    cairo_ps_surface_set_eps(surface, true);
    // Comments given before the first drawing go into the header.
    if (!scene.isEmpty())
        for (const QByteArray& line : dscSceneComments(scene))
            cairo_ps_surface_dsc_comment(surface, line.constData());
    if (!drawAndFinish(surface, pattern, paper, "EPS", error))
        return false;
    out += withPageBounds(file, pointsOf(pattern, paper));
    return true;
}

} // namespace ondula::output
