#include "penfills.h"

#include <algorithm>
#include <numbers>

namespace ondula::output {

using render::Family;
using render::Figure;
using render::Point2;

namespace {

constexpr double kTurn = 2 * std::numbers::pi;

// Rings about the reference point at the radii that cover the band from
// `inner` to `outer` (passOffsets about its middle).
void concentricRings(const Family& f, double inner, double outer, double pen, std::vector<PenPath>& out)
{
    const double middle = (inner + outer) / 2;
    for (const double d : passOffsets(outer - inner, pen))
        out.push_back(penEllipse(f.frame.x, f.frame.y, middle + d, middle + d));
}

// The same with regular polygons of `corners` corners, by their inradius,
// the first corner at `start` radians in the family's frame.
void concentricPolygons(const Family& f, int corners, double start, double inradius, double pen,
                        std::vector<PenPath>& out)
{
    const double middle = inradius / 2;
    for (const double d : passOffsets(inradius, pen)) {
        const double r = (middle + d) / std::cos(std::numbers::pi / corners);
        PenPath polygon{{}, true};
        for (int k = 0; k < corners; ++k) {
            const double a = start + k * kTurn / corners;
            polygon.points.push_back(f.frame.toCanvas(r * std::cos(a), r * std::sin(a)));
        }
        out.push_back(std::move(polygon));
    }
}

// Sector n of a radial grating. Its edges moved inwards by d meet on its
// middle line d / sin(half) from the hub, a V whose arms run out past the
// drawing area; one a pen further in each time, as long as its apex lies
// no farther from the hub than the area does. The V's leave thin slivers uncovered along the middle
// line; the middle line, from where the sectors are a pen apart, covers
// them and, nearer the hub, a sector narrower than the pen.
void sectorPasses(const Family& f, std::int64_t n, double pen, const PenReach& reach, double farthest,
                  std::vector<PenPath>& out)
{
    const double perSector = kTurn / f.sectors();
    const double middle = double(n) * perSector;
    const double half = std::min(f.fraction / 2 * perSector, std::numbers::pi / 2 - 1e-6);
    const double outer = farthest + pen;
    const auto at = [&](double r, double angle) { return f.frame.toCanvas(r * std::cos(angle), r * std::sin(angle)); };
    if (reach.from < outer)
        out.push_back({{at(reach.from, middle), at(outer, middle)}, false});
    for (double d = pen / 2; d / std::sin(half) < outer; d += pen) {
        const double apex = d / std::sin(half);
        const Point2 a = at(apex, middle);
        // The arm along an edge: from the apex, parallel to the edge.
        const auto arm = [&](double edge) {
            return Point2{a.x + outer * (at(1, edge).x - f.frame.x), a.y + outer * (at(1, edge).y - f.frame.y)};
        };
        out.push_back({{arm(middle - half), a, arm(middle + half)}, false});
    }
}

} // namespace

PenReach penReach(const Family& f, double pen)
{
    switch (f.figure) {
    case Figure::Radial: // sectors r·2π/N apart at radius r
        return {pen * f.sectors() / kTurn, HUGE_VAL};
    case Figure::ZonePlate: // φ = r²/8s²: rings 4s²/r apart at radius r
        return {0, 4 * f.spacing * f.spacing / pen};
    default:
        return f.spacing >= pen ? PenReach{} : PenReach{HUGE_VAL, 0};
    }
}

double widestSpacing(const Family& f, double nearest, double farthest)
{
    switch (f.figure) {
    case Figure::Radial:
        return kTurn * farthest / f.sectors();
    case Figure::ZonePlate:
        return nearest > 0 ? 4 * f.spacing * f.spacing / nearest : HUGE_VAL;
    default:
        return f.spacing;
    }
}

double pointsToCover(const Family& f, double pen, double farthest)
{
    const double members = double(f.members().count());
    switch (f.figure) {
    case Figure::Radial: { // a V a pen apart across half the sector's widest width, and the middle line
        const double half = std::min(f.fraction / 2 * kTurn / f.sectors(), 1.0);
        return members * 3 * (farthest * std::sin(half) / pen + 2);
    }
    case Figure::ZonePlate: { // out to where they come within a pen: t of that radius in rings' widths
        const double r = std::min(farthest, penReach(f, pen).to);
        const double rings = std::min(members, r * r / (8 * f.spacing * f.spacing) + 1);
        return (rings + f.fraction * r / pen) * penEllipsePoints(r / 2);
    }
    default: // every pass at least two points
        return members * 2 * double(passCount(f.strokeWidth(), pen));
    }
}

bool coverMember(const Family& f, std::int64_t n, double pen, const PenReach& reach, double farthest,
                 std::vector<PenPath>& out)
{
    const double s = f.spacing, t = f.fraction, k = double(n);
    switch (f.figure) {
    case Figure::Radial:
        sectorPasses(f, n, pen, reach, farthest, out);
        return true;
    case Figure::ZonePlate: {
        // The band φ ∈ [n − t/2, n + t/2]: an annulus, at the centre a disc.
        const double inner = n == 0 ? 0 : s * std::sqrt(8 * k - 4 * t);
        const double outer = n == 0 ? 2 * s * std::sqrt(t) : s * std::sqrt(8 * k + 4 * t);
        if ((inner + outer) / 2 <= reach.to)
            concentricRings(f, inner, outer, pen, out);
        return true;
    }
    case Figure::Squares: // member 0, the square of inradius t·s/2, its sides facing the axes
        concentricPolygons(f, 4, std::numbers::pi / 4, t * s / 2, pen, out);
        return true;
    case Figure::Hexagons: // member 0, a corner on the frame's x axis
        concentricPolygons(f, 6, 0, t * s / 2, pen, out);
        return true;
    default:
        return false;
    }
}

} // namespace ondula::output
