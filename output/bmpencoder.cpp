/*
 * Builds a 32-bit BMP in memory: a 14-byte file header, a 124-byte V5 info header with red, green,
 * blue and alpha masks and an sRGB colour space, then the pixels, bottom row first. The output is
 * appended to `out` only once complete, so a refused picture leaves `out` unchanged.
 */
#include "bmpencoder.h"

#include "littleendian.h"
#include "resolution.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <limits>

namespace ondula::output {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("BmpEncoder", text); }

constexpr quint32 kFileHeaderSize = 14;
constexpr quint32 kInfoHeaderSize = 124; // BITMAPV5HEADER
constexpr quint32 kBitFields = 3;
constexpr quint32 kSrgb = 0x73524742; // 'sRGB'

} // namespace

bool encodeBmp(const QImage& straight, double pixelsPerInch, QByteArray& out, QString& error)
{
    // This is computed in 64 bits so it cannot wrap. For example, 40000×30000 pixels is 4.8e9
    // bytes, which plus the 138 header bytes exceeds the 32-bit size field and is refused.
    const quint64 pixelBytes = 4ull * static_cast<quint64>(straight.width()) * static_cast<quint64>(straight.height());
    const quint64 fileSize = kFileHeaderSize + kInfoHeaderSize + pixelBytes;
    if (fileSize > std::numeric_limits<quint32>::max()) {
        error = tr("BMP は 4 GiB を超える画像を保存できません");
        return false;
    }
    QByteArray bmp;
    bmp.reserve(static_cast<qsizetype>(fileSize));
    bmp.append("BM");
    appendLittleEndian<quint32>(bmp, static_cast<quint32>(fileSize));
    appendLittleEndian<quint32>(bmp, 0);
    appendLittleEndian<quint32>(bmp, kFileHeaderSize + kInfoHeaderSize);

    appendLittleEndian<quint32>(bmp, kInfoHeaderSize);
    appendLittleEndian<qint32>(bmp, straight.width());
    appendLittleEndian<qint32>(bmp, straight.height()); // positive: rows bottom to top
    appendLittleEndian<quint16>(bmp, 1);                 // planes
    appendLittleEndian<quint16>(bmp, 32);                // bits per pixel
    appendLittleEndian<quint32>(bmp, kBitFields);
    appendLittleEndian<quint32>(bmp, static_cast<quint32>(pixelBytes));
    appendLittleEndian<qint32>(bmp, pixelsPerMetre(pixelsPerInch));
    appendLittleEndian<qint32>(bmp, pixelsPerMetre(pixelsPerInch));
    appendLittleEndian<quint32>(bmp, 0); // colours used
    appendLittleEndian<quint32>(bmp, 0); // important colours
    // The masks of red, green, blue and alpha: a QRgb as it lies in memory.
    for (const quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        appendLittleEndian<quint32>(bmp, mask);
    appendLittleEndian<quint32>(bmp, kSrgb);
    // Thirty-six bytes of colour end points plus three 4-byte gamma values, 48 zero bytes in all.
    bmp.append(36 + 3 * 4, '\0'); // end points and gamma, unused for sRGB
    appendLittleEndian<quint32>(bmp, 4);         // intent: perceptual
    bmp.append(3 * 4, '\0');      // no profile

    // Rows are written last to first because the header's height is positive. Each QRgb is written
    // little-endian, so its bytes land as blue, green, red, alpha, matching the masks above.
    for (int y = straight.height() - 1; y >= 0; --y)
        for (int x = 0; x < straight.width(); ++x)
            appendLittleEndian<quint32>(bmp, reinterpret_cast<const QRgb*>(straight.constScanLine(y))[x]);
    out += bmp;
    return true;
}

} // namespace ondula::output
