#pragma once

#include "canvas.h"
#include "pattern.h"

#include <memory>
#include <vector>

namespace ondula::render {

// Where the theory puts a pattern's moiré fringes. Each family's members
// are numbered by a continuous index φ (a ring family's: the distance from
// its centre over its spacing; a line family's: the signed distance from its
// reference line along its x axis over its spacing); members of the two
// families coincide, and the fringes are brightest, where φ₁ − φ₂ is a whole
// number. Plain data in, plain data out; nothing here draws.

// The index difference φ₁ − φ₂ at a point of the drawing area, in logical
// pixels. Two line families are numbered so that their normals point within
// a right angle of each other: lines turned by half a turn are the same
// lines, and the fringes one sees are those of the smaller difference.
class FringeField {
public:
    explicit FringeField(const PatternSettings& s);
    double at(double x, double y) const;
    // The difference and its gradient (gx, gy) at (x, y); the gradient is
    // not finite at a ring centre, where the difference has a cone's tip.
    double at(double x, double y, double& gx, double& gy) const;
    // A line that every closed fringe crosses, through (x, y) along (dx, dy):
    // the fringes are symmetric about it. False for two line families,
    // whose fringes are straight and all reach the border.
    bool axis(double& x, double& y, double& dx, double& dy) const;
    // How fast the difference's gradient can turn within `d` of (x, y): a
    // bound on its second derivative along any direction there; infinite
    // where a ring centre lies that close.
    double bend(double x, double y, double d) const;

private:
    struct Family {
        bool rings;
        double x, y;   // a ring family's centre, a line family's point on its reference line
        double nx, ny; // a line family's unit normal
        double spacing;
        double perSpacing; // its inverse
    };
    static double indexOf(const Family& f, double x, double y);
    static double indexOf(const Family& f, double x, double y, double& gx, double& gy);
    Family first_;
    Family second_;
};

using Polyline = std::vector<TPointF>;

// The curves φ₁ − φ₂ = k for every whole k that shows in the drawing area,
// each vertex on its curve to well under a hundredth of a member and every
// point of the chords between them within a fiftieth. The work is bounded by
// the area alone: fringes closer than two pixels (or, in a vast area, than
// its sampling of the border allows), where the scene is not finite or where
// the indices are too large to tell one whole number from the next are left
// out rather than guessed.
std::vector<Polyline> traceFringes(const PatternSettings& s);

// The same in steps that threads can share. Made, it has found where the
// fringes cross the border and the line every closed one crosses; then the
// fringes of each whole difference are followed by follow(n), for every n
// from 0 to differences() - 1, once each, in any order and on any threads,
// and lines(n) takes what follow(n) found; after all of them, lines() takes
// what traceFringes gives, all the differences' in turn. Each difference has
// an even share of the work a hostile scene may take, so the curves do not
// depend on the order either.
class FringeTracing {
public:
    explicit FringeTracing(const PatternSettings& s);
    ~FringeTracing();
    FringeTracing(const FringeTracing&) = delete;
    FringeTracing& operator=(const FringeTracing&) = delete;

    int differences() const;
    void follow(int difference);
    std::vector<Polyline> lines(int difference);
    std::vector<Polyline> lines();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// What kind of curves the fringes are.
enum class FringeKind { None, Lines, Hyperbolas, Ellipses, Parabolas, Circles, Curves };

struct FringeKindWords {
    FringeKind kind;
    const char* word;     // the command line's analysis
    const char* japanese; // what the window's label says
};

inline constexpr FringeKindWords kFringeKinds[] = {
    {FringeKind::None, "none", "縞なし"},
    {FringeKind::Lines, "lines", "直線"},
    {FringeKind::Hyperbolas, "hyperbolas", "双曲線"},
    {FringeKind::Ellipses, "ellipses", "楕円"},
    {FringeKind::Parabolas, "parabolas", "放物線"},
    {FringeKind::Circles, "circles", "円"},
    {FringeKind::Curves, "curves", "曲線"},
};

const FringeKindWords& wordsOf(FringeKind kind);

struct FringeAnalysis {
    FringeKind kind;
    // For straight fringes alone: their spacing in logical pixels and their
    // direction in degrees clockwise from the x axis, in [0, 180).
    double spacing = 0;
    double angle = 0;
    // For rings over rings: the centres' distance in the second family's
    // spacings, and how many fringes cross the segment between the centres
    // (those through a centre not counted).
    double centreSpacings = 0;
    double fringesBetween = 0;
    // For rings over lines: the distance from the ring centre to the
    // nearest fringe, in logical pixels.
    double nearestFringe = 0;
};

inline constexpr double kMillimetresPerPixel = 25.4 / 96;

// An angle in [0, 180) rounded to `decimals` places as it is shown, one a
// hair below 180 shown as 0, where the range starts again.
double shownAngle(double angle, int decimals);

// The fringes' kind, and for two line families their spacing and angle,
// 1 / |f₁ − f₂| with fᵢ each family's unit normal over its spacing; for two
// ring families the centres' distance and the fringes between them; for
// rings over lines how far the nearest fringe lies from the ring centre.
FringeAnalysis analyseFringes(const PatternSettings& s);

} // namespace ondula::render
