#pragma once

#include "fileformat.h"
#include "straightcolours.h"

class QByteArray;
class QImage;
class QString;

// Encodes `image` in one of the raster formats (PNG, BMP, GIF, JPEG, TIFF)
// and appends the file's bytes to `out`, with `scene` carried inside where
// the format has a place for it (none when empty). A premultiplied picture
// is stored in straight colours by `colours`. False with the reason in
// `error` when the picture cannot be encoded.
bool encodeRaster(const QImage& image, FileFormat format, const QByteArray& scene, const StraightColours& colours,
                  QByteArray& out, QString& error);
