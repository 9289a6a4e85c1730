// Which members of each kind of family a picture holds, and each member's
// outline against the exact curve its index describes.
#include "family.h"
#include "patternexamples.h"
#include "recordingcanvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

using namespace ondula::render;

namespace {

// A 200 × 200 drawing area, the second family centred in it at spacing 10
// and thickness 0.5: φ runs from 0 at the centre to the corners.
PatternSettings squareArea(Figure figure)
{
    PatternSettings s = startSettings();
    s.width = s.height = 200;
    s.spacing = 10;
    s.thickness = 0.5f;
    s.second.figure = s.first.figure = figure;
    s.wholeArea = true;
    return s;
}

Family secondOf(const PatternSettings& s) { return familiesOf(s).second; }

// Points along a path: each segment's end, and a cubic's at four more
// places, with the subpath each lies on.
struct PathPoint {
    double x, y;
    int subpath;
};

std::vector<PathPoint> pointsAlong(const TPath& path)
{
    std::vector<PathPoint> out;
    std::size_t at = 0;
    int subpath = -1;
    TPointF last{};
    for (const TPath::Verb verb : path.verbs) {
        switch (verb) {
        case TPath::Verb::Move:
            ++subpath;
            last = path.points[at++];
            out.push_back({last.X, last.Y, subpath});
            break;
        case TPath::Verb::Line: {
            const TPointF end = path.points[at++];
            for (const double t : {0.25, 0.5, 0.75, 1.0})
                out.push_back({last.X + t * (end.X - last.X), last.Y + t * (end.Y - last.Y), subpath});
            last = end;
            break;
        }
        case TPath::Verb::Cubic: {
            const TPointF c1 = path.points[at], c2 = path.points[at + 1], end = path.points[at + 2];
            for (const double t : {0.2, 0.4, 0.5, 0.6, 0.8, 1.0}) {
                const double a = (1 - t) * (1 - t) * (1 - t), b = 3 * (1 - t) * (1 - t) * t, c = 3 * (1 - t) * t * t,
                             d = t * t * t;
                out.push_back({a * last.X + b * c1.X + c * c2.X + d * end.X, a * last.Y + b * c1.Y + c * c2.Y + d * end.Y,
                               subpath});
            }
            last = end;
            at += 3;
            break;
        }
        case TPath::Verb::Close:
            break;
        }
    }
    return out;
}

int closes(const TPath& path) { return int(std::count(path.verbs.begin(), path.verbs.end(), TPath::Verb::Close)); }

// The worst distance, in logical pixels, of an outline's points from the
// curves where φ is one of `levels` (φ's distance over its gradient: near
// enough to the exact distance this close to the curve).
double worstDistance(const Family& f, const TPath& path, const std::vector<double>& levels, bool inAreaOnly = false)
{
    double worst = 0;
    for (const PathPoint& p : pointsAlong(path)) {
        if (inAreaOnly && !(p.x >= 0 && p.x <= f.areaWidth && p.y >= 0 && p.y <= f.areaHeight))
            continue;
        double gx = 0, gy = 0;
        const double phi = f.index(p.x, p.y, gx, gy);
        const double gradient = std::hypot(gx, gy);
        double nearest = std::numeric_limits<double>::infinity();
        for (const double level : levels)
            nearest = std::min(nearest, std::abs(phi - level) / gradient);
        // The grating's hub and the disc's centre have no direction.
        if (std::isfinite(gradient) && gradient > 0)
            worst = std::max(worst, nearest);
    }
    return worst;
}

struct KindCase {
    Figure figure;
    MemberRange members; // in the 200 × 200 area
    std::int64_t member; // one to look at
    bool filled;
    int closedSubpaths;
    std::vector<double> levels; // where its outline lies, in φ
};

const KindCase kKinds[] = {
    // Rings out to the corners, 141.4 from the centre.
    {Figure::Rings, {0, 14}, 7, false, 1, {7}},
    {Figure::Lines, {-10, 10}, -3, false, 0, {-3}},
    // round(2π · 160 / 10) = 101 sectors; sector 5's edges at 5 ± t/2.
    {Figure::Radial, {0, 100}, 5, true, 1, {4.75, 5.25}},
    // Turn n runs from φ = n to n + 1 where θ wraps to 0.
    {Figure::Spiral, {0, 14}, 6, false, 0, {6, 7}},
    // r² / 800 reaches 25 at the corners; annulus 3 from √(24 − 2)·10 to
    // √(24 + 2)·10.
    {Figure::ZonePlate, {0, 25}, 3, true, 2, {2.75, 3.25}},
    {Figure::Squares, {0, 10}, 4, false, 1, {4}},
    // The corner (100, 100) lies at 136.6 along the hexagon's normals.
    {Figure::Hexagons, {0, 13}, 4, false, 1, {4}},
    // v/s runs over ±10 and the sine adds ±1; a stroke reaches 0.32 in φ.
    {Figure::Waves, {-11, 11}, -3, false, 0, {-3}},
};

TEST(FamilyMembers, EveryKindsMembersAndOutlinesInAKnownArea)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(int(c.figure));
        const Family f = secondOf(squareArea(c.figure));
        const MemberRange members = f.members();
        EXPECT_EQ(members.first, c.members.first);
        EXPECT_EQ(members.last, c.members.last);

