#pragma once

#include "canvas.h"
#include "pattern.h"

#include <array>
#include <cstdint>
#include <vector>

namespace ondula::render {

// The one model of a figure family. A family is its index function φ(x, y):
// its members are the bands φ ∈ [n − t/2, n + t/2] about the curves φ = n
// for whole n (t the stroke's fraction of the spacing), its local spacing is
// 1 / |∇φ|, and two families laid over each other show fringes along
// φ₁ − φ₂ = k. Everything that draws, writes or explains a pattern takes its
// families from here; what a kind is lives in its row (figurekinds.h).

// A point at double precision, in logical pixels of the drawing area.
struct Point2 {
    double x;
    double y;
};

// A family's own frame: its reference point on the canvas and its turn,
// clockwise on the screen. (u, v) are a point's coordinates relative to the
// reference point along the frame's axes.
struct FamilyFrame {
    double x;  // the reference point on the canvas
    double y;
    double sn; // sine and cosine of the turn
    double cs;

    Point2 toFrame(double px, double py) const
    {
        const double ex = px - x, ey = py - y;
        return {ex * cs + ey * sn, ey * cs - ex * sn};
    }
    Point2 toCanvas(double u, double v) const { return {x + u * cs - v * sn, y + u * sn + v * cs}; }
};

// Whole member indices first .. last, both included; empty when last < first.
struct MemberRange {
    std::int64_t first;
    std::int64_t last;
    bool empty() const { return last < first; }
    std::int64_t count() const { return empty() ? 0 : last - first + 1; }
};

// How one member goes onto a canvas: a path stroked `strokeWidth` wide, or,
// for the members whose width varies, the band between its edges filled.
struct MemberOutline {
    TPath path;
    bool filled;
    float strokeWidth; // stroked members only
};

class Family {
public:
    Figure figure;
    FamilyFrame frame;
    double spacing;  // s, as the pattern strokes it
    double fraction; // t: the stroke's width over the spacing
    TAlphaColor color;
    // Rings and lines as far as they were first drawn (see PatternSettings);
    // every other kind, and these with wholeArea, cover the drawing area.
    bool specifiedReach;
    float areaWidth; // the drawing area, logical pixels
    float areaHeight;
    // The placement as the settings give it (none for the second family):
    // rings and lines at their specified reach are drawn from these, as
    // their primitives take them.
    float dx = 0;
    float dy = 0;
    float turn = 0;
    // Rings and lines at their specified reach: the indices the drawing
    // loop hands over before their primitives' visibility rule.
    MemberRange handedOver{0, -1};

    // φ at a canvas point, and with its gradient (per logical pixel); the
    // gradient is not finite at a singular point.
    double index(double x, double y) const;
    double index(double x, double y, double& gx, double& gy) const;
    // The members the composition strokes: for rings and lines at their
    // specified reach exactly those the drawing loop's visibility rule
    // passes, otherwise every member that shows anywhere in the drawing
    // area. Bounded however many there are: callers that cannot take them
    // all ask count() first.
    MemberRange members() const;
    // Whether the family at its specified reach draws what it would over
    // the whole area: every member that shows in the drawing area is among
    // its members, and lines cross the area from end to end. True for a
    // family that covers the whole area anyway.
    bool reachCoversArea() const;
    // Member n as one path on the canvas, cut to nothing that lies far
    // outside the drawing area.
    MemberOutline outline(std::int64_t n) const;
    // Lines: member n's segment, as far as the family reaches.
    std::array<TPointF, 2> lineEnds(std::int64_t n) const;
    // The width members are stroked at, t·s.
    float strokeWidth() const;
    // Where φ is not smooth (a ring's or a spiral's centre, a radial
    // grating's hub, a square's or hexagon's centre): the places a tracer
    // must step round and a filter must treat apart.
    std::vector<Point2> singularPoints() const;
    // A bound on φ's second derivative along any direction at every point
    // within d of (x, y): infinite where a singular point, or a line where
    // φ has a corner (a square's or hexagon's corners' lines), lies that
    // close; 0 where φ is linear.
    double bend(double x, double y, double d) const;
    // Whether φ has corners along lines through the centre (a square's
    // diagonals, a hexagon's vertices), where its gradient turns at once.
    bool corners() const;
    // A radial grating's and a spiral's angle starts again on the frame's
    // positive x axis: how much φ rises as the angle goes once round there
    // (the sectors, or −1 for the spiral); 0 for kinds without that cut.
    double jump() const;
    // How much φ jumps on the straight way from a to b: ±jump() where it
    // crosses the cut, 0 elsewhere.
    double jumpAlong(Point2 a, Point2 b) const;
    // Whether φ is the distance from a point or from a line over the
    // spacing (rings, lines): two such families' fringes are conics, and
    // each closed one crosses the line through the centres.
    bool distanceIndex() const;
    // Radial lines only: the number of sectors.
    int sectors() const;
};

// The two families of a pattern and the rule of which lies on top.
class FamilyPair {
public:
    Family first;  // the one the pointer moves and turns
    Family second; // centred, unturned
    // The first family's member n lies over the second family's member m
    // exactly when m − n >= crossing: members are drawn in steps, the
    // second's m at step crossing − m, the first's n at step −n, steps in
    // ascending order (index descending), the second's first within a step.
    int crossing;
    bool drawsFirst;  // which families the picture shows (its Layer)
    bool drawsSecond;
    TAlphaColor background;

    bool firstOnTop(std::int64_t n, std::int64_t m) const { return m - n >= crossing; }
};

// The families of the picture `s` describes, as the composition draws them.
FamilyPair familiesOf(const PatternSettings& s);

} // namespace ondula::render
