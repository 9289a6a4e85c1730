#include "pngchunks.h"

#include <QtEndian>

#include <zlib.h>

quint32 pngChunkCrc(const QByteArray& typeAndData)
{
    return static_cast<quint32>(
        crc32(0, reinterpret_cast<const Bytef*>(typeAndData.constData()), static_cast<uInt>(typeAndData.size())));
}

QByteArray pngChunk(const char* type, const QByteArray& data)
{
    const QByteArray typeAndData = QByteArray(type, 4) + data;
    QByteArray chunk(4, Qt::Uninitialized);
    qToBigEndian(static_cast<quint32>(data.size()), chunk.data());
    chunk += typeAndData;
    chunk.resize(chunk.size() + 4);
    qToBigEndian(pngChunkCrc(typeAndData), chunk.data() + chunk.size() - 4);
    return chunk;
}

QByteArray sceneTextChunk(const QByteArray& text)
{
    // keyword, NUL, compression flag 0 and method 0, an empty language tag
    // and an empty translated keyword (each NUL-terminated), then the text.
    QByteArray data(kSceneKeyword);
    data.append('\0').append('\0').append('\0').append('\0').append('\0');
    return pngChunk("iTXt", data + text);
}
