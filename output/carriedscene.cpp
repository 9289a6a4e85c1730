#include "carriedscene.h"

#include "dscscene.h"
#include "hpglscene.h"
#include "pngchunks.h"
#include "scenecomment.h"
#include "scenexml.h"

#include <QByteArrayView>
#include <QtEndian>

#include <optional>

namespace ondula::output {

namespace {

const CarriedReading kNone{Carried::None, {}};
const CarriedReading kDamaged{Carried::Damaged, {}};

CarriedReading found(const QByteArray& text) { return {Carried::Scene, text}; }

// A scene text from XML, or none where the XML holds no scene element.
CarriedReading orNone(const std::optional<QByteArray>& text) { return text ? found(*text) : kNone; }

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

// The chunks up to IEND; a chunk longer than the rest of the file, or a
// file that ends before IEND, is damaged, as is a scene chunk whose CRC
// fails.
CarriedReading sceneInPng(QByteArrayView file)
{
    const QByteArrayView keyword(kSceneKeyword, sizeof kSceneKeyword);
    QByteArrayView rest = file.sliced(kPngSignature.size());
    while (rest.size() >= 12) {
        const quint32 length = qFromBigEndian<quint32>(rest.data());
        if (length > static_cast<quint64>(rest.size() - 12))
            return kDamaged;
        const QByteArrayView typeAndData = rest.sliced(4, 4 + length);
        const QByteArrayView type = typeAndData.first(4);
        const QByteArrayView data = typeAndData.sliced(4);
        if (type == "IEND")
            return kNone;
        if (type == "iTXt" && data.startsWith(keyword)) {
            if (qFromBigEndian<quint32>(rest.data() + 8 + length) != pngChunkCrc(type, data))
                return kDamaged;
            if (auto scene = sceneOfTextChunk(data))
                return found(*scene);
        }
        rest = rest.sliced(12 + length);
    }
    return kDamaged;
}

// The data of the first directory's ImageDescription (tag 270), without its
// closing NUL. A TIFF is either byte order, as its first two bytes say, and
// classic or BigTIFF, whose offsets and counts take eight bytes. A header,
// a directory or an entry's values that do not lie whole in the file are
// damage, as is, in a file without a scene, a strip that does not.
CarriedReading sceneInTiff(QByteArrayView file, bool littleEndian, bool big)
{
    const quint64 fileSize = static_cast<quint64>(file.size());
    const auto inFile = [&](quint64 at, quint64 bytes) { return at <= fileSize && fileSize - at >= bytes; };
    const auto number = [&](quint64 at, int bytes) -> std::optional<quint64> {
        if (!inFile(at, quint64(bytes)))
            return std::nullopt;
        const auto* p = reinterpret_cast<const uchar*>(file.data() + at);
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= quint64{p[littleEndian ? i : bytes - 1 - i]} << (8 * i);
        return value;
    };
    constexpr quint64 kImageDescription = 270;
    constexpr quint64 kStripOffsets = 273;
    constexpr quint64 kStripByteCounts = 279;
    constexpr quint64 kAscii = 2;
    const int offsetBytes = big ? 8 : 4;
    const int countBytes = big ? 8 : 2;
    const quint64 entryBytes = big ? 20 : 12;
    const std::optional<quint64> directory = number(big ? 8 : 4, offsetBytes);
    const std::optional<quint64> entries = directory ? number(*directory, countBytes) : std::nullopt;
    // The entries and the next directory's offset after them.
    if (!entries || *entries > fileSize / entryBytes ||
        !inFile(*directory + quint64(countBytes), *entries * entryBytes + quint64(offsetBytes)))
        return kDamaged;
    // Where an entry's values lie: in the entry itself when they fit in its
    // value field, elsewhere otherwise; nullopt when not whole in the file.
    const auto valuesOf = [&](quint64 entry, quint64 bytes) -> std::optional<quint64> {
        const quint64 valueAt = entry + 4 + quint64(offsetBytes);
        const std::optional<quint64> at = bytes <= quint64(offsetBytes) ? valueAt : number(valueAt, offsetBytes);
        return at && inFile(*at, bytes) ? at : std::nullopt;
    };
    // The bytes of one value of each type TIFF has; 0 for a type it has not.
    const auto typeBytes = [](quint64 type) -> quint64 {
        constexpr quint8 kBytes[] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4, 0, 0, 8, 8, 8};
        return type < sizeof kBytes ? kBytes[type] : 0;
    };
    struct Values {
        quint64 at = 0, count = 0, bytes = 0;
    };
    std::optional<Values> stripOffsets, stripCounts;
    std::optional<QByteArray> scene;
    for (quint64 i = 0; i < *entries; ++i) {
        const quint64 entry = *directory + quint64(countBytes) + entryBytes * i;
        const quint64 tag = *number(entry, 2), type = *number(entry + 2, 2), count = *number(entry + 4, offsetBytes);
        const quint64 bytes = typeBytes(type);
        if (bytes == 0)
            continue;
        const std::optional<quint64> at = count <= fileSize / bytes ? valuesOf(entry, count * bytes) : std::nullopt;
        if (!at)
            return kDamaged;
        if (tag == kImageDescription && type == kAscii && count && !scene) {
            QByteArrayView text = file.sliced(static_cast<qsizetype>(*at), static_cast<qsizetype>(count));
            if (text.endsWith('\0'))
                text.chop(1);
            scene = text.toByteArray();
        } else if ((tag == kStripOffsets || tag == kStripByteCounts) && (bytes == 2 || bytes == 4 || bytes == 8)) {
            (tag == kStripOffsets ? stripOffsets : stripCounts) = Values{*at, count, bytes};
        }
    }
    if (scene)
        return found(*scene);
    if (stripOffsets && stripCounts && stripOffsets->count == stripCounts->count)
        for (quint64 i = 0; i < stripOffsets->count; ++i)
            if (!inFile(*number(stripOffsets->at + i * stripOffsets->bytes, int(stripOffsets->bytes)),
                        *number(stripCounts->at + i * stripCounts->bytes, int(stripCounts->bytes))))
                return kDamaged;
    return kNone;
}

// The scene's pieces in COM segments before the picture's data begins. The
// segments must lie whole in the file, and the picture's data must end in
// the end-of-image marker (entropy-coded data holds no other 0xFF 0xD9).
CarriedReading sceneInJpeg(QByteArrayView file)
{
    std::optional<QByteArray> scene;
    qsizetype at = 2; // after the start-of-image marker
    while (true) {
        if (at + 2 > file.size() || uchar(file[at]) != 0xFF)
            return scene ? found(*scene) : kDamaged;
        const uchar marker = uchar(file[at + 1]);
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        if (marker == 0xD9) // the image ends
            return scene ? found(*scene) : kNone;
        if (marker == 0xDA) // the data begins
            break;
        const qsizetype length = at + 4 <= file.size() ? qFromBigEndian<quint16>(file.data() + at + 2) : 0;
        if (length < 2 || length > file.size() - at - 2)
            return scene ? found(*scene) : kDamaged;
        const std::optional<QByteArrayView> piece =
            marker == 0xFE ? sceneAfterMark(file.sliced(at + 4, length - 2)) : std::nullopt;
        if (piece) // appended in place: a file of many pieces is read in linear time
            (scene ? *scene : scene.emplace()).append(*piece);
        at += 2 + length;
    }
    if (scene)
        return found(*scene);
    return file.sliced(at).indexOf("\xFF\xD9") < 0 ? kDamaged : kNone;
}

// GIF's blocks in their order: the header, the logical screen descriptor
// and its colour table, then extensions and images up to the trailer. An
// extension's data and an image's pixels are sub-blocks, each a length byte
// and that many bytes, closed by an empty one. The scene is the first
// marked comment extension, and counts only in a file that is whole: one
// that ends early, or holds a block of no kind GIF has, is damaged.
class GifBlocks {
public:
    explicit GifBlocks(QByteArrayView file) : file_(file) {}

