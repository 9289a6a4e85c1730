#include "overwhite.h"

#include <QImage>

namespace ondula::output {

// Premultiplied, a colour over white is the colour plus white times what
// the colour lets through.
QImage overWhite(const QImage& picture)
{
    QImage flat = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (flat.isNull())
        return flat;
    for (int y = 0; y < flat.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(flat.scanLine(y));
        for (int x = 0; x < flat.width(); ++x) {
            const int through = 255 - qAlpha(line[x]);
            if (through != 0)
                line[x] = qRgb(qRed(line[x]) + through, qGreen(line[x]) + through, qBlue(line[x]) + through);
        }
    }
    return flat;
}

} // namespace ondula::output
