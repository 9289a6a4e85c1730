#pragma once

#include "sheet.h"

class QByteArray;
class QString;

namespace ondula::output {

// A sheet as vector files, drawn by composeSheet through a canvas that
// keeps only what shows in the drawing area. Each appends the file to
// `out`, with `scene` carried inside when not empty; false with the reason
// in `error`.

// SVG: width and height in px, a viewBox of the drawing area's logical size,
// a clip to it, the background as a rectangle (none when transparent), then one <circle> per ring
// and one <line> per line in stroke order; the scene in <metadata>.
bool encodeSvg(const Sheet& sheet, const QByteArray& scene, QByteArray& out, QString& error);

// PDF through QPdfWriter: one page of the drawing area's size at 96 dpi (a
// logical pixel is 0.75 pt), compressed, every stroke at its given width;
// the scene in the document's XMP metadata.
bool encodePdf(const Sheet& sheet, const QByteArray& scene, QByteArray& out, QString& error);

} // namespace ondula::output
