#include "carriedscene.h"

#include "pngchunks.h"
#include "scenecomment.h"
#include "scenexml.h"

#include <QByteArrayView>
#include <QtEndian>

namespace ondula::output {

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
        if (type == "iTXt" && qFromBigEndian<quint32>(rest.data() + 8 + length) == pngChunkCrc(type, typeAndData.sliced(4))) {
            if (auto scene = sceneOfTextChunk(typeAndData.sliced(4)))
                return scene;
        }
        rest = rest.sliced(12 + length);
    }
    return std::nullopt;
}

// The data of the first directory's ImageDescription (tag 270), without its
// closing NUL. A TIFF is either byte order, as its first two bytes say, and
// classic or BigTIFF, whose offsets and counts take eight bytes.
std::optional<QByteArray> sceneInTiff(QByteArrayView file, bool littleEndian, bool big)
{
    const auto number = [&](quint64 at, int bytes) -> std::optional<quint64> {
        if (at > static_cast<quint64>(file.size()) || static_cast<quint64>(file.size()) - at < quint64(bytes))
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(file.data() + at);
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint64{p[littleEndian ? i : bytes - 1 - i]} << (8 * i);
        return value;
    };
    constexpr quint64 kImageDescription = 270;
    constexpr quint64 kAscii = 2;
    const int offsetBytes = big ? 8 : 4;
    const int countBytes = big ? 8 : 2;
    const quint64 entryBytes = big ? 20 : 12;
    const std::optional<quint64> directory = number(big ? 8 : 4, offsetBytes);
    const std::optional<quint64> entries = directory ? number(*directory, countBytes) : std::nullopt;
    if (!entries)
        return std::nullopt;
    for (quint64 i = 0; i < *entries; ++i) {
        const quint64 entry = *directory + quint64(countBytes) + entryBytes * i;
        if (entry > static_cast<quint64>(file.size()))
            return std::nullopt;
        const auto tag = number(entry, 2), type = number(entry + 2, 2), count = number(entry + 4, offsetBytes);
        if (!tag || !type || !count)
            return std::nullopt;
        if (*tag != kImageDescription || *type != kAscii)
            continue;
        // Text as short as the entry's value field lies in the entry itself,
        // longer text elsewhere.
        const quint64 valueAt = entry + 4 + quint64(offsetBytes);
        const std::optional<quint64> offset = *count <= quint64(offsetBytes) ? valueAt : number(valueAt, offsetBytes);
        if (!offset || *count == 0 || *offset > static_cast<quint64>(file.size())
            || *count > static_cast<quint64>(file.size()) - *offset)
            return std::nullopt;
        QByteArrayView text = file.sliced(static_cast<qsizetype>(*offset), static_cast<qsizetype>(*count));
        if (text.endsWith('\0'))
            text.chop(1);
        return text.toByteArray();
    }
    return std::nullopt;
}

