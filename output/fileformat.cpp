#include "fileformat.h"

#include "bandencoders.h"
#include "bmpencoder.h"
#include "gifwriter.h"
#include "jpegencoder.h"
#include "overwhite.h"
#include "pngencoder.h"
#include "rasterencoder.h"
#include "tiffencoder.h"
#include "vectorwriters.h"
#include "webpencoder.h"

#include <QFileInfo>
#include <QImage>
#include <QString>

#include <iterator>
#include <new>

namespace ondula::output {

namespace {

bool encodeBmpWithoutScene(const QImage& straight, const QByteArray& /*scene*/, double pixelsPerInch, QByteArray& out,
                           QString& error)
{
    return encodeBmp(straight, pixelsPerInch, out, error);
}

// GIF has a pixel aspect ratio but no resolution.
bool encodeGifAtNoResolution(const QImage& straight, const QByteArray& scene, double /*pixelsPerInch*/,
                             QByteArray& out, QString& error)
{
    return encodeGif(straight, scene, out, error);
}

// JPEG holds no transparency: what is translucent lies over white, and the
// colours of a picture made opaque are its straight ones.
bool encodeJpegOverWhite(const QImage& picture, const QByteArray& scene, double pixelsPerInch,
                         const StraightColours& /*colours*/, QByteArray& out, QString& error)
{
    const QImage flat = overWhite(picture);
    if (flat.isNull())
        throw std::bad_alloc();
    return encodeJpeg(flat, scene, pixelsPerInch, out, error);
}

using enum FileFormat;
constexpr FormatKind Raster = FormatKind::Raster, Vector = FormatKind::Vector;

// The peak per pixel of a picture drawn whole: the drawn picture, the copy
// an encoder converts it into, and the encoded file, built in memory before
// it is stored; libwebp's lossless encoder holds about three times that
// (measured at 3840 × 2160: 298 MB).
constexpr int kPeak = 12, kWebpPeak = 36;

constexpr FormatRow kFormats[] = {
    {Png, "PNG", {"png", nullptr}, Raster, true, "iTXt", 0, false, true, kPeak, "PNG", encodePng, encodePngBands},
    {Bmp, "BMP", {"bmp", nullptr}, Raster, true, nullptr, 0, true, false, kPeak, "BMP", fromStraight<encodeBmpWithoutScene>, nullptr},
    {Gif, "GIF", {"gif", nullptr}, Raster, true, "comment", kGifMaxSide, false, false, kPeak, "GIF", fromStraight<encodeGifAtNoResolution>, nullptr},
    {Jpeg, "JPEG", {"jpg", "jpeg"}, Raster, false, "COM", kJpegMaxSide, false, false, kPeak, "JPG", encodeJpegOverWhite, nullptr},
    {Tiff, "TIFF", {"tif", "tiff"}, Raster, true, "ImageDescription", 0, false, true, kPeak, "TIF", encodeTiff, encodeTiffBands},
    {Webp, "WebP", {"webp", nullptr}, Raster, true, "XMP", kWebpMaxSide, false, false, kWebpPeak, "WebP", fromStraight<encodeWebp>, nullptr},
    {Svg, "SVG", {"svg", nullptr}, Vector, true, "metadata", 0, false, false, 0, "SVG", nullptr, nullptr},
    {Pdf, "PDF", {"pdf", nullptr}, Vector, true, "XMP", 0, false, false, 0, "PDF", nullptr, nullptr},
    // Nothing drawn is the paper: a family alone has no background to hide it.
    {Eps, "EPS", {"eps", nullptr}, Vector, true, "DSC comment", 0, false, false, 0, "EPS", nullptr, nullptr},
    {Scene, "シーン", {"ondula", nullptr}, FormatKind::Scene, false, "itself", 0, false, false, 0, "シーン", nullptr, nullptr},
};

// Each row sits at its id, so that formatRow indexes the table. (Whether
// each raster row has an encoder, and each row that takes bands a band
// encoder, is fileformat_tests' to check: a function's address is no
// constant under the sanitizers.)
constexpr bool rowsAtTheirIds()
{
    if (std::size(kFormats) != std::size_t(FileFormat::Scene) + 1)
        return false;
    for (std::size_t i = 0; i < std::size(kFormats); ++i)
        if (kFormats[i].id != FileFormat(i) || !kFormats[i].extensions[0])
            return false;
    return true;
}
static_assert(rowsAtTheirIds());

constexpr PlotterRow kPlotterFormats[] = {
    {"SVG", {"svg", nullptr}, encodePlotterSvg},
    {"HPGL", {"hpgl", "plt"}, encodeHpgl},
};

bool hasExtension(const char* const (&extensions)[2], const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix();
    for (const char* extension : extensions)
        if (extension && suffix.compare(QLatin1String(extension), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QStringList FormatRow::dottedExtensions() const
{
    QStringList list;
    for (const char* extension : extensions)
        if (extension)
            list << QLatin1Char('.') + QLatin1String(extension);
    return list;
}

std::span<const FormatRow> formats() { return kFormats; }

const FormatRow& formatRow(FileFormat format) { return kFormats[std::size_t(format)]; }

FileFormat formatFor(const QString& fileName)
{
    for (const FormatRow& row : kFormats)
        if (hasExtension(row.extensions, fileName))
            return row.id;
    return FileFormat::Png;
}

std::span<const PlotterRow> plotterFormats() { return kPlotterFormats; }

const PlotterRow* plotterFormatFor(const QString& fileName)
{
    for (const PlotterRow& row : kPlotterFormats)
        if (hasExtension(row.extensions, fileName))
            return &row;
    return nullptr;
}

} // namespace ondula::output