        const MemberOutline o = f.outline(c.member);
        ASSERT_FALSE(o.path.empty());
        EXPECT_EQ(o.filled, c.filled);
        EXPECT_EQ(closes(o.path), c.closedSubpaths);
        EXPECT_FLOAT_EQ(o.strokeWidth, 5);
        // Where the path is cut to the area (a sector), only there.
        EXPECT_LT(worstDistance(f, o.path, c.levels, true), 0.05);
    }
}

// Far from the centre, where a curve's pieces are longest, and turned and
// moved, where the frame's axes are not the canvas's.
TEST(FamilyMembers, OutlinesStayWithinTheToleranceFarOutAndTurned)
{
    for (const Figure figure :
         {Figure::Rings, Figure::Spiral, Figure::ZonePlate, Figure::Squares, Figure::Hexagons, Figure::Waves}) {
        SCOPED_TRACE(int(figure));
        PatternSettings s = squareArea(figure);
        s.width = s.height = 4000;
        s.first.dx = 300;
        s.first.dy = -120;
        s.first.turn = 0.7f;
        const Family f = familiesOf(s).first;
        const MemberRange members = f.members();
        const std::int64_t far = members.last;
        const bool band = figure == Figure::ZonePlate;
        const double n = double(far);
        const std::vector<double> levels =
            band ? std::vector<double>{n - 0.25, n + 0.25}
                 // A turn's ends lie where θ wraps round: φ is n − 1 or
                 // n + 1 there.
                 : figure == Figure::Spiral ? std::vector<double>{n - 1, n, n + 1} : std::vector<double>{n};
        EXPECT_LT(worstDistance(f, f.outline(far).path, levels), 0.05);
    }
}

// Member 0 of the kinds whose curve there has no size is its band: the
// disc, the square or hexagon t·s across, filled.
TEST(FamilyMembers, TheCentreMemberIsItsBand)
{
    for (const Figure figure : {Figure::ZonePlate, Figure::Squares, Figure::Hexagons}) {
        SCOPED_TRACE(int(figure));
        const Family f = secondOf(squareArea(figure));
        const MemberOutline o = f.outline(0);
        EXPECT_TRUE(o.filled);
        EXPECT_EQ(closes(o.path), 1);
        EXPECT_LT(worstDistance(f, o.path, {0.25}), 0.05);
    }
    // A spiral's first turn starts at its centre.
    const Family spiral = secondOf(squareArea(Figure::Spiral));
    const TPath turn = spiral.outline(0).path;
    EXPECT_FLOAT_EQ(turn.points.front().X, 100);
    EXPECT_FLOAT_EQ(turn.points.front().Y, 100);
}

