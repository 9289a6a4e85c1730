#pragma once

#include "canvas.h"
#include "fringes.h"
#include "pattern.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class QImage;

namespace ondula::render {

// Strokes the fringes traceFringes finds for `s` on `canvas`, `width` wide
// (one device pixel, in the canvas's units): each curve solid white, then
// black dashes over it, so that it shows on any colours. The dashes are
// short solid lines, which every canvas can stroke.
void drawFringes(Canvas& canvas, const PatternSettings& s, float width);

// The same written straight into the pixels of `band`, which holds rows
// `top` onward of the picture at `scale` device pixels per logical pixel:
// the fast way for pixels, for a band of 32 bits a pixel (RGB32 or ARGB32,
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

// That plot of the curves traceFringes finds, made ready to be written rows
// apart into a band of `columns` by `rows` pixels: plot() writes rows `from`
// .. `to` - 1 alone, exactly as the whole plot writes them there, so that a
// band's rows can be plotted on other threads, in any order.
class FringePlot {
public:
    // The plot of `lines`.
    FringePlot(const std::vector<Polyline>& lines, float width, double scale, int top, int columns, int rows);
    // The plot of `parts` lists of curves, each given to add() once, on any
    // threads, before any plot(): the same as the plot of all of them in the
    // parts' order.
    FringePlot(int parts, float width, double scale, int top, int columns, int rows);
    void add(int part, const std::vector<Polyline>& lines);

    void plot(const BandPixels& band, int from, int to) const;

private:
    // A chord between two vertices, worked out once for every band: along
    // its longer direction m (rows where it is steep, else columns) one
    // pixel a step, at the pixel centres it passes, and across it c the
    // first of `thick` pixels. Both are counted in whole numbers of 2^-32
    // (of a pixel across, of a dash along the curve) from step 0, so that
    // every step's pixels are the same however a band is cut.
    struct Chord {
        bool steep;
        int mLow, mHigh;       // the steps [mLow, mHigh)
        int rowLow, rowHigh;   // the rows it may touch, [rowLow, rowHigh)
        std::int64_t dashes, dashesPerM; // dashes and gaps along the curve at step 0, and a step's
        std::int64_t across, acrossPerM; // c at step 0, and a step's
    };
    void addChord(std::vector<Chord>& part, double ax, double ay, double bx, double by, double length,
                  double phase) const;
    void plot(const Chord& chord, const BandPixels& band, int from, int to) const;

    double scale_ = 1;
    int top_ = 0, columns_ = 0, rows_ = 0;
    int thick_ = 0; // the line's width in pixels, none where nothing is drawn
    std::vector<std::vector<Chord>> parts_; // each band's rows take them all, in order
};

} // namespace ondula::render
