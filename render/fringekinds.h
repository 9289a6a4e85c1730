#pragma once

#include "family.h"
#include "pattern.h"

#include <optional>

namespace ondula::render {

// What kind of curves a pattern's fringes φ₁ − φ₂ = k are, where the theory
// has an exact answer for its two kinds of family, from one table of pairs;
// "curves" wherever it has none.

enum class FringeKind { None, Lines, Hyperbolas, Ellipses, Parabolas, Circles, Squares, Hexagons, Rays, Curves };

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
    {FringeKind::Squares, "squares", "正方形"},
    {FringeKind::Hexagons, "hexagons", "六角形"},
    {FringeKind::Rays, "rays", "放射状の直線"},
    {FringeKind::Curves, "curves", "曲線"},
};

const FringeKindWords& wordsOf(FringeKind kind);

struct FringeAnalysis {
    FringeKind kind;
    // For straight, evenly spaced fringes alone: their spacing in logical
    // pixels and their direction in degrees clockwise from the x axis, in
    // [0, 180).
    double spacing = 0;
    double angle = 0;
    // For rings over rings: the centres' distance in the second family's
    // spacings, and how many fringes cross the segment between the centres
    // (those through a centre not counted).
    double centreSpacings = 0;
    double fringesBetween = 0;
    // For rings over lines: the distance from the ring centre to the
    // nearest fringe, in logical pixels; none for other pairs.
    std::optional<double> nearestFringe = std::nullopt;
};

inline constexpr double kMillimetresPerPixel = 25.4 / 96;

// An angle in [0, 180) rounded to `decimals` places as it is shown, one a
// hair below 180 shown as 0, where the range starts again.
double shownAngle(double angle, int decimals);

// The fringes' kind, and for straight ones their spacing and angle; for two
// ring families the centres' distance and the fringes between them; for
// rings over lines how far the nearest fringe lies from the ring centre.
FringeAnalysis analyseFringes(const PatternSettings& s);

// Whether the first family of `families` is best numbered the other way
// round for its fringes (see FringeField): its members are the same either
// way, as are the second's, and the difference is the smaller so.
bool numberedTheOtherWay(const FamilyPair& families);

} // namespace ondula::render
