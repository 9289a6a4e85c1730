/*
 * Flattens a premultiplied picture onto white so that every pixel is opaque. overWhite converts
 * the picture and allocates a same-sized target, then hands the whole height to overWhiteRows.
 * Callers with their own buffer can call overWhiteRows band by band.
 */
#include "overwhite.h"

#include <QImage>

namespace ondula::output {

QImage overWhite(const QImage& picture)
{
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage flat(source.size(), QImage::Format_ARGB32_Premultiplied);
    // A failed conversion or a failed allocation both yield a null image.
    if (source.isNull() || flat.isNull())
        return {};
    overWhiteRows(source, 0, source.height(), flat.bits(), flat.bytesPerLine());
    return flat;
}

// Premultiplied, a colour over white is the colour plus white times what
// the colour lets through.
void overWhiteRows(const QImage& picture, int top, int rows, unsigned char* into, long stride)
{
    const int width = picture.width();
    for (int y = top; y < top + rows; ++y) {
        const auto* from = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        // Rows are addressed by absolute `y`, so `into` is the start of the whole buffer, not of
        // the band.
        auto* to = reinterpret_cast<QRgb*>(into + y * stride);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = from[x];
            const int through = 255 - qAlpha(pixel);
            // Premultiplied channels never exceed alpha, so the sum stays within 255: alpha 128
            // and red 100 give through 127 and red 227.
            to[x] = through == 0 ? pixel : qRgb(qRed(pixel) + through, qGreen(pixel) + through, qBlue(pixel) + through);
        }
    }
}

} // namespace ondula::output
