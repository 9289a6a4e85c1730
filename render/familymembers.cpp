// Which members of a family a picture holds, and each member's outline.
#include "family.h"

#include "figures.h"
#include "numbers.h"
#include "segmentclip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>
#include <utility>
#include <vector>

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

// The least and greatest of the area's corners along one of the frame's
// axes (&Point2::x or &Point2::y).
std::pair<double, double> spanOf(const AreaInFrame& a, double Point2::*axis)
{
    double low = a.corners[0].*axis, high = low;
    for (const Point2& c : a.corners)
        low = std::min(low, c.*axis), high = std::max(high, c.*axis);
    return {low, high};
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
double pieceAngle(double radius)
{
    return std::min(std::pow(384 * kTolerance / std::max(radius, kTolerance), 0.25), kTurn / 8);
}

int piecesFor(double radius, double sweep)
{
    return static_cast<int>(std::clamp(std::ceil(sweep / pieceAngle(radius)), 1.0, 4096.0));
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

// Wave n, v = n·s + s·sin(θ) with θ = 2π·u / 8s, over the u the area spans
// in the frame and a stroke's width beyond, so that its flat ends lie
// outside. In θ the sine's cubics stray as a circle's of radius s do, and
// a long wave takes as many of them as it needs.
void addWave(TPath& path, const Family& f, const AreaInFrame& a, double n)
{
    const double s = f.spacing;
    const double margin = f.strokeWidth() + 1.0;
    const auto [low, high] = spanOf(a, &Point2::x);
    const double perU = std::numbers::pi / 4 / s;
    const auto wave = [&](double theta) {
        return CurvePoint{{theta / perU, s * (n + std::sin(theta))}, {1 / perU, s * std::cos(theta)}};
    };
    const double from = (low - margin) * perU, to = (high + margin) * perU;
    const double pieces = std::clamp(std::ceil((to - from) / pieceAngle(s)), 1.0, 1e7);
    addCurve(path, f.frame, wave, from, to, static_cast<int>(pieces));
}

// The drawing area widened by `margin`: what lies beyond never shows.
ClipBox areaBox(const Family& f, double margin)
{
    return {-margin, -margin, f.areaWidth + margin, f.areaHeight + margin};
}

bool inside(const ClipBox& b, Point2 p) { return p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom; }

Point2 between(Point2 a, Point2 b, double t) { return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)}; }

// A closed polygon (canvas points) as far as it can show in `box`, so that
// no point far from the area, where a float is coarse, enters the path.
// Stroked, it is whole where it lies in the box, else the runs of it that
// cross the box, open, their flat ends on the box's edges (begun at a
// corner outside, so that every corner inside keeps its join). Filled, it
// is cut to the box (Sutherland and Hodgman).
void addPolygonIn(TPath& path, const std::vector<Point2>& corners, const ClipBox& box, bool filled)
{
    const auto start = std::find_if(corners.begin(), corners.end(), [&](Point2 p) { return !inside(box, p); });
    std::vector<Point2> kept = corners;
    if (start != corners.end() && filled) {
        const auto cut = [&](auto within, auto crossing) {
            std::vector<Point2> out;
            for (std::size_t k = 0; k < kept.size(); ++k) {
                const Point2 a = kept[k], b = kept[(k + 1) % kept.size()];
                if (within(a))
                    out.push_back(a);
                if (within(a) != within(b))
                    out.push_back(between(a, b, crossing(a, b)));
            }
            kept = std::move(out);
        };
        cut([&](Point2 p) { return p.x >= box.left; }, [&](Point2 a, Point2 b) { return (box.left - a.x) / (b.x - a.x); });
        cut([&](Point2 p) { return p.x <= box.right; }, [&](Point2 a, Point2 b) { return (box.right - a.x) / (b.x - a.x); });
        cut([&](Point2 p) { return p.y >= box.top; }, [&](Point2 a, Point2 b) { return (box.top - a.y) / (b.y - a.y); });
        cut([&](Point2 p) { return p.y <= box.bottom; }, [&](Point2 a, Point2 b) { return (box.bottom - a.y) / (b.y - a.y); });
    }
    const auto toFloat = [](Point2 p) { return TPointF{static_cast<float>(p.x), static_cast<float>(p.y)}; };
    if (start == corners.end() || filled) {
        for (std::size_t k = 0; k < kept.size(); ++k)
            k == 0 ? path.moveTo(toFloat(kept[k])) : path.lineTo(toFloat(kept[k]));
        if (!kept.empty())
            path.close();
        return;
    }
    const std::size_t first = std::size_t(start - corners.begin()), n = corners.size();
    bool running = false;
    for (std::size_t k = 0; k < n; ++k) {
        const Point2 a = corners[(first + k) % n], b = corners[(first + k + 1) % n];
        double enter = 0, leave = 1;
        if (!clipSegment(a.x, a.y, b.x, b.y, box, enter, leave)) {
            running = false;
            continue;
        }
        if (!running || enter > 0)
            path.moveTo(toFloat(between(a, b, enter)));
        path.lineTo(toFloat(between(a, b, leave)));
        running = leave == 1;
    }
}

// The regular polygon of `corners` corners at `radius` from the reference
// point, the first on the frame's x axis, or turned half a corner.
std::vector<Point2> polygon(const FamilyFrame& frame, int corners, double radius, bool halfTurned)
{
    std::vector<Point2> out;
    for (int k = 0; k < corners; ++k) {
        const double theta = (k + (halfTurned ? 0.5 : 0)) * kTurn / corners;
        out.push_back(frame.toCanvas(radius * std::cos(theta), radius * std::sin(theta)));
    }
    return out;
}

