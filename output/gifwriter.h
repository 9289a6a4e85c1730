#pragma once

#include <gif_lib.h>

#include <vector>

class QByteArray;
class QImage;
class QString;

namespace ondula::output {

// GIF stores a picture's width and height in 16 bits.
inline constexpr int kGifMaxSide = 65535;

// A picture as GIF holds it: one palette index per pixel, row by row, and a
// palette of a power of two entries, two at the least.
struct IndexedPicture {
    std::vector<GifPixelType> indices;
    std::vector<GifColorType> palette;
    int transparentIndex = -1; // -1: no pixel is transparent
};

// `image` in GIF's colours, as the still GIF and every frame of an animated
// one hold it: a picture of at most 256 colours keeps them exactly; a richer
// one is reduced to a 256-colour palette. Fully transparent pixels become
// the palette's transparent entry; every other pixel is opaque. False when
// memory runs short.
bool indexPicture(const QImage& image, IndexedPicture& picture);

// Encodes `image` as a single-frame GIF, in the colours indexPicture gives
// it, and appends it to `out`. `scene`, when not
// empty, goes into a comment extension before the image (see
// putSceneComment). On failure returns false with the reason in `error`.
bool encodeGif(const QImage& image, const QByteArray& scene, QByteArray& out, QString& error);

// Writes a comment extension whose data is kSceneCommentMark and `scene`, as
// JPEG's COM segments hold it; the file must be GIF89a. False when giflib
// fails, with its reason in gif->Error.
bool putSceneComment(GifFileType* gif, const QByteArray& scene);

// giflib's error code in the user's words; giflib's own text is English.
QString gifFailure(int code);

} // namespace ondula::output
