#include "tiffencoder.h"

#include "littleendian.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <limits>
#include <vector>

namespace {

QString tr(const char* text) { return QCoreApplication::translate("TiffEncoder", text); }

enum Type : quint16 { Ascii = 2, Short = 3, Long = 4 };

struct Entry {
    quint16 tag;
    Type type;
    quint32 count;
    quint32 value; // the value itself (a short in the low half), or where it lies
};

} // namespace

bool encodeTiff(const QImage& straight, const QByteArray& scene, QByteArray& out, QString& error)
{
    constexpr quint32 kHeader = 8;
    const quint64 pixelBytes = 4ull * static_cast<quint64>(straight.width()) * static_cast<quint64>(straight.height());
    // After the pixels: the directory, then the values too long for it.
    const quint64 directoryAt = kHeader + pixelBytes + pixelBytes % 2;
    const quint32 entries = scene.isEmpty() ? 11 : 12;
    const quint64 bitsAt = directoryAt + 2 + 12ull * entries + 4;
    const quint64 descriptionAt = bitsAt + 8;
    if (descriptionAt + static_cast<quint64>(scene.size()) + 1 > std::numeric_limits<quint32>::max()) {
        error = tr("TIFF は 4 GiB を超える画像を保存できません");
        return false;
    }
    const auto width = static_cast<quint32>(straight.width());
    const auto height = static_cast<quint32>(straight.height());
    std::vector<Entry> directory{
        {256, Long, 1, width},
        {257, Long, 1, height},
        {258, Short, 4, static_cast<quint32>(bitsAt)}, // 8 bits per sample
        {259, Short, 1, 1},                            // no compression
        {262, Short, 1, 2},                            // RGB
        {273, Long, 1, kHeader},                       // the one strip's place
        {277, Short, 1, 4},                            // samples per pixel
        {278, Long, 1, height},                        // rows per strip: all
        {279, Long, 1, static_cast<quint32>(pixelBytes)},
        {284, Short, 1, 1}, // samples of a pixel together
        {338, Short, 1, 2}, // the fourth sample is unassociated alpha
    };
    if (!scene.isEmpty())
        directory.insert(directory.begin() + 5,
                         {270, Ascii, static_cast<quint32>(scene.size() + 1), static_cast<quint32>(descriptionAt)});

    QByteArray tiff;
    tiff.reserve(static_cast<qsizetype>(descriptionAt) + scene.size() + 1);
    tiff.append("II*\0", 4);
    appendLittleEndian<quint32>(tiff, static_cast<quint32>(directoryAt));
    for (int y = 0; y < straight.height(); ++y) {
        const auto* pixel = reinterpret_cast<const QRgb*>(straight.constScanLine(y));
        for (int x = 0; x < straight.width(); ++x) {
            const char rgba[4] = {static_cast<char>(qRed(pixel[x])), static_cast<char>(qGreen(pixel[x])),
                                  static_cast<char>(qBlue(pixel[x])), static_cast<char>(qAlpha(pixel[x]))};
            tiff.append(rgba, 4);
        }
    }
    if (pixelBytes % 2 != 0)
        tiff.append('\0');
    appendLittleEndian<quint16>(tiff, static_cast<quint16>(directory.size()));
    for (const Entry& e : directory) {
        appendLittleEndian<quint16>(tiff, e.tag);
        appendLittleEndian<quint16>(tiff, e.type);
        appendLittleEndian<quint32>(tiff, e.count);
        if (e.type == Short && e.count == 1) {
            appendLittleEndian<quint16>(tiff, static_cast<quint16>(e.value));
            appendLittleEndian<quint16>(tiff, 0);
        } else {
            appendLittleEndian<quint32>(tiff, e.value);
        }
    }
    appendLittleEndian<quint32>(tiff, 0); // no further directory
    for (int sample = 0; sample < 4; ++sample)
        appendLittleEndian<quint16>(tiff, 8);
    if (!scene.isEmpty())
        tiff += scene + '\0';
    out += tiff;
    return true;
}
