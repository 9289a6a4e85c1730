#include "fringes.h"

#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ondula::render {

namespace {

// The first family's spacing exactly as the pattern strokes it.
double firstSpacingOf(const PatternSettings& s)
{
    return static_cast<float>(spacingFactorOf(s.ratio) * s.spacing);
}

} // namespace

FringeField::FringeField(const PatternSettings& s)
{
    const double cx = s.width / 2.0;
    const double cy = s.height / 2.0;
    const double sn = std::sin(static_cast<double>(s.first.turn));
    const double cs = std::cos(static_cast<double>(s.first.turn));
    // The first family's frame is turned about the drawing area's centre; its
    // reference point is (dx, dy) in that frame, its lines run along the
    // frame's y axis.
    first_ = {s.first.figure == Figure::Rings,
              cx + s.first.dx * cs - s.first.dy * sn,
              cy + s.first.dx * sn + s.first.dy * cs,
              cs,
              sn,
              firstSpacingOf(s)};
    second_ = {s.second.figure == Figure::Rings, cx, cy, 1, 0, s.spacing};
    if (!first_.rings && !second_.rings && first_.nx * second_.nx + first_.ny * second_.ny < 0) {
        first_.nx = -first_.nx;
        first_.ny = -first_.ny;
    }
}

double FringeField::indexOf(const Family& f, double x, double y)
{
    const double ux = x - f.x;
    const double uy = y - f.y;
    return (f.rings ? std::sqrt(ux * ux + uy * uy) : ux * f.nx + uy * f.ny) / f.spacing;
}

double FringeField::gradientOf(const Family& f, double x, double y, double d, double& gx, double& gy)
{
    if (!f.rings) {
        gx = f.nx / f.spacing;
        gy = f.ny / f.spacing;
        return 0;
    }
    const double ux = x - f.x, uy = y - f.y;
    const double r = std::sqrt(ux * ux + uy * uy);
    if (!(r > d))
        return HUGE_VAL;
    gx = ux / r / f.spacing;
    gy = uy / r / f.spacing;
    return 1 / (f.spacing * (r - d));
}

double FringeField::reach(double x, double y, double d) const
{
    double g1x = 0, g1y = 0, g2x = 0, g2y = 0;
    const double bend = gradientOf(first_, x, y, d, g1x, g1y) + gradientOf(second_, x, y, d, g2x, g2y);
    return std::sqrt((g1x - g2x) * (g1x - g2x) + (g1y - g2y) * (g1y - g2y)) * d + bend * d * d / 2;
}

double FringeField::at(double x, double y) const
{
    return indexOf(first_, x, y) - indexOf(second_, x, y);
}

