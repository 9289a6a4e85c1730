#include "fringekinds.h"

#include "numbers.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

namespace ondula::render {

namespace {

constexpr double kPi = std::numbers::pi;
// A turn is given in single precision: frames whose turns differ by a
// whole multiple of a figure's symmetry to within that are taken as alike.
constexpr double kTurnPrecision = 1e-6;

bool concentric(const Family& a, const Family& b) { return a.frame.x == b.frame.x && a.frame.y == b.frame.y; }

bool alignedModulo(const Family& a, const Family& b, double symmetry)
{
    const double turn = std::atan2(a.frame.sn * b.frame.cs - a.frame.cs * b.frame.sn,
                                   a.frame.cs * b.frame.cs + a.frame.sn * b.frame.sn);
    return std::abs(std::remainder(turn, symmetry)) < kTurnPrecision;
}

// Straight fringes across the difference's constant gradient (fx, fy).
FringeAnalysis straight(double fx, double fy)
{
    const double frequency = std::hypot(fx, fy);
    if (frequency == 0)
        return {FringeKind::None};
    double angle = std::atan2(fx, -fy) * 180 / kPi;
    angle = std::fmod(angle + 360, 180);
    if (angle >= 180)
        angle = 0;
    return {FringeKind::Lines, 1 / frequency, angle};
}

// r₁ / s₁ − r₂ / s₂ = k: with one centre, circles, none at equal spacings;
// with two, r₁ − r₂ = k s at equal spacings, the hyperbolas with the
// centres as foci, and Cartesian ovals otherwise.
FringeAnalysis ringsOverRings(const Family& a, const Family& b)
{
    FringeAnalysis analysis{a.spacing == b.spacing ? (concentric(a, b) ? FringeKind::None : FringeKind::Hyperbolas)
                                                   : (concentric(a, b) ? FringeKind::Circles : FringeKind::Curves)};
    // Along the segment from the first centre to the second, φ₁ − φ₂ grows
    // evenly from −d / s₂ to d / s₁: every whole number strictly between is
    // a fringe crossing it.
    const double d = std::hypot(double{a.dx}, double{a.dy});
    analysis.centreSpacings = d / b.spacing;
    analysis.fringesBetween = d > 0 ? std::ceil(d / a.spacing) + std::ceil(d / b.spacing) - 1 : 0;
    return analysis;
}

// Within r of the ring centre c, σ(φ_rings − φ_lines) takes every value from
// min(0, r (1/sr − 1/sl)) to r (1/sr + 1/sl) about its value at c (σ the
// sign of the rings' index in the difference): out along the lines' normal
// both indices change together, across it against each other. The nearest
// fringe is at the least r whose span reaches a whole number.
double nearestFringeToRingCentre(const Family& rings, const Family& lines, bool ringsFirst)
{
    const double pr = rings.spacing, pl = lines.spacing;
    const double across = lines.index(rings.frame.x, rings.frame.y);
    const double at = ringsFirst ? -across : across;
    const double up = ringsFirst ? std::ceil(at) - at : at - std::floor(at);
    const double down = ringsFirst ? at - std::floor(at) : std::ceil(at) - at;
    double r = up / (1 / pr + 1 / pl);
    if (pl < pr)
        r = std::min(r, down / (1 / pl - 1 / pr));
    return std::isfinite(r) ? r : 0;
}

// r / sr − u / sl = k is r = (sr / sl) u + k sr: a conic of eccentricity
// sr / sl with its focus at the ring centre.
FringeAnalysis ringsAndLines(const Family& rings, const Family& lines, bool ringsFirst)
{
    const double e = rings.spacing / lines.spacing;
    FringeAnalysis analysis{e == 1 ? FringeKind::Parabolas : e < 1 ? FringeKind::Ellipses : FringeKind::Hyperbolas};
    analysis.nearestFringe = nearestFringeToRingCentre(rings, lines, ringsFirst);
    return analysis;
}

// Two linear indices: their difference is linear, its fringes straight,
// 1 / |f₁ − f₂| apart with fᵢ each family's unit normal over its spacing.
FringeAnalysis linesOverLines(const Family& a, const Family& b)
{
    double n1x = a.frame.cs, n1y = a.frame.sn;
    if (n1x * b.frame.cs + n1y * b.frame.sn < 0) { // numbered the other way (see FringeField)
        n1x = -n1x;
        n1y = -n1y;
    }
    return straight(n1x / a.spacing - b.frame.cs / b.spacing, n1y / a.spacing - b.frame.sn / b.spacing);
}

// |p − c₁|² / 8s₁² − |p − c₂|² / 8s₂² = k. At one spacing s the squares
// cancel: (|p − c₁|² − |p − c₂|²) / 8s² = (2p·(c₂ − c₁) + |c₁|² − |c₂|²) / 8s²
// is linear in p, its fringes straight lines across c₁c₂, 4s² / d apart for
// centres d apart (none for one centre). At two spacings the difference is
// a multiple of |p − c|² plus a constant for one point c on the line c₁c₂:
// circles about c.
FringeAnalysis zonePlates(const Family& a, const Family& b)
{
    if (a.spacing != b.spacing)
        return {FringeKind::Circles};
    const double per = 1 / (4 * a.spacing * a.spacing);
    return straight((b.frame.x - a.frame.x) * per, (b.frame.y - a.frame.y) * per);
}

// A zone plate's r² / 8s² less a linear index is a multiple of |p − c|²
// plus a constant: circles, whatever the spacings.
FringeAnalysis zonePlateAndLines(const Family&, const Family&) { return {FringeKind::Circles}; }

// Two families of one shape about one centre, turned alike as far as the
// shape's symmetry shows: φ₁ − φ₂ is that shape's own index times
// 1/s₁ − 1/s₂, its fringes that shape, none at equal spacings. Turned, the
// corners of the one fall on the sides of the other.
FringeAnalysis sameShape(const Family& a, const Family& b, double symmetry, FringeKind shape)
{
    if (!concentric(a, b) || !alignedModulo(a, b, symmetry))
        return {FringeKind::Curves};
    return {a.spacing == b.spacing ? FringeKind::None : shape};
}

// (N₁ θ₁ − N₂ θ₂) / 2π = k. About one centre θ₁ = θ − turn: with as many
// sectors the difference is constant, no fringes; otherwise it grows with
// θ alone, its fringes rays from the hub. About two hubs, as many sectors
// give θ₁ − θ₂ constant: the angle the hubs subtend, on circles through
// both.
FringeAnalysis radialOverRadial(const Family& a, const Family& b)
{
    if (a.sectors() == b.sectors())
        return {concentric(a, b) ? FringeKind::None : FringeKind::Circles};
    return {concentric(a, b) ? FringeKind::Rays : FringeKind::Curves};
}

// r / s₁ − θ₁ / 2π − r / s₂ + θ₂ / 2π about one centre: the angles differ
// by the turn alone, so the difference grows with r: circles, none at equal
// spacings.
FringeAnalysis spirals(const Family& a, const Family& b)
{
    if (!concentric(a, b))
        return {FringeKind::Curves};
    return {a.spacing == b.spacing ? FringeKind::None : FringeKind::Circles};
}

using PairRule = FringeAnalysis (*)(const Family& first, const Family& second);

struct FringePair {
    Figure first;
    Figure second;
    PairRule exact;
    // Both families' members are the same numbered either way round.
    bool eitherWay = false;
};

constexpr FringePair kExactPairs[] = {
    {Figure::Rings, Figure::Rings, ringsOverRings},
    {Figure::Rings, Figure::Lines, [](const Family& a, const Family& b) { return ringsAndLines(a, b, true); }},
    {Figure::Lines, Figure::Rings, [](const Family& a, const Family& b) { return ringsAndLines(b, a, false); }},
    {Figure::Lines, Figure::Lines, linesOverLines, true},
    {Figure::ZonePlate, Figure::ZonePlate, zonePlates},
    {Figure::ZonePlate, Figure::Lines, zonePlateAndLines},
    {Figure::Lines, Figure::ZonePlate, zonePlateAndLines},
    {Figure::Squares, Figure::Squares,
     [](const Family& a, const Family& b) { return sameShape(a, b, kPi / 2, FringeKind::Squares); }},
    {Figure::Hexagons, Figure::Hexagons,
     [](const Family& a, const Family& b) { return sameShape(a, b, kPi / 3, FringeKind::Hexagons); }},
    {Figure::Radial, Figure::Radial, radialOverRadial},
    {Figure::Spiral, Figure::Spiral, spirals},
};

const FringePair* pairOf(const Family& first, const Family& second)
{
    const auto* row = std::find_if(std::begin(kExactPairs), std::end(kExactPairs), [&](const FringePair& p) {
        return p.first == first.figure && p.second == second.figure;
    });
    return row != std::end(kExactPairs) ? row : nullptr;
}

} // namespace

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

bool numberedTheOtherWay(const FamilyPair& families)
{
    const Family& a = families.first;
    const Family& b = families.second;
    const FringePair* pair = pairOf(a, b);
    return pair && pair->eitherWay && a.frame.cs * b.frame.cs + a.frame.sn * b.frame.sn < 0;
}

FringeAnalysis analyseFringes(const PatternSettings& s)
{
    if (!allFinite({s.first.dx, s.first.dy, s.first.turn, s.spacing, s.ratio}) || !(s.spacing > 0))
        return {FringeKind::Curves};
    const FamilyPair families = familiesOf(s);
    const double p1 = families.first.spacing;
    if (!(p1 > 0) || !std::isfinite(p1) || !std::isfinite(families.second.spacing))
        return {FringeKind::Curves};
    const FringePair* pair = pairOf(families.first, families.second);
    return pair ? pair->exact(families.first, families.second) : FringeAnalysis{FringeKind::Curves};
}

} // namespace ondula::render
