// Which members of a family a picture holds, and each member's outline.
#include "family.h"

#include "figures.h"
#include "numbers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace ondula::render {

namespace {

constexpr double kTurn = 2 * std::numbers::pi;
constexpr MemberRange kNone{0, -1};

// How far a path's curves may lie from the exact member, logical pixels:
// well inside what a file must keep, so that the float points it is stored
// in cost nothing that shows.
constexpr double kTolerance = 0.01;

// Member indices are held where every difference of two of them, and a
// position, stays exact.
constexpr double kIndexLimit = 0x1p52;

// A position on the canvas as the primitives compute it from an index.
float positionOf(std::int64_t n, double spacing) { return static_cast<float>(Wide(n) * static_cast<float>(spacing)); }

// The first index in [low, high] where `holds`, which turns true once and
// stays so; high + 1 if it never does.
template <typename Holds> std::int64_t firstWhere(std::int64_t low, std::int64_t high, Holds holds)
{
    std::int64_t end = high + 1;
    while (low < end) {
        const std::int64_t mid = low + (end - low) / 2;
        if (holds(mid))
            end = mid;
        else
            low = mid + 1;
    }
    return low;
}

// The members whose bands φ ∈ [n − t/2, n + t/2] meet the range of φ
// [low, high], from `least` up; none where the numbers make none.
MemberRange bandsMeeting(double low, double high, double fraction, double least)
{
    const double first = std::clamp(std::max(std::ceil(low - fraction / 2), least), -kIndexLimit, kIndexLimit);
    const double last = std::clamp(std::floor(high + fraction / 2), -kIndexLimit, kIndexLimit);
    if (!(first <= last))
        return kNone;
    return {static_cast<std::int64_t>(first), static_cast<std::int64_t>(last)};
}

// The drawing area as the family's frame sees it: its corners, and how near
// and how far it lies from the reference point.
struct AreaInFrame {
    std::array<Point2, 4> corners;
    double nearest; // 0 when the reference point lies in the area
    double farthest;
};

AreaInFrame areaInFrame(const Family& f)
{
    const double w = f.areaWidth, h = f.areaHeight;
    AreaInFrame a{{f.frame.toFrame(0, 0), f.frame.toFrame(w, 0), f.frame.toFrame(w, h), f.frame.toFrame(0, h)}, 0, 0};
    for (const Point2& c : a.corners)
        a.farthest = std::max(a.farthest, std::hypot(c.x, c.y));
    const double ex = std::max({0.0, -f.frame.x, f.frame.x - w});
    const double ey = std::max({0.0, -f.frame.y, f.frame.y - h});
    a.nearest = std::hypot(ex, ey);
    return a;
}

// Whether the numbers a family is made of make any members.
bool drawable(const Family& f)
{
    return f.spacing > 0 && allFinite({f.spacing, f.fraction, f.frame.x, f.frame.y, f.frame.sn, f.frame.cs})
           && f.areaWidth > 0 && f.areaHeight > 0;
}

// Rings and lines at their specified reach: those of the handed-over
// indices that the primitives' visibility rule passes, found at its two
// edges (the quotient only grows with the index).
MemberRange specifiedMembers(const Family& f)
{
    const MemberRange& h = f.handedOver;
    if (h.empty() || !(f.spacing > 0) || !(f.areaWidth > 0))
        return kNone;
    const auto prog = [&f](std::int64_t n) { return positionOf(n, f.spacing) / f.areaWidth; };
    const Wide lowest = f.figure == Figure::Rings ? 0 : -kReach;
    const std::int64_t first = firstWhere(h.first, h.last, [&](std::int64_t n) { return prog(n) >= lowest; });
    const std::int64_t end = firstWhere(first, h.last, [&](std::int64_t n) { return prog(n) > kReach; });
    return {first, end - 1};
}

// The angles the area spans seen from a reference point outside it, as
// sectors: the whole grating when they wrap past its first one.
MemberRange sectorsMeeting(const Family& f, const AreaInFrame& a)
{
    const int n = f.sectors();
    const MemberRange all{0, n - 1};
    if (a.nearest == 0)
        return all;
    const double w = f.areaWidth, h = f.areaHeight;
    const Point2 middle = f.frame.toFrame(w / 2, h / 2);
    const double towards = std::atan2(middle.y, middle.x);
    double low = 0, high = 0;
    for (const Point2& c : a.corners) {
        const double off = std::remainder(std::atan2(c.y, c.x) - towards, kTurn);
        low = std::min(low, off);
        high = std::max(high, off);
    }
    const double perAngle = n / kTurn;
    const double from = (towards < 0 ? towards + kTurn : towards);
    const MemberRange range = bandsMeeting((from + low) * perAngle, (from + high) * perAngle, f.fraction, -double(n));
    return range.first < 0 || range.last >= n ? all : range;
}

// A point of the frame, and how it moves along the curve per radian.
struct CurvePoint {
    Point2 at;
    Point2 along;
};

TPointF onCanvas(const FamilyFrame& frame, Point2 p)
{
    const Point2 c = frame.toCanvas(p.x, p.y);
    return {static_cast<float>(c.x), static_cast<float>(c.y)};
}

// The pieces of `sweep` radians of a curve whose radius is at most
// `radius` that keep each piece's cubic within the tolerance: a piece of α
// radians, its handles a third of its ends' motion, strays about
// radius·α⁴/384 from a circle. Bounded for any radius, at least a few a
// turn.
int piecesFor(double radius, double sweep)
{
    const double alpha = std::pow(384 * kTolerance / std::max(radius, kTolerance), 0.25);
    return static_cast<int>(std::clamp(std::ceil(sweep / std::min(alpha, kTurn / 8)), 1.0, 4096.0));
}

// The curve `c` from θ = `from` to `to` as cubics, each the one through its
// ends with their directions; begun with a move.
template <typename Curve> void addCurve(TPath& path, const FamilyFrame& frame, Curve c, double from, double to, int pieces)
{
    const double step = (to - from) / pieces;
    CurvePoint p = c(from);
    path.moveTo(onCanvas(frame, p.at));
    for (int k = 1; k <= pieces; ++k) {
        const CurvePoint q = c(k == pieces ? to : from + k * step);
        const double h = step / 3;
        path.cubicTo(onCanvas(frame, {p.at.x + h * p.along.x, p.at.y + h * p.along.y}),
                     onCanvas(frame, {q.at.x - h * q.along.x, q.at.y - h * q.along.y}), onCanvas(frame, q.at));
        p = q;
    }
}

void addCircle(TPath& path, const FamilyFrame& frame, double r)
{
    const auto circle = [r](double theta) {
        const double cs = std::cos(theta), sn = std::sin(theta);
        return CurvePoint{{r * cs, r * sn}, {-r * sn, r * cs}};
    };
    addCurve(path, frame, circle, 0, kTurn, piecesFor(r, kTurn));
    path.close();
}

// Turn n of the arm r = s·(n + θ/2π), θ from 0 to 2π: open, so that its
// flat ends meet the turns before and after it.
void addSpiralTurn(TPath& path, const FamilyFrame& frame, double s, double n)
{
    const double grows = s / kTurn;
    const auto arm = [&](double theta) {
        const double r = s * n + grows * theta;
        const double cs = std::cos(theta), sn = std::sin(theta);
        return CurvePoint{{r * cs, r * sn}, {grows * cs - r * sn, grows * sn + r * cs}};
    };
    addCurve(path, frame, arm, 0, kTurn, piecesFor(s * (n + 1), kTurn));
}

// The closed polygon of `corners` corners at `radius` from the reference
// point, the first on the frame's x axis, or turned half a corner.
void addPolygon(TPath& path, const FamilyFrame& frame, int corners, double radius, bool halfTurned)
{
    for (int k = 0; k < corners; ++k) {
        const double theta = (k + (halfTurned ? 0.5 : 0)) * kTurn / corners;
        const TPointF p = onCanvas(frame, {radius * std::cos(theta), radius * std::sin(theta)});
        if (k == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.close();
}

// Sector n of the grating: from its hub out past the drawing area's
// farthest corner, so that its straight outer edge lies beyond it.
void addSector(TPath& path, const Family& f, double n, double farthest)
{
    const double perSector = kTurn / f.sectors();
    const double half = f.fraction / 2 * perSector;
    const double reach = (farthest + 1) / std::cos(half);
    const double from = n * perSector - half, to = n * perSector + half;
    path.moveTo(onCanvas(f.frame, {0, 0}));
    path.lineTo(onCanvas(f.frame, {reach * std::cos(from), reach * std::sin(from)}));
    path.lineTo(onCanvas(f.frame, {reach * std::cos(to), reach * std::sin(to)}));
    path.close();
}

} // namespace

std::array<TPointF, 2> Family::lineEnds(std::int64_t n) const
{
    // At their specified reach lines are 1.4 heights long about the
    // reference point; else long enough to cross the whole area.
    const double half = specifiedReach ? static_cast<float>(kReach * (areaHeight / 2))
                                       : areaInFrame(*this).farthest + strokeWidth();
    const double u = positionOf(n, spacing);
    return {onCanvas(frame, {u, -half}), onCanvas(frame, {u, half})};
}

float Family::strokeWidth() const { return static_cast<float>(Wide{spacing} * fraction); }

MemberOutline Family::outline(std::int64_t n) const
{
    MemberOutline o{{}, false, strokeWidth()};
    if (!drawable(*this))
        return o;
    // Every index a family has is exact as a double.
    const double s = spacing, t = fraction, k = static_cast<double>(n);
    switch (figure) {
    case Figure::Rings:
        if (n >= 0)
            addCircle(o.path, frame, positionOf(n, s));
        break;
    case Figure::Lines: {
        const auto [a, b] = lineEnds(n);
        o.path.moveTo(a);
        o.path.lineTo(b);
        break;
    }
    case Figure::Radial:
        o.filled = true;
        if (n >= 0 && n < sectors())
            addSector(o.path, *this, k, areaInFrame(*this).farthest);
        break;
    case Figure::Spiral:
        if (n >= 0)
            addSpiralTurn(o.path, frame, s, k);
        break;
    case Figure::ZonePlate:
        // The band φ ∈ [n − t/2, n + t/2] of φ = r² / 8s²: an annulus, at
        // the centre a disc.
        o.filled = true;
        if (n == 0)
            addCircle(o.path, frame, 2 * s * std::sqrt(t));
        else if (n > 0) {
            addCircle(o.path, frame, s * std::sqrt(8 * k + 4 * t));
            addCircle(o.path, frame, s * std::sqrt(8 * k - 4 * t));
        }
        break;
    case Figure::Squares:
    case Figure::Hexagons: {
        // A polygon's corners lie at its inradius over cos(π/corners); the
        // square's sides face the frame's axes, the hexagon's corner lies on
        // its x axis. Member 0, of no size, is its band: the polygon of
        // inradius t·s/2, filled.
        const bool squares = figure == Figure::Squares;
        const int corners = squares ? 4 : 6;
        const double inradius = n == 0 ? t * s / 2 : k * s;
        if (n >= 0)
            addPolygon(o.path, frame, corners, inradius / std::cos(std::numbers::pi / corners), squares);
        o.filled = n == 0;
        break;
    }
    }
    return o;
}

MemberRange Family::members() const
{
    if (specifiedReach)
        return specifiedMembers(*this);
    if (!drawable(*this))
        return kNone;
    const AreaInFrame a = areaInFrame(*this);
    const double s = spacing, t = fraction;
    switch (figure) {
    case Figure::Rings:
        return bandsMeeting(a.nearest / s, a.farthest / s, t, 0);
    case Figure::Lines: {
        double low = a.corners[0].x, high = low;
        for (const Point2& c : a.corners)
            low = std::min(low, c.x), high = std::max(high, c.x);
        return bandsMeeting(low / s, high / s, t, -kIndexLimit);
    }
    case Figure::Radial:
        return sectorsMeeting(*this, a);
    case Figure::Spiral:
        // Turn n runs from radius n·s to (n + 1)·s.
        return bandsMeeting(a.nearest / s - 1, a.farthest / s, t, 0);
    case Figure::ZonePlate:
        return bandsMeeting(a.nearest * a.nearest / (8 * s * s), a.farthest * a.farthest / (8 * s * s), t, 0);
    case Figure::Squares:
    case Figure::Hexagons: {
        // φ is convex, so greatest at a corner; near the reference point it
        // is at least the distance over the outline's circumradius (per
        // inradius, as φ counts).
        const double w = areaWidth, h = areaHeight;
        const double high = std::max({index(0, 0), index(w, 0), index(w, h), index(0, h)});
        const double perRadius = figure == Figure::Squares ? std::numbers::sqrt2 / 2 : std::numbers::sqrt3 / 2;
        return bandsMeeting(a.nearest * perRadius / s, high, t, 0);
    }
    }
    return kNone;
}

} // namespace ondula::render
