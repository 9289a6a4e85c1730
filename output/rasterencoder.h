#pragma once

#include "fileformat.h"
#include "straightcolours.h"

#include <QImage>

#include <new>

class QByteArray;
class QString;

namespace ondula::output {

// Encodes `image` in a raster format (fileformat.h) by that format's
// encoder and appends the file's bytes to `out`, with `scene` carried inside
// where the format has a place for it (none when empty), and `pixelsPerInch`
// where it has one. A premultiplied picture is stored in straight colours by
// `colours`. False with the reason
// in `error` when the picture cannot be encoded, is larger than the format
// holds, or the format is none of the raster ones.
bool encodeRaster(const QImage& image, FileFormat format, const QByteArray& scene, double pixelsPerInch,
                  const StraightColours& colours, QByteArray& out, QString& error);

// An encoder of straight colours (Format_ARGB32) as a RasterEncoder: the
// whole picture converted first.
template <bool (*encode)(const QImage& straight, const QByteArray& scene, double pixelsPerInch, QByteArray& out,
                         QString& error)>
bool fromStraight(const QImage& picture, const QByteArray& scene, double pixelsPerInch,
                  const StraightColours& colours, QByteArray& out, QString& error)
{
    const QImage straight = colours.convert(picture);
    if (straight.isNull())
        throw std::bad_alloc();
    return encode(straight, scene, pixelsPerInch, out, error);
}

} // namespace ondula::output
