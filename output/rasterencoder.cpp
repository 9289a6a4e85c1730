#include "rasterencoder.h"

#include "bmpencoder.h"
#include "gifwriter.h"
#include "jpegencoder.h"
#include "pngencoder.h"
#include "tiffencoder.h"

#include <QByteArray>
#include <QImage>

#include <new>


bool encodeRaster(const QImage& image, FileFormat format, const QByteArray& scene, const StraightColours& colours,
                  QByteArray& out, QString& error)
{
    // The PNG and TIFF encoders convert row by row as they go.
    if (format == FileFormat::Png)
        return encodePng(image, scene, colours, out, error);
    if (format == FileFormat::Tiff)
        return encodeTiff(image, scene, colours, out, error);
    const QImage straight = colours.convert(image);
    if (straight.isNull())
        throw std::bad_alloc();
    if (format == FileFormat::Gif)
        return encodeGif(straight, scene, out, error);
    if (format == FileFormat::Jpeg)
        return encodeJpeg(straight, scene, out, error);
    return encodeBmp(straight, out, error);
}
