/*
 * Turns premultiplied ARGB pixels into straight ones, giving back a known colour exactly where its
 * premultiplied value appears. The constructor keeps each colour as a premultiplied and straight
 * pair; convertRow does the work, and rowBytes, for encoders that take a row at a time, and
 * convert, for a whole image, both go through it. patternColours supplies the background and the
 * two stroke colours in that order.
 */
#include "straightcolours.h"

#include <algorithm>

namespace ondula::output {

using render::PatternSettings;
using render::TAlphaColor;

StraightColours::StraightColours(const std::vector<TAlphaColor>& exact)
{
    for (const TAlphaColor colour : exact)
        exact_.emplace_back(qPremultiply(colour), colour);
}

void StraightColours::convertRow(const QRgb* premultiplied, QRgb* straight, int width) const
{
    for (int x = 0; x < width; ++x) {
        const QRgb p = premultiplied[x];
        // At full alpha the premultiplied and straight values are the same.
        if (qAlpha(p) == 255) {
            straight[x] = p; // the same either way
            continue;
        }
        // A linear search that stops at the first match keeps the constructor's order of
        // precedence.
        const auto match = std::find_if(exact_.begin(), exact_.end(), [p](const auto& e) { return e.first == p; });
        // 0x80C04020 and 0x80BF4020 both premultiply to 0x80602010, which unpremultiplies to a red
        // of about 0xBF, so a background of 0x80C04020 comes back right only through the table.
        straight[x] = match != exact_.end() ? match->second : qUnpremultiply(p);
    }
}

void StraightColours::rowBytes(const QImage& band, int y, int channels, std::vector<QRgb>& scratch,
                               std::uint8_t* out) const
{
    const int width = band.width();
    const auto* pixel = reinterpret_cast<const QRgb*>(band.constScanLine(y));
    // Any other format is read as it stands, as straight Format_ARGB32.
    if (band.format() == QImage::Format_ARGB32_Premultiplied) {
        // The caller's scratch row is reused from call to call, so a band costs one allocation.
        scratch.resize(static_cast<std::size_t>(width));
        convertRow(pixel, scratch.data(), width);
        pixel = scratch.data();
    }
    // With three channels the alpha is dropped, and out still moves on by three bytes a pixel.
    for (int x = 0; x < width; ++x, out += channels) {
        out[0] = static_cast<std::uint8_t>(qRed(pixel[x]));
        out[1] = static_cast<std::uint8_t>(qGreen(pixel[x]));
        out[2] = static_cast<std::uint8_t>(qBlue(pixel[x]));
        if (channels == 4)
            out[3] = static_cast<std::uint8_t>(qAlpha(pixel[x]));
    }
}

QImage StraightColours::convert(const QImage& picture) const
{
    if (picture.format() != QImage::Format_ARGB32_Premultiplied)
        return picture.convertToFormat(QImage::Format_ARGB32);
    QImage straight(picture.size(), QImage::Format_ARGB32);
    // A null image, as when memory runs out, goes back to the caller to check.
    if (straight.isNull())
        return straight;
    for (int y = 0; y < picture.height(); ++y)
        convertRow(reinterpret_cast<const QRgb*>(picture.constScanLine(y)), reinterpret_cast<QRgb*>(straight.scanLine(y)),
                   picture.width());
    return straight;
}

StraightColours patternColours(const PatternSettings& pattern)
{
    return StraightColours({pattern.background, pattern.first.color, pattern.second.color});
}

} // namespace ondula::output