// A point far outside the area sees it under a narrow angle: only the
// sectors that reach it, and only the members whose bands cross it.
TEST(FamilyMembers, AFarReferencePointHoldsOnlyWhatCrossesTheArea)
{
    PatternSettings s = squareArea(Figure::Radial);
    s.first.dx = 10000; // the hub 10 000 right of the centre: the area spans ±0.58°
    s.first.dy = 0;
    s.first.turn = 0;
    // φ = θ · 101 / 2π about θ = π: 50.5 ± 0.16, between the bands of
    // sectors 50 and 51 at t = 0.5, within both at t = 0.9.
    EXPECT_TRUE(familiesOf(s).first.members().empty());
    s.thickness = 0.9f;
    const MemberRange sectors = familiesOf(s).first.members();
    EXPECT_EQ(sectors.first, 50);
    EXPECT_EQ(sectors.last, 51);

    s.first.figure = Figure::ZonePlate;
    const MemberRange rings = familiesOf(s).first.members();
    // r from 9900 to √(10100² + 100²): φ = r² / 800 from 122512.5 to 127525.
    EXPECT_EQ(rings.first, 122513);
    EXPECT_EQ(rings.last, 127525);
}

// A reference point 10^8 away, where a float is 8 pixels coarse: the
// outlines of the members crossing the area are cut to it and stay exact
// there (a sector seen from so far covers the whole area: it is held to
// the cut alone).
TEST(FamilyMembers, AFarReferencePointsOutlinesAreExactInTheArea)
{
    for (const Figure figure : {Figure::Squares, Figure::Hexagons, Figure::Radial, Figure::Lines}) {
        SCOPED_TRACE(int(figure));
        PatternSettings s = squareArea(figure);
        s.thickness = 0.9f;
        s.first.dx = 1e8f;
        s.first.dy = 3e7f;
        s.first.turn = 0.3f;
        const Family f = familiesOf(s).first;
        const MemberRange members = f.members();
        ASSERT_FALSE(members.empty());
        // No more than cross the area's 283-pixel diagonal at spacing 10.
        EXPECT_LE(members.count(), 30);
        const std::int64_t n = members.first + members.count() / 2;
        const TPath path = f.outline(n).path;
        ASSERT_FALSE(path.empty());
        for (const TPointF p : path.points) {
            EXPECT_LT(std::abs(p.X - 100), 200);
            EXPECT_LT(std::abs(p.Y - 100), 200);
        }
        if (figure != Figure::Radial) {
            EXPECT_LT(worstDistance(f, path, {double(n)}, true), 0.05);
        }
    }
}

// Numbers that make no family, or a count no picture could hold, cost
// nothing to ask about: the range comes from φ's extremes alone.
TEST(FamilyMembers, HostileNumbersGiveBoundedRanges)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Figure figure : {Figure::Radial, Figure::Spiral, Figure::ZonePlate, Figure::Squares, Figure::Hexagons,
                                Figure::Rings, Figure::Lines}) {
        SCOPED_TRACE(int(figure));
        PatternSettings s = squareArea(figure);
        s.spacing = nan;
        EXPECT_TRUE(familiesOf(s).second.members().empty());
        EXPECT_TRUE(familiesOf(s).second.outline(1).path.empty());
        s.wholeArea = false;
        EXPECT_TRUE(familiesOf(s).second.members().empty());
        s.spacing = 1e30f;
        // A grating has four sectors at least.
        EXPECT_LE(familiesOf(s).second.members().count(), figure == Figure::Radial ? 4 : 1);
        s.spacing = 6;
        s.wholeArea = true;
        s.first.dx = nan;
        EXPECT_TRUE(familiesOf(s).first.members().empty());
    }
    // A zone plate at spacing 6 in an area 2^24 across: trillions of members,
    // the outline of the last still a bounded path.
    PatternSettings poster = squareArea(Figure::ZonePlate);
    poster.width = poster.height = float(1 << 24);
    poster.spacing = 6;
    const Family plate = familiesOf(poster).second;
    EXPECT_GT(plate.members().count(), 1e11);
    EXPECT_LT(plate.outline(plate.members().last).path.points.size(), 30000u);
}

// At their specified reach rings and lines are exactly the members the
// drawing loop's visibility rule passes, float roundings included.
TEST(FamilyMembers, RingsAndLinesAtTheirReachAreWhatTheLoopDraws)
{
    const FamilyPair start = familiesOf(startSettings());
    EXPECT_EQ(start.second.members().first, 0);
    EXPECT_EQ(start.second.members().last, 34);
    EXPECT_EQ(start.first.members().last, 34);

    // Second family rings of radius 22 · index up to 880; the first's lines
    // stop at ±37, ±38 · 23.579016 = ±896.0026 lying just past 1.4 widths.
    const FamilyPair two = familiesOf(workedExampleTwo());
    EXPECT_EQ(two.second.members().first, 0);
    EXPECT_EQ(two.second.members().last, 40);
    EXPECT_EQ(two.first.members().first, -37);
    EXPECT_EQ(two.first.members().last, 37);
}

