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

// A page of the pattern's size in points, at the page's dpi.
cairo_surface_t* pageSurface(SurfaceForStream create, QByteArray& file, const PatternSettings& pattern,
                             const VectorPage& page)
{
    const double pointsPerPixel = 72 / page.logicalDpi;
    return create(appendTo, &file, pattern.width * pointsPerPixel, pattern.height * pointsPerPixel);
}

// Draws the picture on `surface` and finishes the file; takes the surface.
bool drawAndFinish(cairo_surface_t* surface, const PatternSettings& pattern, const VectorPage& page,
                   const char* format, QString& error)
{
    cairo_status_t status = cairo_surface_status(surface);
    if (status == CAIRO_STATUS_SUCCESS) {
        CairoCanvas canvas(surface, 72 / page.logicalDpi);
        canvas.clipTo(pattern.width, pattern.height);
        composeVectorPicture(canvas, pattern, page);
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

// cairo dates a PostScript file in its header; a file without the date is
// the same for the same scene, and the comment is optional.
void removeCreationDate(QByteArray& file)
{
    const qsizetype at = file.indexOf("\n%%CreationDate:");
    const qsizetype end = at < 0 ? -1 : file.indexOf('\n', at + 1);
    if (end >= 0)
        file.remove(at, end - at);
}

} // namespace

bool encodePdf(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const VectorPage& page)
{
    if (!hasArea(pattern, page, error))
        return false;
    QByteArray file;
    cairo_surface_t* surface = pageSurface(cairo_pdf_surface_create_for_stream, file, pattern, page);
    // An empty date leaves the time of writing out of the document's info.
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, "");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Ondula");
    if (!drawAndFinish(surface, pattern, page, "PDF", error))
        return false;
    if (!scene.isEmpty() && !appendPdfMetadata(file, xmpPacket(scene))) {
        error = tr("PDF にシーンを書き込めませんでした");
        return false;
    }
    out += file;
    return true;
}

bool encodeEps(const PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const VectorPage& page)
{
    if (!hasArea(pattern, page, error))
        return false;
    QByteArray file;
    cairo_surface_t* surface = pageSurface(cairo_ps_surface_create_for_stream, file, pattern, page);
    cairo_ps_surface_set_eps(surface, true);
    // Comments given before the first drawing go into the header.
    if (!scene.isEmpty())
        for (const QByteArray& line : dscSceneComments(scene))
            cairo_ps_surface_dsc_comment(surface, line.constData());
    if (!drawAndFinish(surface, pattern, page, "EPS", error))
        return false;
    removeCreationDate(file);
    out += file;
    return true;
}

} // namespace ondula::output