// The scene's pieces in COM segments before the picture's data begins.
std::optional<QByteArray> sceneInJpeg(QByteArrayView file)
{
    std::optional<QByteArray> scene;
    qsizetype at = 2; // after the start-of-image marker
    while (at + 4 <= file.size() && uchar(file[at]) == 0xFF) {
        const uchar marker = uchar(file[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) // the data begins, or the image ends
            break;
        const qsizetype length = qFromBigEndian<quint16>(file.data() + at + 2);
        if (length < 2 || length > file.size() - at - 2)
            break;
        const std::optional<QByteArrayView> piece =
            marker == 0xFE ? sceneAfterMark(file.sliced(at + 4, length - 2)) : std::nullopt;
        if (piece) // appended in place: a file of many pieces is read in linear time
            (scene ? *scene : scene.emplace()).append(*piece);
        at += 2 + length;
    }
    return scene;
}

// GIF's blocks in their order: the header, the logical screen descriptor
// and its colour table, then extensions and images up to the trailer. An
// extension's data and an image's pixels are sub-blocks, each a length byte
// and that many bytes, closed by an empty one. The scene is the first
// marked comment extension, and counts only in a file that is whole.
class GifBlocks {
public:
    explicit GifBlocks(QByteArrayView file) : file_(file) {}

    std::optional<QByteArray> scene()
    {
        // The header, the screen's width and height, its flags, then its
        // background colour and pixel aspect.
        const std::optional<uchar> screenFlags = skip(6 + 4) ? next() : std::nullopt;
        if (!screenFlags || !skip(2) || !skipColourTable(*screenFlags))
            return std::nullopt;
        std::optional<QByteArray> scene;
        while (const std::optional<uchar> introducer = next()) {
            if (*introducer == 0x3B) // the trailer
                return scene;
            if (*introducer == 0x21) { // an extension: its label, then its data
                const std::optional<uchar> label = next();
                const bool wanted = label == 0xFE && !scene; // a comment
                const std::optional<QByteArray> data = label ? subBlocks(wanted) : std::nullopt;
                if (!data)
                    return std::nullopt;
                if (const std::optional<QByteArrayView> text = wanted ? sceneAfterMark(*data) : std::nullopt)
                    scene = text->toByteArray();
            } else if (*introducer == 0x2C) { // an image: its place and size, its flags,
                // its colour table, the pixels' code size, then the pixels
                const std::optional<uchar> flags = skip(8) ? next() : std::nullopt;
                if (!flags || !skipColourTable(*flags) || !skip(1) || !subBlocks(false))
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt; // no trailer
    }

private:
    std::optional<uchar> next()
    {
        if (at_ == file_.size())
            return std::nullopt;
        return uchar(file_[at_++]);
    }

    bool skip(qsizetype bytes)
    {
        if (bytes > file_.size() - at_)
            return false;
        at_ += bytes;
        return true;
    }

    // The colour table that follows a descriptor with these flags.
    bool skipColourTable(uchar flags) { return !(flags & 0x80) || skip(3 * (qsizetype{2} << (flags & 0x07))); }

    // The sub-blocks' data, joined when `keep` (left empty otherwise), or
    // std::nullopt when the file ends first.
    std::optional<QByteArray> subBlocks(bool keep)
    {
        QByteArray data;
        while (const std::optional<uchar> length = next()) {
            if (*length == 0)
                return data;
            if (keep && *length <= file_.size() - at_)
                data += file_.sliced(at_, *length);
            if (!skip(*length))
                return std::nullopt;
        }
        return std::nullopt;
    }

    QByteArrayView file_;
    qsizetype at_ = 0;
};

// A WebP is a RIFF file: "RIFF", the size of what follows, "WEBP", then
// chunks, each a four-character type, its data's size and the data, padded
// to an even length. The scene is in the XMP chunk, and counts only in a
// file as long as its RIFF header says.
std::optional<QByteArray> sceneInWebp(QByteArrayView file)
{
    if (file.size() < 12 || qFromLittleEndian<quint32>(file.data() + 4) != static_cast<quint64>(file.size() - 8))
        return std::nullopt;
    qsizetype at = 12;
    while (file.size() - at >= 8) {
        const quint32 size = qFromLittleEndian<quint32>(file.data() + at + 4);
        if (size > static_cast<quint64>(file.size() - at - 8))
            return std::nullopt;
        if (file.sliced(at, 4) == "XMP ")
            return sceneInXml(file.sliced(at + 8, size).toByteArray());
        at += 8 + qsizetype{size} + (size & 1);
    }
    return std::nullopt;
}

// The XMP packet of a PDF, as QPdfWriter stores it: uncompressed, so that
// any reader finds it.
std::optional<QByteArray> sceneInPdf(QByteArrayView file)
{
    const QByteArrayView end("</x:xmpmeta>");
    const qsizetype from = file.indexOf("<x:xmpmeta");
    const qsizetype to = from < 0 ? -1 : file.indexOf(end, from);
    if (to < 0)
        return std::nullopt;
    return sceneInXml(file.sliced(from, to + end.size() - from).toByteArray());
}

} // namespace

std::optional<QByteArray> readCarriedScene(const QByteArray& fileBytes)
{
    if (fileBytes.startsWith(kPngSignature))
        return sceneInPng(fileBytes);
    if (fileBytes.startsWith(QByteArrayView("II*\0", 4)))
        return sceneInTiff(fileBytes, true, false);
    if (fileBytes.startsWith(QByteArrayView("MM\0*", 4)))
        return sceneInTiff(fileBytes, false, false);
    if (fileBytes.startsWith(QByteArrayView("II+\0\x08\0\0\0", 8)))
        return sceneInTiff(fileBytes, true, true);
    if (fileBytes.startsWith(QByteArrayView("MM\0+\0\x08\0\0", 8)))
        return sceneInTiff(fileBytes, false, true);
    if (fileBytes.startsWith("\xFF\xD8"))
        return sceneInJpeg(fileBytes);
    if (fileBytes.startsWith("GIF87a") || fileBytes.startsWith("GIF89a"))
        return GifBlocks(fileBytes).scene();
    if (fileBytes.startsWith("RIFF") && fileBytes.mid(8, 4) == "WEBP")
        return sceneInWebp(fileBytes);
    if (fileBytes.startsWith("%PDF-"))
        return sceneInPdf(fileBytes);
    // Anything else may be an SVG, whose XML may begin with a declaration,
    // a comment or white space.
    return sceneInXml(fileBytes);
}

} // namespace ondula::output
