#pragma once

#include "picturewriter.h"
#include "straightcolours.h"

#include <QByteArray>
#include <QSize>

#include <functional>

class QImage;
class QString;

// Draws rows `top` .. `top` + band.height() − 1 of the picture into `band`,
// an image as wide as the picture. It may report progress or throw.
using BandPainter = std::function<void(QImage& band, int top)>;

// Writes a picture of `size` pixels as TIFF when the name's format
// (fileformat.h) is TIFF, otherwise as PNG, without ever holding it
// whole: it is drawn band by band, each band straight into the encoder, so
// memory stays small and fixed however large the picture. `colours` turns
// the premultiplied bands into the file's straight colours, as
// writePicture's encoders do; the file carries `scene` where writePicture
// puts it. Atomic as writePicture: after a failure the folder holds what
// it held before.
WriteResult writePoster(QSize size, const BandPainter& paint, const StraightColours& colours,
                        const QByteArray& scene, const QString& fileName);
