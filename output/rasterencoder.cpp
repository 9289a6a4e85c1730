/*
 * Checks the format row's limits and then hands the picture to the encoder that the row names, so
 * a format without an encoder, or a picture too large for it, is refused with a reason in `error`.
 */
#include "rasterencoder.h"

#include <QCoreApplication>
#include <QString>

#include <algorithm>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("RasterEncoder", text); }

} // namespace

bool encodeRaster(const QImage& image, FileFormat format, const QByteArray& scene, double pixelsPerInch,
                  const StraightColours& colours, QByteArray& out, QString& error)
{
    const FormatRow& row = formatRow(format);
    const QString name = QString::fromUtf8(row.name);
    if (!row.encoder) {
        error = tr("%1 は画素の画像ではありません").arg(name);
        return false;
    }
    // A largestSide of 0 sets no limit; with a limit of 1000, a 1200×800 picture is refused
    // because its longer side counts.
    if (row.largestSide && std::max(image.width(), image.height()) > row.largestSide) {
        error = tr("%1 は幅・高さが %2 ピクセルを超える画像を保存できません").arg(name).arg(row.largestSide);
        return false;
    }
    return row.encoder(image, scene, pixelsPerInch, colours, out, error);
}

} // namespace ondula::output
