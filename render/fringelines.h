#pragma once

#include "canvas.h"
#include "fringes.h"
#include "pattern.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;
class QPainter;

namespace ondula::render {

// Strokes the fringes traceFringes finds for `s` on `canvas`, `width` wide
// (one device pixel, in the canvas's units): each curve solid white, then
// black dashes over it, so that it shows on any colours. The dashes are
// short solid lines, which every canvas can stroke.
void drawFringes(Canvas& canvas, const PatternSettings& s, float width);

// The same through a QPainter, in its own units, with its own dashes: the
// fast way for pixels, on the screen and in raster pictures.
void paintFringes(QPainter& painter, const PatternSettings& s, float width);

// The same written straight into the pixels of `band`, which holds rows
// `top` onward of the picture at `scale` device pixels per logical pixel:
// the fastest way, for a band of 32 bits a pixel (RGB32 or ARGB32,
// premultiplied or not), which it must be. Each pixel of a line is white or
// black by where along its curve it lies.
void plotFringes(QImage& band, const PatternSettings& s, float width, double scale, int top);

// A band's 32-bit pixels, `stride` of them a row; the image they come from
// must stay as it is (not copied, not converted) while they are written.
struct BandPixels {
    std::uint32_t* first;
    std::size_t stride;
    int columns, rows;
};
BandPixels pixelsOf(QImage& band);

// That plot of `lines`, the curves traceFringes found, made ready to be
// written rows apart: plot() writes rows `from` .. `to` - 1 alone, exactly
// as the whole plot writes them there, so that a band's rows can be plotted
// on other threads, in any order.
class FringePlot {
public:
    FringePlot() = default;
    FringePlot(std::vector<Polyline> lines, float width, double scale, int top);
    void plot(const BandPixels& band, int from, int to) const;

private:
    // A chord between two vertices in device pixels.
    struct Segment {
        double ax, ay, bx, by, length;
    };
    Segment segmentOf(const Polyline& line, std::size_t n) const;

    std::vector<Polyline> lines_;
    double scale_ = 1;
    int top_ = 0;
    int thick_ = 0;
    std::vector<double> phases_; // how far along its curve each vertex is, in pixels
};

} // namespace ondula::render
