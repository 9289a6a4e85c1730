#pragma once

#include "pattern.h"

class QByteArray;
class QString;

namespace ondula::output {

// The pattern as vector files, drawn by composePattern through a canvas
// that keeps only what shows in the drawing area. Each appends the file to
// `out`, with `scene` carried inside when not empty; false with the reason
// in `error`.

// SVG: width and height in millimetres, the drawing area printed at
// `logicalDpi` logical pixels per inch, a viewBox of its logical size, a clip
// to it, the background as a rectangle, then one <circle> per ring and one
// <line> per line in stroke order; the scene in <metadata>.
bool encodeSvg(const render::PatternSettings& pattern, const QByteArray& scene, double logicalDpi, QByteArray& out,
               QString& error);

// PDF through QPdfWriter: one page of the drawing area's size at 96 dpi (a
// logical pixel is 0.75 pt), compressed, every stroke at its given width;
// the scene in the document's XMP metadata.
bool encodePdf(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error);

} // namespace ondula::output