// Sector n of the grating: from its hub out past the drawing area's
// farthest corner, so that its straight outer edge lies beyond it.
std::vector<Point2> sector(const Family& f, double n, double farthest)
{
    const double perSector = kTurn / f.sectors();
    const double half = f.fraction / 2 * perSector;
    const double reach = (farthest + 1) / std::cos(half);
    const double from = n * perSector - half, to = n * perSector + half;
    return {f.frame.toCanvas(0, 0), f.frame.toCanvas(reach * std::cos(from), reach * std::sin(from)),
            f.frame.toCanvas(reach * std::cos(to), reach * std::sin(to))};
}

} // namespace

std::array<TPointF, 2> Family::lineEnds(std::int64_t n) const
{
    const double u = positionOf(n, spacing);
    // At their specified reach lines are 1.4 heights long about the
    // reference point, as their primitive draws them.
    if (specifiedReach) {
        const double half = static_cast<float>(kReach * (areaHeight / 2));
        return {onCanvas(frame, {u, -half}), onCanvas(frame, {u, half})};
    }
    // Else across the whole area, and no farther, so that a reference point
    // far away puts no coarse float into the segment.
    const double half = areaInFrame(*this).farthest + strokeWidth();
    Point2 a = frame.toCanvas(u, -half), b = frame.toCanvas(u, half);
    double enter = 0, leave = 1;
    if (clipSegment(a.x, a.y, b.x, b.y, areaBox(*this, strokeWidth() + 1.0), enter, leave))
        std::tie(a, b) = std::pair{between(a, b, enter), between(a, b, leave)};
    return {TPointF{static_cast<float>(a.x), static_cast<float>(a.y)}, TPointF{static_cast<float>(b.x), static_cast<float>(b.y)}};
}

bool Family::reachCoversArea() const
{
    if (!specifiedReach)
        return true;
    Family whole = *this;
    whole.specifiedReach = false;
    const MemberRange shows = whole.members(), drawn = members();
    if (!shows.empty() && (drawn.empty() || shows.first < drawn.first || shows.last > drawn.last))
        return false;
    if (figure != Figure::Lines)
        return true;
    // Lines run 1.4 heights along the frame's y axis about the reference
    // point: the area lies between their ends, with a pixel to spare for
    // the flat ends' edges.
    const double half = static_cast<float>(kReach * (areaHeight / 2));
    const AreaInFrame a = areaInFrame(*this);
    return std::all_of(a.corners.begin(), a.corners.end(),
                       [half](const Point2& c) { return std::abs(c.y) <= half - 1; });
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
            addPolygonIn(o.path, sector(*this, k, areaInFrame(*this).farthest), areaBox(*this, 1), true);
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
        o.filled = n == 0;
        // A mitre reaches at most twice the stroke's width past a corner.
        if (n >= 0)
            addPolygonIn(o.path, polygon(frame, corners, inradius / std::cos(std::numbers::pi / corners), squares),
                         areaBox(*this, 2.0 * o.strokeWidth + 1), o.filled);
        break;
    }
    case Figure::Waves:
        addWave(o.path, *this, areaInFrame(*this), k);
        break;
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
        const auto [low, high] = spanOf(a, &Point2::x);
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
        // φ is convex and grows linearly between the directions of the
        // outline's corners: least where the area meets the reference
        // point, at one of its corners, or where one of its sides crosses
        // a corner's direction; greatest at one of its corners.
        const double w = areaWidth, h = areaHeight;
        const Point2 corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
        const bool squares = figure == Figure::Squares;
        const int directions = squares ? 4 : 6;
        double low = a.nearest == 0 ? 0 : std::numeric_limits<double>::infinity(), high = 0;
        for (int side = 0; side < 4; ++side) {
            const Point2 p = corners[side], q = corners[(side + 1) % 4];
            low = std::min(low, index(p.x, p.y));
            high = std::max(high, index(p.x, p.y));
            for (int k = 0; k < directions; ++k) {
                const double theta = (k + (squares ? 0.5 : 0)) * kTurn / directions;
                const Point2 d = frame.toCanvas(std::cos(theta), std::sin(theta));
                const double rx = d.x - frame.x, ry = d.y - frame.y; // the direction on the canvas
                // p + at·(q − p) = reference + r·(rx, ry), at in [0, 1], r >= 0.
                const double ex = q.x - p.x, ey = q.y - p.y;
                const double det = ex * ry - ey * rx;
                if (det == 0)
                    continue;
                const double fx = frame.x - p.x, fy = frame.y - p.y;
                const double at = (fx * ry - fy * rx) / det;
                const double r = (fx * ey - fy * ex) / det;
                if (at >= 0 && at <= 1 && r >= 0)
                    low = std::min(low, index(p.x + at * ex, p.y + at * ey));
            }
        }
        return bandsMeeting(low, high, t, 0);
    }
    case Figure::Waves: {
        // φ = v/s − sin: within one of v/s, which is linear, so at its
        // extremes at the area's corners. A stroke t·s wide reaches at most
        // t/2 · s·|∇φ| in φ from its member, |∇φ| being at most
        // √(1 + (π/4)²) / s.
        const auto [low, high] = spanOf(a, &Point2::y);
        const double steepest = std::hypot(1.0, std::numbers::pi / 4);
        return bandsMeeting(low / s - 1, high / s + 1, t * steepest, -kIndexLimit);
    }
    }
    return kNone;
}

} // namespace ondula::render
