#pragma once

class QByteArray;
class QImage;
class QString;

namespace ondula::output {

// WebP stores its width and height less one in 14 bits.
inline constexpr int kWebpMaxSide = 16383;

// Encodes `straight` (Format_ARGB32) as lossless WebP with alpha, every
// colour kept exactly, those of fully transparent pixels included, and
// appends it to `out`. `scene`, when not empty, goes into an XMP chunk
// (an extended file, VP8X) as the PDF's XMP packet holds it, beside the
// resolution, which WebP has no field of its own for. False with the reason
// in `error`.
bool encodeWebp(const QImage& straight, const QByteArray& scene, double pixelsPerInch, QByteArray& out,
                QString& error);

} // namespace ondula::output