namespace {

// The grid has cells of two logical pixels, or coarser where that would
// exceed this many cells; within a cell the index difference changes by less
// than one over every slider setting, so each cell edge crosses one fringe
// at most.
constexpr double kFinestStep = 2;
constexpr double kMostCells = 1 << 20;
// Beyond this size a double no longer tells an index difference to a
// hundredth of a member from its neighbour's: such cells are left out.
constexpr double kLargestIndex = 1e9;

struct Grid {
    double step;
    int columns; // cells across
    int rows;    // cells down
    double width;
    double height;
    double x(int i) const { return std::min(i * step, width); }
    double y(int j) const { return std::min(j * step, height); }
};

bool gridFor(const PatternSettings& s, Grid& grid)
{
    const double w = s.width;
    const double h = s.height;
    if (!(w > 0 && h > 0) || !allFinite({w, h}))
        return false;
    const double step = std::max(kFinestStep, std::sqrt(w * h / kMostCells));
    const double columns = std::ceil(w / step);
    const double rows = std::ceil(h / step);
    // A very thin area of great length would still make too many cells.
    if (columns * rows > 4 * kMostCells)
        return false;
    grid = {step, static_cast<int>(columns), static_cast<int>(rows), w, h};
    return true;
}

// The point between a and b where the field is k, by regula falsi with the
// Illinois step; the field changes sign over [a, b] and is continuous.
TPointF crossing(const FringeField& field, double ax, double ay, double fa, double bx, double by,
                 double fb, double k)
{
    double t0 = 0, t1 = 1;
    double g0 = fa - k, g1 = fb - k;
    double t = 0.5;
    int side = 0;
    for (int n = 0; n < 60; ++n) {
        t = (t0 * g1 - t1 * g0) / (g1 - g0);
        if (!(t > t0 && t < t1))
            t = (t0 + t1) / 2;
        const double g = field.at(ax + t * (bx - ax), ay + t * (by - ay)) - k;
        if (std::abs(g) < 1e-6 || t1 - t0 < 1e-12)
            break;
        if ((g < 0) == (g0 < 0)) {
            t0 = t;
            g0 = g;
            if (side == -1)
                g1 /= 2;
            side = -1;
        } else {
            t1 = t;
            g1 = g;
            if (side == 1)
                g0 /= 2;
            side = 1;
        }
    }
    return {static_cast<float>(ax + t * (bx - ax)), static_cast<float>(ay + t * (by - ay))};
}

// Joins segments that share an edge's crossing into polylines; every
// crossing belongs to at most two segments, one in each cell beside it.
std::vector<Polyline> chain(const std::vector<TPointF>& points,
                            const std::vector<std::array<int, 2>>& segments)
{
    std::vector<std::array<int, 2>> touching(points.size(), {-1, -1});
    for (int n = 0; n < static_cast<int>(segments.size()); ++n)
        for (int end : segments[n])
            touching[end][touching[end][0] < 0 ? 0 : 1] = n;

    std::vector<bool> used(segments.size(), false);
    std::vector<Polyline> lines;
    auto walk = [&](int start, int segment) {
        Polyline line{points[start]};
        int at = start;
        while (segment >= 0 && !used[segment]) {
            used[segment] = true;
            at = segments[segment][0] == at ? segments[segment][1] : segments[segment][0];
            line.push_back(points[at]);
            const auto& next = touching[at];
            segment = next[0] == segment ? next[1] : next[0];
        }
        lines.push_back(std::move(line));
    };
    // Open curves first, from one of their ends; what is left is closed.
    for (int p = 0; p < static_cast<int>(points.size()); ++p)
        if (touching[p][1] < 0 && touching[p][0] >= 0 && !used[touching[p][0]])
            walk(p, touching[p][0]);
    for (int n = 0; n < static_cast<int>(segments.size()); ++n)
        if (!used[n])
            walk(segments[n][0], n);
    return lines;
}

// One cell's pieces of every fringe through it. Corners clockwise from the
// top left; edge e runs from corner e to corner e + 1.
template <typename EdgePoint>
void traceCell(int i, int j, const std::array<double, 4>& v, EdgePoint& edgePoint,
               std::vector<std::array<int, 2>>& segments)
{
    for (int e = 0; e < 4; ++e)
        if (!(std::abs(v[e]) < kLargestIndex && std::abs(v[e] - v[(e + 1) % 4]) < 1))
            return;
    const double low = *std::min_element(v.begin(), v.end());
    const double high = *std::max_element(v.begin(), v.end());
    for (double k = std::floor(low) + 1; k <= high; ++k) {
        const auto above = [&](int c) { return v[c] >= k; };
        std::array<int, 4> at{};
        int found = 0;
        for (int e = 0; e < 4; ++e) {
            if (above(e) == above((e + 1) % 4))
                continue;
            // top, right, bottom, left
            static constexpr int di[] = {0, 1, 0, 0}, dj[] = {0, 0, 1, 0};
            static constexpr bool alongY[] = {false, true, false, true};
            at[found++] = edgePoint(i + di[e], j + dj[e], alongY[e], k);
        }
        if (found == 2) {
            segments.push_back({at[0], at[1]});
        } else if (found == 4) {
            // A saddle: the cell's mean tells which corners the curves keep
            // apart.
            const bool centreAbove = (v[0] + v[1] + v[2] + v[3]) / 4 >= k;
            if (centreAbove == above(0)) {
                segments.push_back({at[0], at[1]});
                segments.push_back({at[2], at[3]});
            } else {
                segments.push_back({at[3], at[0]});
                segments.push_back({at[1], at[2]});
            }
        }
    }
}

} // namespace