// Which member each draw call is: its family by colour, its index by the
// outline's first point.
std::vector<std::pair<bool, std::int64_t>> membersDrawn(const FamilyPair& pair, const RecordingCanvas& canvas)
{
    std::map<std::pair<float, float>, std::int64_t> byStart[2];
    for (const bool first : {false, true}) {
        const Family& f = first ? pair.first : pair.second;
        for (std::int64_t n = f.members().first; n <= f.members().last; ++n) {
            const TPointF p = f.outline(n).path.points.front();
            byStart[first][{p.X, p.Y}] = n;
        }
    }
    std::vector<std::pair<bool, std::int64_t>> drawn;
    for (const RecordingCanvas::Call& call : canvas.draws()) {
        const bool first = call.color == pair.first.color;
        const TPointF p = call.path.points.front();
        drawn.emplace_back(first, byStart[first].at({p.X, p.Y}));
    }
    return drawn;
}

TEST(ComposeFamilies, ANewKindIsDrawnInThePairsOrderWithItsCrossings)
{
    for (const float crossing : {0.f, 3.f, -2.f}) {
        SCOPED_TRACE(crossing);
        PatternSettings s = squareArea(Figure::Squares);
        s.second.figure = Figure::Hexagons;
        s.first.dx = 30;
        s.first.turn = 0.2f;
        s.ratio = 0.5f;
        s.crossing = crossing;
        RecordingCanvas canvas;
        composePattern(canvas, s);
        const FamilyPair pair = familiesOf(s);
        const auto drawn = membersDrawn(pair, canvas);
        ASSERT_EQ(std::int64_t(drawn.size()), pair.first.members().count() + pair.second.members().count());

        std::map<std::int64_t, std::size_t> firstAt, secondAt;
        for (std::size_t k = 0; k < drawn.size(); ++k)
            (drawn[k].first ? firstAt : secondAt)[drawn[k].second] = k;
        EXPECT_EQ(std::int64_t(firstAt.size()), pair.first.members().count());
        for (const auto& [n, nAt] : firstAt)
            for (const auto& [m, mAt] : secondAt)
                EXPECT_EQ(nAt > mAt, m - n >= pair.crossing) << "first " << n << ", second " << m;
        // Each stroked member with its own family's stroke width.
        for (const RecordingCanvas::Call& call : canvas.draws()) {
            if (call.op == RecordingCanvas::Op::DrawPath) {
                EXPECT_FLOAT_EQ(call.thickness, call.color == pair.first.color ? pair.first.strokeWidth()
                                                                              : pair.second.strokeWidth());
            }
        }
    }
}

// Over the whole area rings are ellipses and lines segments that cross it
// from edge to edge, whatever the turn (and end not far beyond).
TEST(ComposeFamilies, RingsAndLinesOverTheWholeAreaReachEveryCorner)
{
    PatternSettings s = squareArea(Figure::Lines);
    s.first.turn = 0.6f;
    s.second.figure = Figure::Rings;
    RecordingCanvas canvas;
    composePattern(canvas, s);
    const FamilyPair pair = familiesOf(s);
    int lines = 0, rings = 0;
    for (const RecordingCanvas::Call& call : canvas.draws()) {
        if (call.op == RecordingCanvas::Op::DrawLine) {
            ++lines;
            // Both ends beyond the area and the stroke's half-width, on
            // a line through it: the segment crosses it whole.
            for (const TPointF p : {call.p1, call.p2})
                EXPECT_FALSE(p.X > -call.thickness / 2 && p.X < 200 + call.thickness / 2 && p.Y > -call.thickness / 2
                             && p.Y < 200 + call.thickness / 2);
        } else {
            ASSERT_EQ(call.op, RecordingCanvas::Op::DrawEllipse);
            ++rings;
        }
    }
    EXPECT_EQ(lines, pair.first.members().count());
    EXPECT_EQ(rings, 15); // out to the corners, 141.4 from the centre
}

} // namespace
