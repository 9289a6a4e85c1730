/*
 * Turns a QImage into a single-frame GIF held in memory. indexPicture converts the image to
 * straight ARGB32 and splits out fully transparent pixels. It gives the remaining pixels an exact
 * palette when their colours fit, and a giflib median-cut palette when they do not. It then
 * appends one transparent entry if any pixel needs it and pads the palette to a power of two.
 * encodeGif checks the size limit, indexes the image, and opens a giflib encoder whose writes go
 * through appendToByteArray into `out`. putPicture then emits the screen descriptor, the optional
 * scene comment, the optional graphics control block and the rows, in that order.
 */
#include "gifwriter.h"

#include "scenecomment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QString>

#include <algorithm>
#include <new>
#include <unordered_map>
#include <vector>

namespace ondula::output {

namespace {

constexpr int kPaletteSize = 256;

QString tr(const char* text) { return QCoreApplication::translate("GifWriter", text); }

bool isTransparent(QRgb pixel) { return qAlpha(pixel) == 0; }

GifColorType gifColor(QRgb pixel)
{
    return {static_cast<GifByteType>(qRed(pixel)), static_cast<GifByteType>(qGreen(pixel)),
            static_cast<GifByteType>(qBlue(pixel))};
}

// Indexes the visible pixels by their own colours; false when they need more
// than `limit` palette entries.
bool indexExactly(const std::vector<QRgb>& visible, int limit, std::vector<GifPixelType>& indices,
                  std::vector<GifColorType>& palette)
{
    std::unordered_map<QRgb, GifPixelType> indexOf;
    for (const QRgb pixel : visible) {
        // Alpha is masked off, so two visible pixels that differ only in alpha share one entry.
        const QRgb rgb = pixel & RGB_MASK;
        // A new colour gets the next free index, and a repeated colour keeps its first one:
        // colours A, B, A give indices 0, 1, 0 and palette [A, B].
        auto [it, added] = indexOf.try_emplace(rgb, static_cast<GifPixelType>(palette.size()));
        if (added) {
            // The check fires on the first colour past the limit: with limit 255, the 256th
            // distinct colour returns false.
            if (static_cast<int>(palette.size()) == limit)
                return false;
            palette.push_back(gifColor(rgb));
        }
        indices.push_back(it->second);
    }
    return true;
}

// Reduces the visible pixels to at most `limit` colours by median cut.
bool indexByQuantizing(const std::vector<QRgb>& visible, int limit, std::vector<GifPixelType>& indices,
                       std::vector<GifColorType>& palette)
{
    std::vector<GifByteType> red, green, blue;
    red.reserve(visible.size());
    green.reserve(visible.size());
    blue.reserve(visible.size());
    for (const QRgb pixel : visible) {
        red.push_back(static_cast<GifByteType>(qRed(pixel)));
        green.push_back(static_cast<GifByteType>(qGreen(pixel)));
        blue.push_back(static_cast<GifByteType>(qBlue(pixel)));
    }
    // Both buffers are sized before the call because giflib writes into them: one index per
    // visible pixel, and all 256 palette slots.
    indices.assign(visible.size(), 0);
    palette.assign(kPaletteSize, GifColorType{});
    int size = limit;
    // The visible pixels go in as a single row. `size` goes in as the limit and comes back as the
    // number of colours used, which the resize below keeps.
    if (GifQuantizeBuffer(static_cast<unsigned>(visible.size()), 1, &size, red.data(), green.data(),
                          blue.data(), indices.data(), palette.data())
        != GIF_OK)
        return false;
    palette.resize(static_cast<std::size_t>(size));
    return true;
}

int appendToByteArray(GifFileType* gif, const GifByteType* data, int length)
{
    try {
        // UserData is the `out` array that encodeGif passed to EGifOpen.
        static_cast<QByteArray*>(gif->UserData)->append(reinterpret_cast<const char*>(data), length);
        return length;
    } catch (const std::bad_alloc&) {
        return 0; // giflib then reports a failed write
    }
}

// Writes the screen, the scene, the transparency and the one image;
// GIF_ERROR on the first step that fails, with giflib's reason in gif->Error.
int putPicture(GifFileType* gif, int width, int height, const IndexedPicture& picture, const QByteArray& scene)
{
    ColorMapObject* map = GifMakeMapObject(static_cast<int>(picture.palette.size()), picture.palette.data());
    if (map == nullptr) {
        gif->Error = E_GIF_ERR_NOT_ENOUGH_MEM;
        return GIF_ERROR;
    }
    // Extensions, the transparency's and the comment, came with GIF89a.
    EGifSetGifVersion(gif, picture.transparentIndex >= 0 || !scene.isEmpty());
    // The map is freed whether or not the descriptor succeeded, so no return path leaks it.
    const int screen = EGifPutScreenDesc(gif, width, height, 8, 0, map);
    GifFreeMapObject(map);
    // Short-circuiting writes the comment only after a successful screen descriptor.
    if (screen != GIF_OK || (!scene.isEmpty() && !putSceneComment(gif, scene)))
        return GIF_ERROR;
    if (picture.transparentIndex >= 0) {
        // No disposal, no user input, zero delay; only the transparent index matters here.
        const GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, picture.transparentIndex};
        GifByteType extension[4];
        const auto length = static_cast<int>(EGifGCBToExtension(&control, extension));
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, length, extension) != GIF_OK)
            return GIF_ERROR;
    }
    // One image covering the whole screen, not interlaced, with no local map, so it uses the
    // screen's palette.
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK)
        return GIF_ERROR;
    // giflib takes rows as non-const pointers but only reads them.
    auto* row = const_cast<GifPixelType*>(picture.indices.data());
    // Indices are row-major, `width` per row, so each step moves `row` to the next row's start.
    for (int y = 0; y < height; ++y, row += width)
        if (EGifPutLine(gif, row, width) != GIF_OK)
            return GIF_ERROR;
    return GIF_OK;
}

} // namespace

