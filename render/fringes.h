#pragma once

#include "canvas.h"
#include "family.h"
#include "pattern.h"

#include <memory>
#include <vector>

namespace ondula::render {

// Where the theory puts a pattern's moiré fringes. Each family's members
// are the curves where its index φ is a whole number (family.h); members of
// the two families coincide, and the fringes are brightest, where φ₁ − φ₂ is
// a whole number. Plain data in, plain data out; nothing here draws.

// The index difference φ₁ − φ₂ at a point of the drawing area, in logical
// pixels, from the pattern's two families. Where both families' members are
// the same numbered either way round (two families of lines), the first is
// numbered the way whose difference is the smaller: lines turned by half a
// turn are the same lines, and the fringes one sees are those of the
// smaller difference.
class FringeField {
public:
    explicit FringeField(const PatternSettings& s);
    double at(double x, double y) const;
    // The difference and its gradient (gx, gy) at (x, y); the gradient is
    // not finite at a singular point of either family.
    double at(double x, double y, double& gx, double& gy) const;
    // Whether the difference jumps anywhere: a radial grating's and a
    // spiral's index start again on a ray from their centres, by a whole
    // number, so the whole differences stay whole; a fringe that crosses
    // such a ray goes on as the fringe of the difference shifted by the jump.
    bool jumps() const { return jumps_; }
    // The jump on the straight way from a to b.
    double jumpAlong(Point2 a, Point2 b) const;
    // A line that every closed fringe crosses, through (x, y) along (dx, dy):
    // through both families' centres, or through the one centre along the
    // other family's axis. False for two families without a centre (lines),
    // whose fringes are straight and all reach the border.
    bool axis(double& x, double& y, double& dx, double& dy) const;
    // Whether a fringe may close without crossing the axis or the border
    // (about an extremum of the difference, or cut off where a walk cannot
    // go on): true for every pair of kinds but two conics' distances, whose
    // closed fringes the axis crosses.
    bool closesOffAxis() const { return closesOffAxis_; }
    // How fast the difference's gradient can turn within `d` of (x, y): a
    // bound on its second derivative along any direction there; infinite
    // where a singular point or a corner's line lies that close.
    double bend(double x, double y, double d) const;
    // Where either index is not smooth: its singular points, and whether it
    // has corners' lines, where its gradient turns at once.
    const std::vector<Point2>& singularPoints() const { return singular_; }
    bool corners() const { return corners_; }

private:
    Family first_;
    Family second_;
    double sign_ = 1; // the first family's numbering
    bool jumps_ = false;
    bool corners_ = false;
    bool closesOffAxis_ = false;
    std::vector<Point2> singular_;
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
// fringes cross the border, the line every closed one crosses and, where
// fringes may close off that line, a grid of lines across the area; then the
// fringes of each whole difference are followed by follow(n), for every n
// from 0 to differences() - 1, once each, in any order and on any threads,
// and lines(n) takes what follow(n) found; after all of them, lines() takes
// what traceFringes gives, all the differences' in turn. Where the
// difference jumps, a fringe runs on from one whole difference into the
// next, and all of them are one step. Each step has an even share of the
// work a hostile scene may take, so the curves do not depend on the order
// either.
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

} // namespace ondula::render
