#pragma once

class QImage;

namespace ondula::output {

// `picture` (premultiplied, as drawn) laid over white paper, every pixel
// opaque: how a format that holds no transparency shows a translucent
// background or stroke. A null image when memory cannot hold the copy.
QImage overWhite(const QImage& picture);

// The same for rows `top` .. `top` + `rows` - 1 of `picture`
// (ARGB32_Premultiplied), written into those rows of the pixels at `into`,
// of the same width and format, `stride` bytes a row: a buffer kept from
// frame to frame, which threads may fill band by band.
void overWhiteRows(const QImage& picture, int top, int rows, unsigned char* into, long stride);

} // namespace ondula::output
