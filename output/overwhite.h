#pragma once

class QImage;

namespace ondula::output {

// `picture` (premultiplied, as drawn) laid over white paper, every pixel
// opaque: how a format that holds no transparency shows a translucent
// background or stroke. A null image when memory cannot hold the copy.
QImage overWhite(const QImage& picture);

} // namespace ondula::output
