#pragma once

class QByteArray;
class QImage;
class QString;

// Encodes `image` as a single-frame GIF and appends it to `out`. A picture of
// at most 256 colours keeps them exactly; a richer one is reduced to a
// 256-colour palette. Fully transparent pixels become the palette's
// transparent entry; every other pixel is written opaque. On failure returns
// false with the reason in `error`.
bool encodeGif(const QImage& image, QByteArray& out, QString& error);
