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
    // The PNG encoder converts row by row as it goes, over the cores.
    if (format == FileFormat::Png)
        return encodePng(image, scene, colours, out, error);
    const QImage straight = colours.convert(image);
    if (straight.isNull())
        throw std::bad_alloc();
    if (format == FileFormat::Gif)
        return encodeGif(straight, scene, out, error);
    if (format == FileFormat::Jpeg)
        return encodeJpeg(straight, scene, out, error);
    if (format == FileFormat::Bmp)
        return encodeBmp(straight, out, error);
    return encodeTiff(straight, scene, out, error);
}
