#pragma once

#include "canvas.h"
#include "pattern.h"
#include "resolution.h"

#include <cstdint>

class QByteArray;
class QString;

namespace ondula::output {

// What every vector file draws, through a canvas that keeps only what shows
// in the drawing area: composePattern's strokes, then the marks if asked.
void composeVectorPicture(render::Canvas& canvas, const render::PatternSettings& pattern, const Paper& paper);

// The pattern as vector files, each drawn by composeVectorPicture. Each
// appends the file to `out`, with `scene` carried inside when not empty;
// false with the reason in `error`.

// SVG: width and height in millimetres, the drawing area printed at the
// paper's logical pixels per inch, a viewBox of its logical size, a clip to
// it, the background as a rectangle, then one <circle> per ring and one
// <line> per line in stroke order; the scene in <metadata>.
bool encodeSvg(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const Paper& paper = {});

// SVG for a pen plotter or a cutter: width, height and every number in
// millimetres; each family one Inkscape layer ("1 曲線1", "2 曲線2", the
// marks "3 トンボ"), each of its pen paths (penpaths.h, the paper's pen)
// one unfilled <path> stroked the pen's width, nothing outside the drawing
// area and no clip, in the order of little travel (pentravel.h), whose
// lengths its <desc> gives; the scene in <metadata>.
bool encodePlotterSvg(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out,
                      QString& error, const Paper& paper);

// HPGL for a pen plotter: the same pen paths in the same order, in plotter
// units (40 to the millimetre, the page the drawing area at its print
// size, y up from its bottom left corner), pen 1 the first family, 2 the
// second, 3 the marks, each path PU to its start and PD through its
// points in absolute coordinates; the scene in a comment (hpglscene.h).
bool encodeHpgl(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
                const Paper& paper);

// `pixels` at `logicalDpi` in millimetres, as an SVG number.
QByteArray svgMillimetres(double pixels, double logicalDpi);

// PDF and EPS through cairo: one page of the drawing area's size at the
// paper's logical dpi (at 96, a logical pixel is 0.75 pt), every ring one
// stroked circle and every line one stroked segment at its given width, in
// stroke order, with no time stamp, so that a scene always gives the same
// bytes. A PDF is compressed, its translucent strokes keep their alpha, and
// the scene is its document's XMP metadata. PostScript has no alpha: an EPS
// holds translucent strokes and backgrounds as cairo's pictures of them on
// white paper, and carries the scene in its header's comments (dscscene.h).
bool encodePdf(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const Paper& paper = {});
bool encodeEps(const render::PatternSettings& pattern, const QByteArray& scene, QByteArray& out, QString& error,
               const Paper& paper = {});

// Whether the pattern and the paper make a picture: a drawing area of some
// width and height, and paper of a positive, finite dpi; else false with
// the reason in `error`.
bool hasArea(const render::PatternSettings& pattern, const Paper& paper, QString& error);

// The most members a vector file holds: each is an element that every
// reader parses and draws, and a file of more (a zone plate's millions of
// rings in a poster) would take its reader longer than anyone waits.
inline constexpr std::int64_t kMostVectorMembers = 1'000'000;

// Whether a vector file of the pattern holds no more than
// kMostVectorMembers members; else false with the reason in `error`.
// Checked before anything is drawn.
bool holdsItsMembers(const render::PatternSettings& pattern, QString& error);

} // namespace ondula::output