std::vector<Polyline> traceFringes(const PatternSettings& s)
{
    Grid grid;
    if (!allFinite({s.first.dx, s.first.dy, s.first.turn, s.spacing, s.ratio}) || !(s.spacing > 0) ||
        !gridFor(s, grid))
        return {};
    const FringeField field(s);

    const int across = grid.columns + 1;
    // Each grid edge's crossing, found once and shared by the cells beside it:
    // edges along x are numbered 2n, edges along y 2n + 1, n the grid point
    // they start at.
    std::vector<int> crossingOf(static_cast<std::size_t>(across) * (grid.rows + 1) * 2, -1);
    std::vector<TPointF> points;
    std::vector<std::array<int, 2>> segments;

    auto edgePoint = [&](int i, int j, bool alongY, double k) {
        int& id = crossingOf[(static_cast<std::size_t>(j) * across + i) * 2 + alongY];
        if (id < 0) {
            const int i2 = i + !alongY, j2 = j + alongY;
            const double xa = grid.x(i), ya = grid.y(j), xb = grid.x(i2), yb = grid.y(j2);
            id = static_cast<int>(points.size());
            points.push_back(crossing(field, xa, ya, field.at(xa, ya), xb, yb, field.at(xb, yb), k));
        }
        return id;
    };
    // The grid is walked as a tree of blocks; a block whose whole area
    // provably holds no whole difference is passed over without a look at
    // its cells, so the work follows the fringes' length more than the area.
    auto visit = [&](auto& self, int bi, int bj, int size) -> void {
        if (bi >= grid.columns || bj >= grid.rows)
            return;
        const int ci = std::min(size, grid.columns - bi), cj = std::min(size, grid.rows - bj);
        const double x0 = grid.x(bi), x1 = grid.x(bi + ci), y0 = grid.y(bj), y1 = grid.y(bj + cj);
        const double mx = (x0 + x1) / 2, my = (y0 + y1) / 2;
        const double centre = field.at(mx, my);
        const double reach = field.reach(mx, my, std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0)) / 2);
        if (std::floor(centre - reach) == std::floor(centre + reach))
            return;
        if (size == 1) {
            traceCell(bi, bj,
                      {field.at(x0, y0), field.at(x1, y0), field.at(x1, y1), field.at(x0, y1)},
                      edgePoint, segments);
            return;
        }
        const int half = size / 2;
        self(self, bi, bj, half);
        self(self, bi + half, bj, half);
        self(self, bi, bj + half, half);
        self(self, bi + half, bj + half, half);
    };
    constexpr int kTop = 32; // cells a side of the largest blocks
    for (int bj = 0; bj < grid.rows; bj += kTop)
        for (int bi = 0; bi < grid.columns; bi += kTop)
            visit(visit, bi, bj, kTop);
    return chain(points, segments);
}

const FringeKindWords& wordsOf(FringeKind kind)
{
    return *std::find_if(std::begin(kFringeKinds), std::end(kFringeKinds),
                         [kind](const FringeKindWords& row) { return row.kind == kind; });
}

double shownAngle(double angle, int decimals)
{
    const double unit = std::pow(10.0, decimals);
    const double rounded = std::nearbyint(angle * unit) / unit;
    return rounded >= 180 ? 0 : rounded;
}

FringeAnalysis analyseFringes(const PatternSettings& s)
{
    if (!allFinite({s.first.dx, s.first.dy, s.first.turn, s.spacing, s.ratio}) || !(s.spacing > 0))
        return {FringeKind::Curves};
    const double p1 = firstSpacingOf(s);
    const double p2 = s.spacing;
    if (!(p1 > 0) || !std::isfinite(p1) || !std::isfinite(p2))
        return {FringeKind::Curves};
    const bool rings1 = s.first.figure == Figure::Rings;
    const bool rings2 = s.second.figure == Figure::Rings;

    if (rings1 && rings2) {
        const bool concentric = s.first.dx == 0 && s.first.dy == 0;
        if (p1 == p2)
            return {concentric ? FringeKind::None : FringeKind::Hyperbolas};
        return {concentric ? FringeKind::Circles : FringeKind::Curves};
    }
    if (rings1 != rings2) {
        // r / pr − s / pl = k is r = (pr / pl) s + k pr: a conic of
        // eccentricity pr / pl with its focus at the ring centre.
        const double e = rings1 ? p1 / p2 : p2 / p1;
        return {e == 1 ? FringeKind::Parabolas : e < 1 ? FringeKind::Ellipses : FringeKind::Hyperbolas};
    }

    const double turn = s.first.turn;
    double n1x = std::cos(turn), n1y = std::sin(turn);
    if (n1x < 0) { // the same lines, numbered the other way (see FringeField)
        n1x = -n1x;
        n1y = -n1y;
    }
    const double fx = n1x / p1 - 1 / p2;
    const double fy = n1y / p1;
    const double frequency = std::hypot(fx, fy);
    if (frequency == 0)
        return {FringeKind::None};
    // The fringes run across their frequency vector.
    double angle = std::atan2(fx, -fy) * 180 / M_PI;
    angle = std::fmod(angle + 360, 180);
    if (angle >= 180)
        angle = 0;
    return {FringeKind::Lines, 1 / frequency, angle};
}

} // namespace ondula::render
