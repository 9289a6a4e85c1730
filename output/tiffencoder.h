#pragma once

class QByteArray;
class QImage;
class QString;

// Encodes `straight` (Format_ARGB32) as an uncompressed little-endian TIFF,
// 8-bit RGBA with unassociated alpha, so that translucent colours keep their
// own values (Qt's TIFF plugin stores them premultiplied, and writes no
// description). `scene`, when not empty, is the ImageDescription. Appends
// it to `out`; false with the reason in `error`.
bool encodeTiff(const QImage& straight, const QByteArray& scene, QByteArray& out, QString& error);
