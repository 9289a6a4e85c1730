#include "pngchunks.h"

#include <QtEndian>

#include <zlib.h>

quint32 pngChunkCrc(QByteArrayView type, QByteArrayView data)
{
    // zlib takes a null pointer, as an empty view holds, to mean "start".
    const auto crcOf = [](uLong crc, QByteArrayView bytes) {
        return bytes.isEmpty() ? crc
                               : crc32(crc, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    };
    return static_cast<quint32>(crcOf(crcOf(0, type.first(4)), data));
}

QByteArray sceneTextData(const QByteArray& text)
{
    // keyword, NUL, compression flag 0 and method 0, an empty language tag
    // and an empty translated keyword (each NUL-terminated), then the text.
    QByteArray data(kSceneKeyword);
    data.append('\0').append('\0').append('\0').append('\0').append('\0');
    return data + text;
}
