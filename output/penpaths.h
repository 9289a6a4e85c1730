#pragma once

#include "family.h"
#include "pattern.h"
#include "resolution.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace ondula::output {

// What a pen plotter or a cutter draws of a pattern: every member as the
// polylines a pen of a given width follows, cut at the drawing area's edge.
// Errors are values: a refusal leaves its reason in `error`.

// One stroke of the pen, in logical pixels of the drawing area; a closed
// one returns to its first point.
struct PenPath {
    std::vector<render::Point2> points;
    bool closed = false;
};

// The paths of one pen: a family, or the registration marks.
struct PenLayer {
    QString label; // as plotting tools order their layers: "1 曲線1"
    render::TAlphaColor color;
    std::vector<PenPath> paths;
};

// How far a flattened curve strays from the true one, logical pixels.
inline constexpr double kPenTolerance = 0.05;
// The most points a plotter file holds: each is some 16 bytes of text, so
// this keeps a file under a few hundred megabytes and its reader patient.
inline constexpr std::int64_t kMostPenPoints = 20'000'000;

// The offsets from a member's middle of the passes that cover `width` with
// a pen `pen` wide: the fewest, evenly spaced no more than a pen apart, the
// outermost half a pen inside the member's edges; one in the middle for a
// member no wider than the pen.
std::vector<double> passOffsets(double width, double pen);
// How many offsets passOffsets gives, without making them.
std::int64_t passCount(double width, double pen);

// A circle or ellipse as a closed polygon within kPenTolerance of the
// curve, and how many points it has for its larger radius `r`.
PenPath penEllipse(double cx, double cy, double rx, double ry);
int penEllipsePoints(double r);

// Whether the paper's pen (its penMm) can draw the pattern: of a
// positive, finite width no wider than a drawn family's spacing somewhere
// in the drawing area (penfills.h's reach, where the spacing changes), in
// no more passes than kMostPenPoints allows; else false with the reason.
// Checked before anything is drawn.
bool penDraws(const render::PatternSettings& pattern, const Paper& paper, QString& error);

// The pattern's layers as the paper's pen draws them: the first family, the second (those the pattern's layer shows),
// then the marks when the paper asks for them, each member in the drawing
// order. A member wider than the pen becomes its passes (concentric rings,
// parallel lines, offset outlines), a filled member the passes that cover
// it (penfills.h), within the reach where its family is a pen apart. False,
// with the reason, where penDraws refuses the pen and for more than
// kMostPenPoints points.
bool penLayersOf(const render::PatternSettings& pattern, const Paper& paper, std::vector<PenLayer>& layers,
                 QString& error);

// What the pen leaves out, for the file's note: the part of the drawing
// area where a family's members lie closer than the pen, as "曲線1 は中心
// から 12.3 mm より内側を描いていません（間隔がペン幅より狭いため）";
// empty where it draws everything.
QString penOmissions(const render::PatternSettings& pattern, const Paper& paper);

// The parts of `path` inside the rectangle (0, 0) – (width, height): a
// closed path wholly inside stays closed, one that leaves it becomes the
// open pieces inside.
std::vector<PenPath> clipToArea(const PenPath& path, double width, double height);

} // namespace ondula::output
