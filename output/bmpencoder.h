#pragma once

class QByteArray;
class QImage;
class QString;

namespace ondula::output {

// Encodes `straight` (Format_ARGB32) as a 32-bit BMP whose header names an
// alpha channel (BITMAPV5HEADER with bit fields), so that translucent
// colours keep their alpha; Qt's own BMP writer leaves it out, with its
// resolution in pixels per metre. Appends it to `out`; false with the
// reason in `error` for a picture BMP cannot hold.
bool encodeBmp(const QImage& straight, double pixelsPerInch, QByteArray& out, QString& error);

} // namespace ondula::output