    CarriedReading scene()
    {
        // The header, the screen's width and height, its flags, then its
        // background colour and pixel aspect.
        const std::optional<uchar> screenFlags = skip(6 + 4) ? next() : std::nullopt;
        if (!screenFlags || !skip(2) || !skipColourTable(*screenFlags))
            return kDamaged;
        std::optional<QByteArray> scene;
        while (const std::optional<uchar> introducer = next()) {
            if (*introducer == 0x3B) // the trailer
                return scene ? found(*scene) : kNone;
            if (*introducer == 0x21) { // an extension: its label, then its data
                const std::optional<uchar> label = next();
                const bool wanted = label == 0xFE && !scene; // a comment
                const std::optional<QByteArray> data = label ? subBlocks(wanted) : std::nullopt;
                if (!data)
                    return kDamaged;
                if (const std::optional<QByteArrayView> text = wanted ? sceneAfterMark(*data) : std::nullopt)
                    scene = text->toByteArray();
            } else if (*introducer == 0x2C) { // an image: its place and size, its flags,
                // its colour table, the pixels' code size, then the pixels
                const std::optional<uchar> flags = skip(8) ? next() : std::nullopt;
                if (!flags || !skipColourTable(*flags) || !skip(1) || !subBlocks(false))
                    return kDamaged;
            } else {
                return kDamaged;
            }
        }
        return kDamaged; // no trailer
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
// file as long as its RIFF header says; any other length, or a chunk past
// the end, is damage.
CarriedReading sceneInWebp(QByteArrayView file)
{
    if (file.size() < 12 || qFromLittleEndian<quint32>(file.data() + 4) != static_cast<quint64>(file.size() - 8))
        return kDamaged;
    qsizetype at = 12;
    while (file.size() - at >= 8) {
        const quint32 size = qFromLittleEndian<quint32>(file.data() + at + 4);
        if (size > static_cast<quint64>(file.size() - at - 8))
            return kDamaged;
        if (file.sliced(at, 4) == "XMP ")
            return orNone(sceneInXml(file.sliced(at + 8, size).toByteArray()));
        at += 8 + qsizetype{size} + (size & 1);
    }
    return kNone;
}

// A PDF or PostScript file without a scene is whole when it ends in its
// end-of-file marker, past which only line ends may follow.
CarriedReading noneOrDamaged(QByteArrayView file)
{
    while (file.endsWith('\n') || file.endsWith('\r'))
        file.chop(1);
    return file.endsWith("%%EOF") ? kNone : kDamaged;
}

// The XMP packet of a PDF, stored uncompressed, so that any reader finds
// it: in the body (as Qt's PDF writer put it) or in an update appended to
// the file.
CarriedReading sceneInPdf(QByteArrayView file)
{
    const QByteArrayView end("</x:xmpmeta>");
    const qsizetype from = file.indexOf("<x:xmpmeta");
    const qsizetype to = from < 0 ? -1 : file.indexOf(end, from);
    if (to >= 0)
        if (const std::optional<QByteArray> scene = sceneInXml(file.sliced(from, to + end.size() - from).toByteArray()))
            return found(*scene);
    return noneOrDamaged(file);
}

// An EPS's header: comment lines up to %%EndComments or the first line that
// is no comment. The scene is its first line that begins with the scene's
// key, joined with the continuation lines right after it (dscscene.h).
CarriedReading sceneInEps(QByteArrayView file)
{
    std::optional<QByteArray> scene;
    bool continuing = false;
    for (qsizetype at = 0; at < file.size() && file[at] == '%';) {
        const qsizetype lineEnd = file.indexOf('\n', at);
        QByteArrayView line = file.sliced(at, (lineEnd < 0 ? file.size() : lineEnd) - at);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line == "%%EndComments")
            break;
        if (continuing && line.startsWith(kDscMore)) {
            scene->append(line.sliced(kDscMore.size()));
        } else {
            continuing = !scene && line.startsWith(kDscSceneKey);
            if (continuing)
                scene = line.sliced(kDscSceneKey.size()).toByteArray();
        }
        if (lineEnd < 0)
            break;
        at = lineEnd + 1;
    }
    return scene ? found(sceneOfDscText(*scene)) : noneOrDamaged(file);
}

// An HPGL file's comment that begins with the scene's key (hpglscene.h).
CarriedReading sceneInHpgl(QByteArrayView file)
{
    const QByteArray start = "CO\"" + kHpglSceneKey.toByteArray();
    const qsizetype from = file.indexOf(start);
    const qsizetype to = from < 0 ? -1 : file.indexOf('"', from + start.size());
    if (to < 0)
        return noneOrDamaged(file);
    return found(QByteArray::fromPercentEncoding(file.sliced(from + start.size(), to - from - start.size()).toByteArray()));
}

} // namespace

CarriedReading readCarriedScene(const QByteArray& fileBytes)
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
    if (fileBytes.startsWith("%!PS-Adobe-"))
        return sceneInEps(fileBytes);
    if (fileBytes.startsWith("IN;"))
        return sceneInHpgl(fileBytes);
    // Anything else may be an SVG, whose XML may begin with a declaration,
    // a comment or white space.
    return orNone(sceneInXml(fileBytes));
}

} // namespace ondula::output
