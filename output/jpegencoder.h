#pragma once

class QByteArray;
class QImage;
class QString;

namespace ondula::output {

// JPEG stores its width and height in 16 bits, and libjpeg stops at 65500.
inline constexpr int kJpegMaxSide = 65500;

// Encodes `straight` (Format_ARGB32, alpha ignored: JPEG has none) as JPEG
// at quality 95 with full-resolution colour (4:4:4), so thin strokes of
// different colours keep their own, and appends it to `out`. `scene`, when
// not empty, goes into COM segments right after the start of the image,
// each starting with kSceneCommentMark; the scene is the rest of those
// segments' data, joined in order. The JFIF header's density is
// `pixelsPerInch`, rounded to whole dots per inch. False with the reason in
// `error`.
bool encodeJpeg(const QImage& straight, const QByteArray& scene, double pixelsPerInch, QByteArray& out,
                QString& error);

} // namespace ondula::output
