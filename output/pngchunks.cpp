#include "pngchunks.h"

#include "resolution.h"

#include <QtEndian>

#include <isa-l/crc.h>

#include <cstdint>

namespace ondula::output {

quint32 pngChunkCrc(QByteArrayView type, QByteArrayView data)
{
    // PNG's CRC is gzip's, and like it continues from the CRC so far.
    const auto crcOf = [](quint32 crc, QByteArrayView bytes) {
        return crc32_gzip_refl(crc, reinterpret_cast<const unsigned char*>(bytes.data()),
                               static_cast<std::uint64_t>(bytes.size()));
    };
    return crcOf(crcOf(0, type.first(4)), data);
}

QByteArray physicalSizeData(double pixelsPerInch)
{
    QByteArray data(9, Qt::Uninitialized);
    const auto perMetre = static_cast<quint32>(pixelsPerMetre(pixelsPerInch));
    qToBigEndian(perMetre, data.data());
    qToBigEndian(perMetre, data.data() + 4);
    data[8] = 1; // the unit is the metre
    return data;
}

QByteArray sceneTextData(const QByteArray& text)
{
    // keyword, NUL, compression flag 0 and method 0, an empty language tag
    // and an empty translated keyword (each NUL-terminated), then the text.
    QByteArray data(kSceneKeyword);
    data.append('\0').append('\0').append('\0').append('\0').append('\0');
    return data + text;
}

} // namespace ondula::output