// Unpremultiplied first, so that a pixel's colour does not depend on its
// alpha.
bool indexPicture(const QImage& image, IndexedPicture& picture)
{
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // Conversion yields a null image when it cannot allocate.
    if (argb.isNull())
        return false;
    std::vector<QRgb> visible;
    bool anyTransparent = false;
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            // Only alpha 0 counts as transparent; any pixel with alpha from 1 to 254 keeps its
            // colour as a visible pixel.
            if (isTransparent(line[x]))
                anyTransparent = true;
            else
                visible.push_back(line[x]);
        }
    }
    // The transparent entry takes one place after the visible colours.
    const int limit = anyTransparent ? kPaletteSize - 1 : kPaletteSize;
    std::vector<GifPixelType> visibleIndices;
    if (!indexExactly(visible, limit, visibleIndices, picture.palette)) {
        // indexExactly may have appended before giving up, so both vectors start over empty.
        visibleIndices.clear();
        picture.palette.clear();
        if (!indexByQuantizing(visible, limit, visibleIndices, picture.palette))
            return false;
    }
    if (anyTransparent) {
        // The transparent index equals the count of visible colours: three visible colours put it
        // at 3.
        picture.transparentIndex = static_cast<int>(picture.palette.size());
        picture.palette.push_back(GifColorType{});
    }
    // GIF palettes hold a power of two entries, two at the least.
    const int entries = 1 << GifBitSize(static_cast<int>(picture.palette.size()));
    picture.palette.resize(static_cast<std::size_t>(entries), GifColorType{});

    picture.indices.reserve(static_cast<std::size_t>(argb.width()) * static_cast<std::size_t>(argb.height()));
    // This pass visits pixels in the same order as the first, so `next` consumes visibleIndices
    // one per visible pixel.
    auto next = visibleIndices.cbegin();
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x)
            picture.indices.push_back(isTransparent(line[x]) ? static_cast<GifPixelType>(picture.transparentIndex)
                                                             : *next++);
    }
    return true;
}

bool putSceneComment(GifFileType* gif, const QByteArray& scene)
{
    // The mark and the scene as one text, in sub-blocks of GIF's largest size.
    constexpr qsizetype kMaxSubBlock = 255;
    const QByteArray text = kSceneCommentMark.toByteArray() + scene;
    if (EGifPutExtensionLeader(gif, COMMENT_EXT_FUNC_CODE) != GIF_OK)
        return false;
    // A 600-byte text goes out as blocks of 255, 255 and 90 bytes.
    for (qsizetype at = 0; at < text.size(); at += kMaxSubBlock) {
        const auto length = static_cast<int>(std::min(kMaxSubBlock, text.size() - at));
        if (EGifPutExtensionBlock(gif, length, text.constData() + at) != GIF_OK)
            return false;
    }
    return EGifPutExtensionTrailer(gif) == GIF_OK;
}

bool encodeGif(const QImage& image, const QByteArray& scene, QByteArray& out, QString& error)
{
    if (image.width() > kGifMaxSide || image.height() > kGifMaxSide) {
        error = tr("GIF は幅・高さが %1 ピクセルを超える画像を保存できません").arg(kGifMaxSide);
        return false;
    }
    IndexedPicture picture;
    if (!indexPicture(image, picture)) {
        error = tr("画像を GIF の色に変えるためのメモリが足りません");
        return false;
    }

    int code = E_GIF_SUCCEEDED;
    // `code` receives giflib's reason if opening fails.
    GifFileType* gif = EGifOpen(&out, appendToByteArray, &code);
    if (gif == nullptr) {
        error = gifFailure(code);
        return false;
    }
    bool written = putPicture(gif, image.width(), image.height(), picture, scene) == GIF_OK;
    if (!written)
        code = gif->Error;
    // Closing writes the trailer, and frees the encoder after a failure too.
    int closeCode = E_GIF_SUCCEEDED;
    // A close failure replaces `code` only when writing succeeded, so the first failure's reason
    // is the one reported.
    if (EGifCloseFile(gif, &closeCode) != GIF_OK && written) {
        written = false;
        code = closeCode;
    }
    if (!written)
        error = gifFailure(code);
    return written;
}

QString gifFailure(int code)
{
    // Only memory shortage gets its own message; every other giflib code shares one.
    return code == E_GIF_ERR_NOT_ENOUGH_MEM ? tr("GIF を作るためのメモリが足りません") : tr("GIF を符号化できませんでした");
}

} // namespace ondula::output
