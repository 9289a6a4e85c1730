#pragma once

#include "fileformat.h"
#include "picturewriter.h"

#include <QSize>

#include <functional>

class QImage;
class QString;

namespace ondula::output {

// Pictures at most this many bytes of pixels are drawn whole; larger ones
// band by band where the format allows it.
inline constexpr qint64 kWholePictureBytes = qint64(256) << 20;

// Whether a picture of `pixels` goes to a file of `format` band by band
// (writePoster) rather than whole (writePicture): past kWholePictureBytes,
// where the format's encoder takes bands (fileformat.h), so that memory
// stays small and fixed however large.
bool drawnInBands(FileFormat format, QSize pixels);

// Draws rows `top` .. `top` + band.height() − 1 of the picture into `band`,
// an image as wide as the picture. It may report progress or throw; false
// stops the picture there, as a cancel, and nothing is stored.
using BandPainter = std::function<bool(QImage& band, int top)>;

// Writes a picture of `size` pixels in the name's format (fileformat.h)
// without ever holding it whole: it is drawn band by band, each band
// straight into the band encoder the format's row names; a format without
// one is refused with a reason, and nothing is written. The
// file is the one writePicture makes of the same pixels: straight colours
// by the picture's sheet (sheet.h), the whole scene's text carried inside,
// its resolution from the picture's logicalDpi; the picture's raster is not
// used. Atomic as writePicture:
// after a failure or a stop the folder holds what it held before;
// `mayStore`, when given, is asked after the last band, before the file
// replaces the old one, and false stops there with a result that is not ok
// and has no error.
WriteResult writePoster(QSize size, const BandPainter& paint, const Picture& picture, const QString& fileName,
                        const std::function<bool()>& mayStore = {});
// The same in `format` whatever the name says, as for "-".
WriteResult writePoster(QSize size, const BandPainter& paint, const Picture& picture, const QString& fileName,
                        FileFormat format, const std::function<bool()>& mayStore = {});

} // namespace ondula::output
