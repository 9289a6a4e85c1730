#include "pathfill.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ondula::render::raster {
namespace {

// What a row's edges leave in one pixel: `area`, the winding they add to
// the pixel itself, integrated over it, and `cover`, what they add to every
// pixel right of it.
struct Cell {
    int y;
    int x;
    double area;
    double cover;
};

// A straight piece of an edge within row y, from x = p to x = q, rising
// `dy` (signed by its direction) over its length: its share of each pixel
// it crosses. What lies left of the buffer winds its first pixel wholly;
// what lies right of it changes no pixel.
void addPiece(std::vector<Cell>& cells, int y, double p, double q, double dy, int width)
{
    if (p > q)
        std::swap(p, q);
    const double length = q - p;
    if (!(length > 0)) {
        if (p < width) {
            const double x = std::max(p, 0.0);
            const double cell = std::floor(x);
            cells.push_back({y, static_cast<int>(cell), dy * (cell + 1 - x), dy});
        }
        return;
    }
    if (p < 0) {
        const double part = dy * (std::min(q, 0.0) - p) / length;
        cells.push_back({y, 0, part, part});
    }
    const double first = std::max(std::floor(p), 0.0);
    const double last = std::min(std::floor(q), width - 1.0);
    for (double cell = first; cell <= last; ++cell) {
        const double a = std::max(p, cell), b = std::min(q, cell + 1);
        if (!(b > a))
            continue;
        const double part = dy * (b - a) / length;
        cells.push_back({y, static_cast<int>(cell), part * (cell + 1 - (a + b) / 2), part});
    }
}

// An edge's pieces in rows [top, bottom): each place it crosses a row's
// edge worked out from its upper end alone, so a row's cells are the same
// whichever rows are drawn with it.
void addEdge(std::vector<Cell>& cells, const PathEdge& e, int top, int bottom, int width)
{
    if (e.y0 == e.y1)
        return;
    const bool down = e.y1 > e.y0;
    const double dir = down ? 1 : -1;
    const double xa = down ? e.x0 : e.x1, ya = down ? e.y0 : e.y1;
    const double xb = down ? e.x1 : e.x0, yb = down ? e.y1 : e.y0;
    const double slope = (xb - xa) / (yb - ya);
    const double from = std::max(std::floor(ya), double(top));
    const double to = std::min(std::ceil(yb), double(bottom));
    const auto xAt = [&](double y) { return y >= yb ? xb : xa + (y - ya) * slope; };
    for (double row = from; row < to; ++row) {
        const double lo = std::max(ya, row), hi = std::min(yb, row + 1);
        if (hi > lo)
            addPiece(cells, static_cast<int>(row), xAt(lo), xAt(hi), dir * (hi - lo), width);
    }
}

// A pixel's coverage from the winding integrated over it.
double coverageOf(double winding, bool evenOdd)
{
    const double w = std::abs(winding);
    if (!evenOdd)
        return std::min(w, 1.0);
    const double t = std::fmod(w, 2.0);
    return t > 1 ? 2 - t : t;
}

void blend(std::uint32_t* row, int from, int to, double coverage, const RasterPaint& paint)
{
    const std::uint32_t weight = weightOf(static_cast<float>(coverage), paint.alpha256);
    if (weight == 0)
        return;
    for (int x = from; x < to; ++x)
        mixOver(row[x], weight, paint.redBlue, paint.alphaGreen);
}

} // namespace

void fillPathRows(const PathShape& path, const RasterPaint& paint, const RasterTarget& target,
                  int top, int bottom)
{
    std::vector<Cell> cells;
    for (const PathEdge& e : *path.edges)
        addEdge(cells, e, top, bottom, target.width);
    // In the order of rows and pixels; of one pixel, in the order of the
    // edges, so that the sums are the same float whatever the band.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Cell& a, const Cell& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    for (std::size_t i = 0; i < cells.size();) {
        const int y = cells[i].y;
        std::uint32_t* row = target.pixels + y * target.stride;
        double winding = 0; // of the pixels between cells
        int next = 0;       // the first pixel not yet blended
        for (; i < cells.size() && cells[i].y == y;) {
            const int x = cells[i].x;
            double area = 0, cover = 0;
            for (; i < cells.size() && cells[i].y == y && cells[i].x == x; ++i) {
                area += cells[i].area;
                cover += cells[i].cover;
            }
            blend(row, next, x, coverageOf(winding, path.evenOdd), paint);
            blend(row, x, x + 1, coverageOf(winding + area, path.evenOdd), paint);
            winding += cover;
            next = x + 1;
        }
        blend(row, next, target.width, coverageOf(winding, path.evenOdd), paint);
    }
}

} // namespace ondula::render::raster
