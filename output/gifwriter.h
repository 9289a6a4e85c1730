#pragma once

struct GifFileType;
class QByteArray;
class QImage;
class QString;

// GIF stores a picture's width and height in 16 bits.
inline constexpr int kGifMaxSide = 65535;

// Encodes `image` as a single-frame GIF and appends it to `out`. A picture of
// at most 256 colours keeps them exactly; a richer one is reduced to a
// 256-colour palette. Fully transparent pixels become the palette's
// transparent entry; every other pixel is written opaque. `scene`, when not
// empty, goes into a comment extension before the image (see
// putSceneComment). On failure returns false with the reason in `error`.
bool encodeGif(const QImage& image, const QByteArray& scene, QByteArray& out, QString& error);

// Writes a comment extension whose data is kSceneCommentMark and `scene`, as
// JPEG's COM segments hold it; the file must be GIF89a. False when giflib
// fails, with its reason in gif->Error.
bool putSceneComment(GifFileType* gif, const QByteArray& scene);
