#include "carriedscene.h"

#include "pngchunks.h"

#include <QByteArrayView>
#include <QtEndian>

namespace {

// The text of an iTXt chunk's data if it is the uncompressed scene chunk.
std::optional<QByteArray> sceneOfTextChunk(QByteArrayView data)
{
    const QByteArrayView keyword(kSceneKeyword, sizeof kSceneKeyword); // with its NUL
    if (!data.startsWith(keyword) || data.size() < keyword.size() + 2)
        return std::nullopt;
    data = data.sliced(keyword.size());
    if (data[0] != '\0') // compressed
        return std::nullopt;
    data = data.sliced(2);
    // The language tag and the translated keyword, each ending in a NUL.
    for (int field = 0; field < 2; ++field) {
        const qsizetype end = data.indexOf('\0');
        if (end < 0)
            return std::nullopt;
        data = data.sliced(end + 1);
    }
    return data.toByteArray();
}

std::optional<QByteArray> sceneInPng(QByteArrayView file)
{
    QByteArrayView rest = file.sliced(kPngSignature.size());
    while (rest.size() >= 12) {
        const quint32 length = qFromBigEndian<quint32>(rest.data());
        if (length > static_cast<quint64>(rest.size() - 12))
            return std::nullopt;
        const QByteArrayView typeAndData = rest.sliced(4, 4 + length);
        const QByteArrayView type = typeAndData.first(4);
        if (type == "IEND")
            return std::nullopt;
        if (type == "iTXt" && qFromBigEndian<quint32>(rest.data() + 8 + length) == pngChunkCrc(typeAndData.toByteArray())) {
            if (auto scene = sceneOfTextChunk(typeAndData.sliced(4)))
                return scene;
        }
        rest = rest.sliced(12 + length);
    }
    return std::nullopt;
}

} // namespace

std::optional<QByteArray> readCarriedScene(const QByteArray& fileBytes)
{
    if (fileBytes.startsWith(kPngSignature))
        return sceneInPng(fileBytes);
    return std::nullopt;
}
