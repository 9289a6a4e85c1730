#pragma once

#include "pattern.h"

#include <QImage>

#include <cstdint>
#include <utility>
#include <vector>

namespace ondula::output {

// Turns premultiplied pixels back into straight colours for the files.
// Premultiplied 8-bit storage cannot tell 0x80C04020 from 0x80BF4020, so
// plain unpremultiplying would change a translucent background's colour in
// every file. Where a pixel equals one of the picture's own colours
// premultiplied (the background where only it shows, a stroke colour where
// it covers fully) it becomes exactly that colour; every other pixel, a
// blend that has no one true colour, is unpremultiplied as Qt does it.
class StraightColours {
public:
    // `exact` in order of precedence: where two premultiply alike, the
    // first wins.
    explicit StraightColours(const std::vector<render::TAlphaColor>& exact = {});

    void convertRow(const QRgb* premultiplied, QRgb* straight, int width) const;
    // Row `y` of `band` (premultiplied, or straight Format_ARGB32) in the
    // byte order files keep: red, green, blue and, for four channels,
    // alpha. `scratch` holds the straight row between calls.
    void rowBytes(const QImage& band, int y, int channels, std::vector<QRgb>& scratch, std::uint8_t* out) const;
    // The whole picture as Format_ARGB32; a picture that is not
    // premultiplied is only converted to that format.
    QImage convert(const QImage& picture) const;

private:
    std::vector<std::pair<QRgb, QRgb>> exact_; // premultiplied, straight
};

// The background first, so that where only it shows it is kept whatever the
// strokes' colours, then the stroke colours.
StraightColours patternColours(const render::PatternSettings& pattern);

} // namespace ondula::output
